#pragma once
// The sensor and calculation outputs an internal input may take its value from: every output
// of the document that the input definition's pattern accepts (drivers judged with the
// document's device mask), sensors before calculations, in document order. Each entry shows
// the output and carries its reference ("sensor." / "calculation." + item id + "." + output
// id) as key; the entry equal to the current reference (exactly) is chosen.

#include <string>

#include "dialogs/logic/ControlState.h"

class TZelCalculation;
class TZelConfigXml;
class TZelDeviceMask;

namespace zel {

// `owner`: the calculation that owns the input, whose first output it may not take (its
// other outputs it may); null for data outputs. Nothing is offered without a mask.
ComboChoices CandidateOutputs(const TZelConfigXml& document, const TZelDeviceMask* mask,
                              const std::string& pattern, const std::string& currentReference,
                              const TZelCalculation* owner);

}  // namespace zel
