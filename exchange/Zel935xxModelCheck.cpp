// Whether a document fits the family 1 model it is about to be written to. The device would
// otherwise receive a configuration with items silently left out, tag numbers wrapped onto
// other outputs or references to outputs it does not hold, while the write reports success.

#include <string>

#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/Zel935xxTags.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

using tags935xx::Decimal;
using tags935xx::IsAnalogTerminalType;

namespace {

// Highest tag number a reference may use: 0xFF marks a free alarm record.
constexpr int kLastTag935xx = 254;

// Counts by walking Items(); a null list counts 0.
template <class List>
int CountItems(const std::unique_ptr<List>& list) {
    int count = 0;
    if (list) {
        for ([[maybe_unused]] const auto& item : list->Items()) ++count;
    }
    return count;
}

// Counts the parameters numbered 1, 2, 3 and on up to the first gap, so ids 1, 2 and 4 give 2; a
// null list gives 0.
int NumberedParameters(const TZelParameters* parameters) {
    if (parameters == nullptr) return 0;
    int number = 1;
    while (TZelXmlNode::FindById(parameters->Child.get(), Decimal(number)) != nullptr) ++number;
    return number - 1;
}

// For example "sensors: 21 of at most 20".
std::string TooMany(const char* what, int count, int room) {
    return std::string(what) + ": " + std::to_string(count) + " of at most " + std::to_string(room);
}

}  // namespace

// Returns the first reason found, so sensor problems come before calculation, actuator, alarm and
// parameter ones. The driver-parameter total is compared only at the end, after sensors,
// calculations and actuators have all added theirs.
std::string Check935xx(const TZelConfigXml& document, const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    int sensorOutputs = 0;
    int calculationOutputs = 0;
    int calculationInputs = 0;
    int actuatorInputs = 0;
    int parameters = 0;

    if (document.Sensors) {
        for (const TZelSensor& sensor : document.Sensors->Items()) {
            parameters += NumberedParameters(sensor.Parameters.get());
            const TZelSensorInput* first = sensor.Inputs ? sensor.Inputs->First() : nullptr;
            // Only the first input is checked: a serial terminal whose number has no settings
            // offset in this layout refuses the document.
            if (first != nullptr && first->TerminalType == "COMPORT" &&
                !TerminalSettingsOffset935xx(layout, ReadInt(first->Terminal))) {
                return "sensor " + sensor.Id + ": serial terminal " + first->Terminal +
                       " has no settings on this model";
            }
            sensorOutputs += CountItems(sensor.Outputs);
            if (!sensor.Outputs) continue;
            // The reader takes an analog sensor's output record for a terminal and any other
            // for an output id: the writer must write what is read back.
            const bool analogSensor = tags935xx::IsAnalogSensor(sensor, context.Mask);
            for (const TZelInternalOutput& output : sensor.Outputs->Items()) {
                const TZelSensorInput* input = tags935xx::FindItem(sensor.Inputs, output.Id);
                const bool analogInput =
                    input != nullptr && IsAnalogTerminalType(input->TerminalType);
                const std::string owner = "sensor " + sensor.Id + " output " + output.Id;
                if (analogSensor && !analogInput) return owner + ": no analog input";
                if (!analogSensor && analogInput)
                    return owner + ": analog input on a sensor whose driver is not analog";
                if (!analogInput) continue;
                const int terminal = ReadInt(input->Terminal);
                // Analog terminals index the analog input tables, so they must lie in 0 to
                // AnalogInputCount - 1, which is 0 to 8 on the shown models.
                if (terminal < 0 || terminal >= layout.AnalogInputCount) {
                    return owner + ": analog terminal " + input->Terminal +
                           " outside the model's analog inputs";
                }
            }
        }
    }
    // Table counts are compared only after the loop, so a content fault in any sensor is reported
    // ahead of a sensor overflow.
    if (const int sensors = CountItems(document.Sensors); sensors > layout.SensorCount)
        return TooMany("sensors", sensors, layout.SensorCount);
    if (sensorOutputs > layout.SensorOutputCount)
        return TooMany("sensor outputs", sensorOutputs, layout.SensorOutputCount);

    if (document.Calculations) {
        for (const TZelCalculation& calculation : document.Calculations->Items()) {
            parameters += NumberedParameters(calculation.Parameters.get());
            calculationOutputs += CountItems(calculation.Outputs);
            calculationInputs += CountItems(calculation.Inputs);
        }
    }
    if (const int calculations = CountItems(document.Calculations);
        calculations > layout.CalculationCount)
        return TooMany("calculations", calculations, layout.CalculationCount);
    if (calculationOutputs > layout.CalculationOutputCount)
        return TooMany("calculation outputs", calculationOutputs, layout.CalculationOutputCount);
    if (calculationInputs > layout.CalculationInputCount)
        return TooMany("calculation inputs", calculationInputs, layout.CalculationInputCount);
    // Internal tags, sensor outputs and calculation outputs share the 255 tag numbers 0 to 254.
    // With 25 internal tags, 200 sensor outputs and 31 calculation outputs, the total of 256 is
    // refused.
    if (layout.InternalTagCount + sensorOutputs + calculationOutputs > kLastTag935xx + 1) {
        return TooMany("tag numbers", layout.InternalTagCount + sensorOutputs + calculationOutputs,
                       kLastTag935xx + 1);
    }

    // Every reference must name an output that is written.
    auto dangling = [&](const std::string& owner,
                        const TZelInternalInput* input) -> std::optional<std::string> {
        if (input == nullptr) return owner + ": no input";
        // TagNumber takes the sensor output total, so the sensor loop must finish before any
        // reference is checked.
        if (tags935xx::TagNumber(document, layout, sensorOutputs, input->Input).Output == nullptr)
            return owner + ": input \"" + input->Input + "\" names no output";
        return std::nullopt;
    };
    if (document.Calculations) {
        for (const TZelCalculation& calculation : document.Calculations->Items()) {
            if (!calculation.Inputs) continue;
            for (const TZelInternalInput& input : calculation.Inputs->Items()) {
                if (auto why = dangling("calculation " + calculation.Id, &input)) return *why;
            }
        }
    }

    if (document.Actuators) {
        for (const TZelActuator& actuator : document.Actuators->Items()) {
            parameters += NumberedParameters(actuator.Parameters.get());
            actuatorInputs += CountItems(actuator.Inputs);
            const std::string owner = "actuator " + actuator.Id;
            const TZelActuatorOutput* first =
                actuator.Outputs ? actuator.Outputs->First() : nullptr;
            // Data and alarm actuators with a serial first output need a terminal whose settings
            // the layout holds, as for sensors.
            if ((actuator.Type == "data" || actuator.Type == "alarm") && first != nullptr &&
                first->TerminalType == "COMPORT" &&
                !TerminalSettingsOffset935xx(layout, ReadInt(first->Terminal))) {
                return owner + ": serial terminal " + first->Terminal +
                       " has no settings on this model";
            }
            if (!actuator.Inputs) continue;
            for (const TZelInternalInput& input : actuator.Inputs->Items()) {
                if (auto why = dangling(owner, &input)) return *why;
                // Only analog actuators have their channel and range checked, on the output found
                // by the input's id; an input with no matching output passes here.
                if (actuator.Type != "analog" || !actuator.Outputs) continue;
                const TZelActuatorOutput* output = tags935xx::FindItem(actuator.Outputs, input.Id);
                if (output == nullptr) continue;
                const int channel = ReadInt(output->Terminal);
                if (channel < 0 || channel >= layout.AnalogOutputCount) {
                    return owner + ": analog output channel " + output->Terminal +
                           " outside the model's analog outputs";
                }
                // The range must be one AnalogOutputScaleOf can turn into a scale.
                if (!tags935xx::AnalogOutputScaleOf(output->MinRange, output->MaxRange)) {
                    return owner + ": analog output channel " + output->Terminal +
                           " has a range the device cannot scale";
                }
            }
        }
    }
    if (const int actuators = CountItems(document.Actuators); actuators > layout.ActuatorCount)
        return TooMany("actuators", actuators, layout.ActuatorCount);
    if (actuatorInputs > layout.ActuatorInputCount)
        return TooMany("actuator inputs", actuatorInputs, layout.ActuatorInputCount);

    int alarmRecords = CountItems(document.Alarms);
    if (document.Alarms) {
        const TZelAlarm* first = document.Alarms->First();
        // Record 0 is never given to an alarm unless the first alarm already has id "0". So 30
        // alarms starting at id "1" need 31 records, one more than a ZEL520 holds.
        if (first != nullptr && first->Id != "0") ++alarmRecords;  // record 0 stays free
        for (const TZelAlarm& alarm : document.Alarms->Items()) {
            // Only the first input of each alarm is checked; an alarm without an inputs list is
            // refused.
            if (auto why =
                    dangling("alarm " + alarm.Id, alarm.Inputs ? alarm.Inputs->First() : nullptr))
                return *why;
        }
    }
    if (alarmRecords > layout.AlarmCount)
        return TooMany("alarm records", alarmRecords, layout.AlarmCount);
    // The total spans the numbered parameters of sensors, calculations and actuators alike.
    if (parameters > layout.ParameterCount)
        return TooMany("driver parameters", parameters, layout.ParameterCount);
    // An empty string means the document fits.
    return {};
}

}  // namespace zel
