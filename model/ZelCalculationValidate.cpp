// Calculations: building one from its driver, and the check that derives its sample intervals
// from its inputs and keeps an averaging period a whole number of samples.

#include <cmath>
#include <string>

#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelIntervals.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// A failed rule: the key's text after "=" in brackets; the check ends with the definition.
TZelXmlNode* Fail(bool& Ok, std::string& Text, const char* key, TZelXmlNode* definition) {
    Ok = false;
    Text += "=<" + zel::Text(key) + ">";
    return definition;
}

bool IsAveraging(const std::string& type) { return type == "average" || type == "middle"; }

// Most samples an averaging period may hold.
constexpr double MaxSamples = 32767;

}  // namespace

void TZelCalculation::SetDriver(const TZelCalculationDriver& definition) {
    Name = definition.Name;
    Driver = definition.Id;
    Type = definition.Type;
}

void TZelCalculation::CreateFromDriver(const TZelCalculationDriver& definition) {
    SetDriver(definition);
    Parameters.reset();
    Inputs.reset();
    Outputs.reset();
    if (definition.Parameters) {
        Parameters = std::make_unique<TZelParameters>();
        for (const TZelDeviceParameter& parameter : zel::ListItems(definition.Parameters.get())) {
            auto made = std::make_unique<TZelParameter>();
            made->AssignDefinition(parameter);
            Parameters->Add(std::move(made));
        }
    }
    if (definition.Inputs) {
        Inputs = std::make_unique<TZelInternalInputs>();
        for (const TZelInternalInputDriver& input : zel::ListItems(definition.Inputs.get())) {
            auto made = std::make_unique<TZelInternalInput>();
            made->SetFromDriver(input);
            Inputs->Add(std::move(made));
        }
    }
    if (definition.Outputs) {
        Outputs = std::make_unique<TZelInternalOutputs>();
        for (const TZelInternalOutputDriver& output : zel::ListItems(definition.Outputs.get())) {
            // Linked first, so that a family 2 code counts the outputs already there.
            TZelInternalOutput* made = Outputs->Add(std::make_unique<TZelInternalOutput>());
            made->SetFromDriver(output);
        }
    }
}

TZelXmlNode* TZelCalculation::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;
    auto* definition = dynamic_cast<TZelCalculationDriver*>(FindById(Definitions, Driver));
    if (definition == nullptr) {
        Ok = false;
        Text = Id + "=<" + zel::Text("DOESNT_EXIST") + ">";
        return nullptr;
    }
    Name = definition->Name;
    Text = Name;
    Type = definition->Type;

    TZelInternalInput* first = Inputs ? Inputs->First() : nullptr;
    if (first == nullptr) return Fail(Ok, Text, "NO_INPUT_DEFINED", definition);
    if (!Outputs) return definition;

    // Refresh the inputs' copies of their sources' intervals; the verdict is not ours to give.
    bool scratchOk = true;
    bool scratchFixed = true;
    ValidateChain(Inputs.get(), scratchOk, &scratchFixed, definition->Inputs.get(), false);

    NormalInterval = first->NormalInterval;
    AlarmInterval = first->AlarmInterval;
    for (const TZelInternalInput& input : zel::Chain<TZelInternalInput>(first->Next.get())) {
        if (input.NormalInterval > 0 && input.NormalInterval < NormalInterval)
            NormalInterval = input.NormalInterval;
        if (input.AlarmInterval > 0 && input.AlarmInterval < AlarmInterval)
            AlarmInterval = input.AlarmInterval;
    }
    const bool averaging = IsAveraging(Type);
    if (averaging) AlarmInterval = NormalInterval;
    if (!(NormalInterval > 0)) return Fail(Ok, Text, "NO_NORMAL_SAMPLE_INTERVAL", definition);
    if (AlarmInterval > NormalInterval)
        return Fail(Ok, Text, "ALARM_SAMPLE_INTERVAL_TO_GREAT", definition);
    if (!averaging) return definition;

    // The averaging period: a whole number of samples, whole minutes above one minute.
    auto* count =
        Parameters ? static_cast<TZelParameter*>(FindById(Parameters->Child.get(), "1")) : nullptr;
    const int samples = count != nullptr ? zel::ReadInt(count->Value, 0) : 0;
    if (!(CalculationInterval > NormalInterval))
        CalculationInterval = static_cast<float>(samples) * NormalInterval;
    if (!(CalculationInterval > 0)) return Fail(Ok, Text, "NO_CALCULATION_INTERVAL", definition);

    const double period = CalculationInterval;
    const double sample = NormalInterval;
    double q = std::trunc(period / sample);
    const bool acceptable = zel::IsWholeMultiple(period, sample) &&
                            (period <= 60 || zel::IsWholeMultiple(period, 60)) && q <= MaxSamples;
    if (!acceptable) {
        Ok = false;
        Text += "=" + zel::DurationText(period);
        if (q > MaxSamples) {
            q = MaxSamples;
            Text += "<" + zel::Text("CALCULATION_INTERVAL_TO_BIG");
        } else {
            Text += "<" + zel::Text("INVALID_CALCULATION_INTERVAL");
        }
        Text += "; " + zel::Text("CHOOSE") + " " + zel::DurationText(q * sample);
        if (q < MaxSamples)
            Text += " " + zel::Text("OR") + " " + zel::DurationText((q + 1) * sample);
        Text += ">";
        return definition;
    }
    if (count != nullptr) count->Value = std::to_string(static_cast<int>(q));
    if (count == nullptr || q < 2)
        return Fail(Ok, Text, "INVALID_CALCULATION_INTERVAL", definition);
    return definition;
}

TZelXmlNode* TZelCalculation::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                           TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    auto* definition = dynamic_cast<TZelCalculationDriver*>(found);
    if (!Ok || definition == nullptr) return found;
    if (Parameters)
        Text = Name + "; " +
               ValidateChain(Parameters.get(), Ok, Fixed, definition->Parameters.get(), TrackUse);
    if (Ok && Inputs)
        Text = Name + "; " +
               ValidateChain(Inputs.get(), Ok, Fixed, definition->Inputs.get(), TrackUse);
    if (Ok && Outputs)
        Text = Name + "; " +
               ValidateChain(Outputs.get(), Ok, Fixed, definition->Outputs.get(), TrackUse);
    return found;
}
