/*
 * Shared helpers for tag dialogs: they build the dotted reference of a sensor's or calculation's
 * output, find a data-output driver of a type in the mask, and append data outputs to the
 * document, making its list when it has none.
 */
#include "dialogs/logic/TagItems.h"

#include <memory>

#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutput.h"

namespace zel {

std::string TagReference(bool isSensor, const TZelXmlNode& item, const TZelInternalOutput& output) {
    // For example, a sensor with id "3" and output "temp" gives "sensor.3.temp".
    return std::string(isSensor ? "sensor." : "calculation.") + item.Id + "." + output.Id;
}

const TZelActuatorDriver* FirstActuatorDriverOfType(const TZelDeviceMask* mask,
                                                    std::string_view type) {
    if (mask == nullptr) return nullptr;
    // The first driver in mask order whose type matches exactly wins.
    for (const TZelActuatorDriver& driver : ListItems(mask->ActuatorDrivers.get()))
        if (driver.Type == type) return &driver;
    return nullptr;
}

TZelActuators& DataOutputsOf(TZelConfigXml& document) {
    if (!document.Actuators) document.Actuators = std::make_unique<TZelActuators>();
    return *document.Actuators;
}

TZelActuator& AppendDataOutput(TZelConfigXml& document, std::string_view type,
                               const TZelActuatorDriver* driver) {
    TZelActuators& list = DataOutputsOf(document);
    auto made = std::make_unique<TZelActuator>();
    if (driver != nullptr) made->SetDriver(*driver);
    // Id and Type are set after SetDriver, so they override anything the driver copied. The new id
    // is one above the largest in the list: ids 1 and 4 give "5".
    made->Id = std::to_string(TZelXmlNode::MaxId(list.Child.get()) + 1);
    made->Type = std::string(type);
    return *list.Add(std::move(made));
}

}  // namespace zel
