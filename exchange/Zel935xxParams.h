#pragma once
// Moves parameter trees between the document's parameter classes and the plain trees the
// family 1 codecs decode into and encode from.

#include <memory>

#include "exchange/ParamTree.h"

class TZelParameters;

namespace zel {

// A plain copy of the items of `list` (the first list of a chain; null gives an empty tree),
// with each group's members from the first list of its own chain.
ParamList ToParamTree(const TZelParameters* list);

// Appends `node` (with its members, as a new sub-list) at the end of `list`. Values and ids are
// taken as they stand; names stay empty until the parameters are validated.
void AppendParamTree(TZelParameters& list, const ParamNode& node);

// The same, creating the list when there is none.
void AppendParamTree(std::unique_ptr<TZelParameters>& list, const ParamNode& node);

}  // namespace zel
