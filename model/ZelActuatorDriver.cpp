/*
 * Reads an actuator driver's attributes from its element after the base node's, and answers its
 * option-board and exclusion filters through the shared list helpers.
 */
#include "model/ZelActuatorDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

void TZelActuatorDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = zel::GetAttribute(element, "type");
    NormalInterval = zel::ReadFloatAttribute(element, "normalinterval");
    AlarmInterval = zel::ReadFloatAttribute(element, "alarminterval");
    Exclude = zel::GetAttribute(element, "exclude");
    // Kept as raw text; SupportsOptionBoard interprets it anew on each call.
    OptionBoards = zel::GetAttribute(element, "optionboards");
}

bool TZelActuatorDriver::SupportsOptionBoard(std::string_view boardId) const {
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

bool TZelActuatorDriver::Excludes(std::string_view driverId) const {
    return IdListContains(Exclude, driverId);
}
