/*
 * Small helpers shared by item checks: they format a failure into the validation text, read
 * sequence numbers from codes and pick the smallest free one, and find an item's definition,
 * treating a leading "*" definition as a wildcard.
 */
#include "model/ZelValidation.h"

#include "model/ZelXmlNode.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace zel {

std::string Bracketed(std::string_view key) { return "<" + Text(key) + ">"; }

TZelXmlNode* FailWith(bool& Ok, std::string& Text, std::string_view tail, TZelXmlNode* definition) {
    Ok = false;
    Text += tail;
    return definition;
}

TZelXmlNode* FailRule(bool& Ok, std::string& Text, std::string_view key, TZelXmlNode* definition) {
    return FailWith(Ok, Text, "=" + Bracketed(key), definition);
}

void NoDefinition(bool& Ok, std::string& Text, std::string_view id) {
    Ok = false;
    Text = std::string(id) + "=" + Bracketed("DOESNT_EXIST");
}

// A comma means several ids; e.g. "1,2" and "*" offer a choice, "1" does not.
bool OffersChoice(std::string_view list) { return list.find_first_of(",*") != std::string::npos; }

bool BeginsWith(std::string_view text, std::string_view start) {
    return !start.empty() && text.starts_with(start);
}

int SequenceNumber(std::string_view code, std::string_view start) {
    if (code.size() <= start.size()) return 0;
    return ReadInt(code.substr(start.size()), 0);
}

int FreeSequenceNumber(const std::set<int>& taken) {
    // With {1,2,4} taken the loop stops at 3; an empty set gives 1.
    int number = 1;
    while (taken.contains(number)) ++number;
    return number;
}

// definitions must not be null, as its Id is read at once; only the first definition is tested for
// "*", any later one is matched like an ordinary id.
TZelXmlNode* FindDefinitionOrAll(TZelXmlNode* definitions, std::string_view id, bool& TrackUse) {
    if (definitions->Id == "*") {
        TrackUse = false;
        return definitions;
    }
    return TZelXmlNode::FindById(definitions, id);
}

}  // namespace zel
