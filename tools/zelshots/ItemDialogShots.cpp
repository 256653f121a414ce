// The parameter-value dialog, the internal-input picker and the ID-attributes dialog, each on
// an item of the walk's configuration as a user opens it.

#include <QLineEdit>
#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>

#include "dialogs/IDAttributesForm.h"
#include "dialogs/InternalInputForm.h"
#include "dialogs/ParameterForm.h"
#include "model/Globals.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "tools/zelshots/ShotRegistry.h"

namespace zel::shots {

namespace {

// The device mask of the walk's configuration, made current as the configuration pages do.
TZelDeviceMask& ConfiguredMask() {
    const TZelDeviceType* type = ProgramXml->FindDeviceType(ConfigXml->DeviceType);
    CurrentDeviceType = type != nullptr ? ProgramXml->DeviceMaskFor(*type) : nullptr;
    if (CurrentDeviceType == nullptr) throw std::runtime_error("no device mask for the walk");
    return *CurrentDeviceType;
}

TZelXmlNode* ParameterOf(const char* id) {
    return TZelXmlNode::FindById(ConfigXml->Parameters->Child.get(), id);
}

const Register kOptionValue(800, "parameter-value-option", [](Context& c) {
    TZelDeviceMask& mask = ConfiguredMask();
    auto& parameter = static_cast<TZelParameter&>(*ParameterOf("MODE"));
    return c.Keep(std::make_unique<TParameterForm>(&c.Form, c.App.AllSeams(),
                                                   DialogContext(*ConfigXml), parameter,
                                                   mask.Parameters->Child.get()));
});

const Register kNumberValue(810, "parameter-value-number", [](Context& c) {
    TZelDeviceMask& mask = ConfiguredMask();
    auto& parameter = static_cast<TZelParameter&>(*ParameterOf("INTERVAL"));
    return c.Keep(std::make_unique<TParameterForm>(&c.Form, c.App.AllSeams(),
                                                   DialogContext(*ConfigXml), parameter,
                                                   mask.Parameters->Child.get()));
});

// A '>' typed into a text the ZEL-717 repeats is refused, and the reason stands under the
// value, in the room kept for it.
const Register kTextValueRefusal(815, "parameter-value-text-refusal", [](Context& c) {
    TZelDeviceMask& mask = ConfiguredMask();
    auto& parameter = static_cast<TZelParameter&>(*ParameterOf("SYSNAME"));
    auto form =
        std::make_unique<TParameterForm>(&c.Form, c.App.AllSeams(), DialogContext(*ConfigXml),
                                         parameter, mask.Parameters->Child.get(), true);
    auto* value = form->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
    if (value == nullptr) throw std::runtime_error("parameter-value dialog without its edit");
    value->end(false);
    value->insert(QStringLiteral(" > 1"));
    return c.Keep(std::move(form));
});

// The first input of the "Sum" calculation, on the water temperature of the analog sensor.
const Register kInputPicker(820, "internal-input", [](Context& c) {
    TZelDeviceMask& mask = ConfiguredMask();
    auto& calculation = *std::next(ConfigXml->Calculations->Items().begin());
    const TZelCalculationDriver* driver = mask.FindCalculationDriver(calculation.Driver);
    TZelInternalInput& input = *calculation.Inputs->First();
    return c.Keep(std::make_unique<TInternalInputForm>(&c.Form, c.App.AllSeams(),
                                                       DialogContext(*ConfigXml), input,
                                                       driver->Inputs->Child.get(), &calculation));
});

const Register kIdAttributes(830, "id-attributes", [](Context& c) {
    TZelDeviceMask& mask = ConfiguredMask();
    TZelSensor& sensor = *ConfigXml->Sensors->First();
    const TZelSensorDriver* driver = mask.FindSensorDriver(sensor.Driver);
    TZelInternalOutput& output = *sensor.Outputs->First();
    return c.Keep(std::make_unique<TIDAttributesForm>(&c.Form, c.App.AllSeams(), "A1 Level",
                                                      DialogContext(*ConfigXml),
                                                      driver->Outputs->Child.get(), output));
});

}  // namespace

}  // namespace zel::shots
