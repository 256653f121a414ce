#include "model/ZelValidation.h"

#include "model/ZelXmlNode.h"
#include "platform/MessageText.h"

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

TZelXmlNode* FindDefinitionOrAll(TZelXmlNode* definitions, std::string_view id, bool& TrackUse) {
    if (definitions->Id == "*") {
        TrackUse = false;
        return definitions;
    }
    return TZelXmlNode::FindById(definitions, id);
}

}  // namespace zel
