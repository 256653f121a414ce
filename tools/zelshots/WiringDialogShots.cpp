// The sensor, analog-input, analog-range, analog-output, calculation, averaging and data-output
// dialogs, each on an item as a user opens it. The analog ones work on items of their own (the
// walk's configuration has none wired to the catalogue's analog channels).

#include <memory>
#include <stdexcept>

#include "dialogs/ActuatorForm.h"
#include "dialogs/AnalogOutputForm.h"
#include "dialogs/AnalogParameterRangeForm.h"
#include "dialogs/AnalogSettingsForm.h"
#include "dialogs/CalculationForm.h"
#include "dialogs/CalculationMiddleForm.h"
#include "dialogs/SensorForm.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tools/zelshots/ShotRegistry.h"

namespace zel::shots {

namespace {

// The device mask of the walk's configuration, made current as the configuration pages do.
void UseConfiguredMask() {
    const TZelDeviceType* type = ProgramXml->FindDeviceType(ConfigXml->DeviceType);
    CurrentDeviceType = type != nullptr ? ProgramXml->DeviceMaskFor(*type) : nullptr;
    if (CurrentDeviceType == nullptr) throw std::runtime_error("no device mask for the walk");
}

TZelSensor& SensorOfWalk(const char* id) {
    auto* sensor =
        static_cast<TZelSensor*>(TZelXmlNode::FindById(ConfigXml->Sensors->Child.get(), id));
    if (sensor == nullptr) throw std::runtime_error("no such sensor in the walk");
    return *sensor;
}

// A sensor of the "Analog pair" driver with its first channel on AIN 1, 0..10 V.
TZelSensor& AnalogPair() {
    static const std::unique_ptr<TZelSensor> sensor = [] {
        auto made = std::make_unique<TZelSensor>();
        made->Id = "9";
        made->Driver = "N";
        made->Name = "Analog pair";
        made->Inputs = std::make_unique<TZelSensorInputs>();
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = "1";
        input->TerminalType = "AIN";
        input->Terminal = "AIN1";
        input->TerminalMode = "V";
        input->MaxRange = 5;
        made->Inputs->Add(std::move(input));
        made->Outputs = std::make_unique<TZelInternalOutputs>();
        auto output = std::make_unique<TZelInternalOutput>();
        output->Id = "1";
        output->Name = "Level 1";
        made->Outputs->Add(std::move(output));
        return made;
    }();
    return *sensor;
}

// An analog actuator whose output drives AO 1, 4..20.
TZelActuator& AnalogActuator() {
    static const std::unique_ptr<TZelActuator> actuator = [] {
        auto made = std::make_unique<TZelActuator>();
        made->Id = "9";
        made->Driver = "Q";
        made->Name = "Analog output";
        made->Outputs = std::make_unique<TZelActuatorOutputs>();
        auto output = std::make_unique<TZelActuatorOutput>();
        output->Id = "1";
        output->Name = "Q1";
        output->TerminalType = "AO";
        output->Terminal = "AO1";
        output->MinRange = 4;
        output->MaxRange = 20;
        made->Outputs->Add(std::move(output));
        return made;
    }();
    return *actuator;
}

// A bus sensor: terminal, mode, baud rate and address, and its register parameter.
const Register kSensorBus(840, "sensor-bus", [](Context& c) {
    UseConfiguredMask();
    return c.Keep(std::make_unique<TSensorForm>(
        &c.Form, c.App.AllSeams(), DialogContext(*ConfigXml), SensorOfWalk("2"), nullptr));
});

// A counter: one terminal list and a single mode, no parameters.
const Register kSensorCounter(845, "sensor-counter", [](Context& c) {
    UseConfiguredMask();
    return c.Keep(std::make_unique<TSensorForm>(
        &c.Form, c.App.AllSeams(), DialogContext(*ConfigXml), SensorOfWalk("3"), nullptr));
});

const Register kAnalogSettings(850, "analog-settings", [](Context& c) {
    UseConfiguredMask();
    TZelSensor& sensor = AnalogPair();
    return c.Keep(std::make_unique<TAnalogSettingsForm>(&c.Form, c.App.AllSeams(),
                                                        DialogContext(*ConfigXml), "Level 1",
                                                        sensor, *sensor.Outputs->First()));
});

const Register kAnalogRange(855, "analog-range", [](Context& c) {
    UseConfiguredMask();
    return c.Keep(std::make_unique<TAnalogParameterRangeForm>(
        &c.Form, c.App.AllSeams(), CurrentDeviceType, "Level 1", AnalogPair(), "1"));
});

const Register kAnalogOutput(860, "analog-output", [](Context& c) {
    UseConfiguredMask();
    TZelActuator& actuator = AnalogActuator();
    return c.Keep(std::make_unique<TAnalogOutputForm>(&c.Form, c.App.AllSeams(),
                                                      DialogContext(*ConfigXml), "Q1",
                                                      *actuator.Outputs->First(), actuator));
});

// The "Sum" calculation: two inputs and a factor.
const Register kCalculation(870, "calculation", [](Context& c) {
    UseConfiguredMask();
    TZelCalculation& calculation = *std::next(ConfigXml->Calculations->Items().begin());
    return c.Keep(std::make_unique<TCalculationForm>(&c.Form, c.App.AllSeams(),
                                                     DialogContext(*ConfigXml), calculation));
});

// The "Average" calculation: its output ticked, fed by the analog sensor's level.
const Register kAveraging(875, "averaging-calculation", [](Context& c) {
    UseConfiguredMask();
    TZelCalculation& average = *ConfigXml->Calculations->First();
    return c.Keep(std::make_unique<TCalculationMiddleForm>(&c.Form, c.App.AllSeams(),
                                                           DialogContext(*ConfigXml), average));
});

// The relay data output: rates, its output terminal and code, and its one fixed input.
const Register kDataOutput(880, "data-output", [](Context& c) {
    UseConfiguredMask();
    TZelActuator& relay = *std::next(ConfigXml->Actuators->Items().begin());
    return c.Keep(std::make_unique<TActuatorForm>(&c.Form, c.App.AllSeams(),
                                                  DialogContext(*ConfigXml), relay));
});

// The data output of the entry above with its code emptied: the code field stays, ready to be
// typed again.
const Register kDataOutputNoCode(881, "data-output-emptied-code", [](Context& c) {
    UseConfiguredMask();
    TZelActuator& relay = *std::next(ConfigXml->Actuators->Items().begin());
    TZelActuatorOutput& output = *relay.Outputs->First();
    c.After = [&output, code = output.Name] { output.Name = code; };
    output.Name.clear();
    return c.Keep(std::make_unique<TActuatorForm>(&c.Form, c.App.AllSeams(),
                                                  DialogContext(*ConfigXml), relay));
});

}  // namespace

}  // namespace zel::shots
