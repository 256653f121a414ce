#include "model/ZelParameter.h"

TZelXmlNode* TZelParameter::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                     TZelXmlNode* Definitions, bool TrackUse) {
    return TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
}

TZelXmlNode* TZelParameter::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                         TZelXmlNode* Definitions, bool TrackUse) {
    return Validate(Ok, Text, Fixed, Definitions, TrackUse);
}
