#pragma once
// What the document must give up when a sensor or calculation value goes away: whether a
// calculation still takes it (then it may not go), and the references the data outputs and
// alarms hold to it. References compare ignoring case, as they resolve.
//
//     std::string user;
//     if (zel::UsedByCalculation(document, "calculation.3.1", &user)) ... refuse, naming `user`
//     zel::RemoveReferences(document, "calculation.3.1");

#include <memory>
#include <string>
#include <string_view>

class TZelConfigXml;
class TZelXmlNode;

namespace zel {

// Whether an input of a calculation of the document takes the value; `calculationName`, when
// given, receives the first such calculation's name.
bool UsedByCalculation(const TZelConfigXml& document, std::string_view reference,
                       std::string* calculationName = nullptr);

// The refusal to remove a value a calculation takes: "PARAMETER_IS_USED_BY_CALCULATION", the
// calculation's name, ". " and "CORRECT_THAT_FIRST" in the current language.
std::string UsedByCalculationText(const std::string& calculationName);

// Removes from every data output its first input on the value (a data output left without
// inputs goes too; the analog data output also loses the output paired with that input), and
// removes every alarm whose first input is on the value.
void RemoveReferences(TZelConfigXml& document, std::string_view reference);

// Unlinks and destroys `node` (this very node, not another of the same id) from the chain
// starting at `head`; false when the chain does not hold it.
bool UnlinkNode(std::unique_ptr<TZelXmlNode>& head, const TZelXmlNode* node);

}  // namespace zel
