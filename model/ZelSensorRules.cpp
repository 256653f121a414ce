// A sensor made from its driver and checked against it: the sample-interval rules of the
// current family and version, then its parameters, inputs and outputs.

#include <memory>
#include <string_view>

#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "platform/MessageText.h"

// Copies only the name, both sample intervals and the driver id. The parameters, inputs and
// outputs stay as they are; CreateFromDriver rebuilds those itself.
void TZelSensor::SetDriver(const TZelSensorDriver& definition) {
    Name = definition.Name;
    NormalInterval = definition.NormalInterval;
    AlarmInterval = definition.AlarmInterval;
    Driver = definition.Id;
}

// Rebuilds the sensor from scratch. All three lists are dropped first, so nothing from an earlier
// driver survives.
void TZelSensor::CreateFromDriver(const TZelSensorDriver& definition) {
    SetDriver(definition);
    Parameters.reset();
    Inputs.reset();
    Outputs.reset();
    Parameters = TZelParameters::FromDefinitions(definition.Parameters.get());

    // Outputs first: the analog inputs follow the outputs chosen. Each output joins the list
    // before the next is made, so family 2 numbers them apart.
    if (definition.Outputs) {
        Outputs = std::make_unique<TZelInternalOutputs>();
        for (const TZelInternalOutputDriver& outputDefinition :
             zel::ListItems(definition.Outputs.get())) {
            // Only outputs the driver marks as selected by default are added here.
            if (!outputDefinition.DefaultSelected) continue;
            TZelInternalOutput* output = Outputs->Add(std::make_unique<TZelInternalOutput>());
            output->SetFromDriver(outputDefinition);
        }
        // If no output was selected by default, the driver's first output is added so the list is
        // not left empty. For example, with three outputs and none selected, only the first is
        // added. If FirstOutput returns null, Outputs stays an empty list.
        const TZelInternalOutputDriver* first = definition.FirstOutput();
        if (!Outputs->Child && first != nullptr) {
            TZelInternalOutput* output = Outputs->Add(std::make_unique<TZelInternalOutput>());
            output->SetFromDriver(*first);
        }
    }

    if (definition.Inputs) {
        Inputs = std::make_unique<TZelSensorInputs>();
        // This is computed once, after the outputs are final. When the sensor has no outputs, no
        // analog input is filtered out.
        const bool hasOutputs = Outputs && Outputs->Child;
        for (const TZelSensorInputDriver& inputDefinition :
             zel::ListItems(definition.Inputs.get())) {
            // An analog input (terminal type starting with "AIN") is kept only if an output with
            // the same id was chosen. For example, with output "1" chosen, analog input "1" is
            // kept, analog input "2" is skipped, and a digital input is always kept.
            const bool analog = inputDefinition.TerminalType.starts_with("AIN");
            if (analog && hasOutputs &&
                FindById(Outputs->Child.get(), inputDefinition.Id) == nullptr)
                continue;
            TZelSensorInput* input = Inputs->Add(std::make_unique<TZelSensorInput>());
            input->SetFromDriver(inputDefinition);
        }
    }
}

// Finds the driver first, and a null driver ends the check at once. The normal interval is then
// checked by the rule of the working device family, and finally the alarm interval is compared
// with it.
TZelXmlNode* TZelSensor::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                  TZelXmlNode* Definitions, bool TrackUse) {
    auto* definition = FindDriver<TZelSensorDriver>(Ok, Text, Fixed, Definitions, TrackUse);
    if (definition == nullptr) return nullptr;
    auto fail = [&](std::string_view key) { return zel::FailRule(Ok, Text, key, definition); };

    const int family = zel::WorkingDeviceFamily();
    if (zel::FamilyOffers(family, &zel::FamilyTraits::SampleIntervalToAMinute)) {
        // Families with SampleIntervalToAMinute accept 0 to 60 inclusive, so zero passes here.
        if (NormalInterval < 0 || NormalInterval > 60)
            return fail("WRONG_SAMPLE_INTERVAL_RANGE_717");
    } else if (zel::FamilyOffers(family, &zel::FamilyTraits::SensorsWithoutNormalRate)) {
        // From version 1.8 on the sensor may run without a normal interval.
        const TZelConfigXml* document = zel::WorkingDocument();
        // The interval is optional when the major version is 2 or more, or the minor is 8 or more.
        // So 1.7 still requires an interval, while 1.8 and 2.0 do not. Without a working document
        // it is always required.
        const bool intervalOptional =
            document != nullptr && (document->Major >= 2 || document->Minor >= 8);
        if (!intervalOptional && !(NormalInterval > 0)) return fail("NO_NORMAL_SAMPLE_INTERVAL");
    } else if (!(NormalInterval > 0)) {
        return fail("NO_NORMAL_SAMPLE_INTERVAL");
    }
    // This holds in every family. With an optional normal interval of 0, any positive alarm
    // interval fails here; for example, normal 0 and alarm 5 fails.
    if (AlarmInterval > NormalInterval) return fail("ALARM_SAMPLE_INTERVAL_TO_GREAT");
    return definition;
}

// Checks the sensor itself, then its lists against the driver's lists. A failed sensor check
// returns before the lists are looked at.
TZelXmlNode* TZelSensor::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                      TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return found;
    auto* definition = static_cast<TZelSensorDriver*>(found);
    // When the driver defines parameters, the sensor is not reported as fixed.
    if (definition->Parameters && Fixed != nullptr) *Fixed = false;
    ValidateLists(Ok, Text, Fixed, definition->Parameters.get(), definition->Inputs.get(),
                  definition->Outputs.get(), TrackUse, TrackUse);
    return found;
}
