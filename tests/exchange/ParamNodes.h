#pragma once
// Short spellings for parameter trees written out in tests.

#include <utility>

#include "exchange/ParamTree.h"

namespace zel::test {

// A plain parameter.
inline ParamNode P(const char* id, const char* value) { return {id, value, {}}; }
// A group and its members.
inline ParamNode G(const char* id, ParamList members) { return {id, "", std::move(members)}; }

}  // namespace zel::test
