#include "model/ZelReferences.h"

#include <string>

#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

TZelXmlNode* FindItem(TZelXmlNode* head, std::string_view itemId) {
    const std::string id = Trim(itemId);
    if (id.find_first_of("*,") != std::string::npos) return nullptr;
    return TZelXmlNode::FindById(head, id);
}

}  // namespace

TZelSensors* DocumentSensors() { return ConfigXml != nullptr ? ConfigXml->Sensors.get() : nullptr; }

TZelCalculations* DocumentCalculations() {
    return ConfigXml != nullptr ? ConfigXml->Calculations.get() : nullptr;
}

TZelActuators* DocumentActuators() {
    return ConfigXml != nullptr ? ConfigXml->Actuators.get() : nullptr;
}

TZelSensor* FindReferencedSensor(std::string_view itemId) {
    TZelSensors* sensors = DocumentSensors();
    if (sensors == nullptr) return nullptr;
    return static_cast<TZelSensor*>(FindItem(sensors->Child.get(), itemId));
}

TZelCalculation* FindReferencedCalculation(std::string_view itemId) {
    TZelCalculations* calculations = DocumentCalculations();
    if (calculations == nullptr) return nullptr;
    return static_cast<TZelCalculation*>(FindItem(calculations->Child.get(), itemId));
}

}  // namespace zel
