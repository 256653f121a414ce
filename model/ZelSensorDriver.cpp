/*
 * Reads a sensor driver's attributes and answers two questions from the lists they hold: whether
 * an option board is admitted, and whether another driver is excluded.
 */
#include "model/ZelSensorDriver.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

void TZelSensorDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    SensorType = zel::GetAttribute(element, "sensortype");
    // No default is passed for the intervals, so a missing one gets whatever ReadFloatAttribute
    // returns by default.
    NormalInterval = zel::ReadFloatAttribute(element, "normalinterval");
    AlarmInterval = zel::ReadFloatAttribute(element, "alarminterval");
    Exclude = zel::GetAttribute(element, "exclude");
    OptionBoards = zel::GetAttribute(element, "optionboards");
}

bool TZelSensorDriver::SupportsOptionBoard(std::string_view boardId) const {
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

// Exclude is kept as raw text and searched on each call.
bool TZelSensorDriver::Excludes(std::string_view driverId) const {
    return IdListContains(Exclude, driverId);
}
