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

// Only these two types get the averaging rules: the alarm interval tied to the normal one, and a
// checked calculation interval.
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
    ListsFromDriver(definition);
}

TZelXmlNode* TZelCalculation::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    auto* definition = FindDriver<TZelCalculationDriver>(Ok, Text, Fixed, Definitions, TrackUse);
    if (definition == nullptr) return nullptr;
    // Type follows the driver on every check, overwriting what the file held.
    Type = definition->Type;

    TZelInternalInput* first = Inputs ? Inputs->First() : nullptr;
    if (first == nullptr) return zel::FailRule(Ok, Text, "NO_INPUT_DEFINED", definition);
    // Without outputs the calculation passes with no interval derivation.
    if (!Outputs) return definition;

    // Refresh the inputs' copies of their sources' intervals; the verdict is not ours to give.
    bool scratchOk = true;
    ValidateChain(Inputs.get(), scratchOk, nullptr, definition->Inputs.get(), false);

    // Each interval becomes the smallest positive one among the inputs, starting from the first
    // input's value; inputs of 60, 0 and 30 seconds give 30. A zero on the first input stays,
    // because later inputs must be below it.
    NormalInterval = first->NormalInterval;
    AlarmInterval = first->AlarmInterval;
    for (const TZelInternalInput& input : zel::Chain<TZelInternalInput>(first->Next.get())) {
        if (input.NormalInterval > 0 && input.NormalInterval < NormalInterval)
            NormalInterval = input.NormalInterval;
        if (input.AlarmInterval > 0 && input.AlarmInterval < AlarmInterval)
            AlarmInterval = input.AlarmInterval;
    }
    const bool averaging = IsAveraging(Type);
    // Averaging samples at one rate, so the alarm interval copies the normal one before the checks
    // below.
    if (averaging) AlarmInterval = NormalInterval;
    if (!(NormalInterval > 0))
        return zel::FailRule(Ok, Text, "NO_NORMAL_SAMPLE_INTERVAL", definition);
    if (AlarmInterval > NormalInterval)
        return zel::FailRule(Ok, Text, "ALARM_SAMPLE_INTERVAL_TO_GREAT", definition);
    if (!averaging) return definition;

    // The averaging period: a whole number of samples, whole minutes above one minute.
    auto* count =
        Parameters ? static_cast<TZelParameter*>(FindById(Parameters->Child.get(), "1")) : nullptr;
    // The count parameter has id "1". When it is missing or not a number, the count is 0 samples.
    const int samples = count != nullptr ? zel::ReadInt(count->Value, 0) : 0;
    // A calculation interval not above the sample interval is replaced by count times interval; a
    // count of 10 at 6 s gives 60 s.
    if (!(CalculationInterval > NormalInterval))
        CalculationInterval = static_cast<float>(samples) * NormalInterval;
    if (!(CalculationInterval > 0))
        return zel::FailRule(Ok, Text, "NO_CALCULATION_INTERVAL", definition);

    const double period = CalculationInterval;
    const double sample = NormalInterval;
    // Truncated count of samples in the period; 90 s at 6 s gives 15.
    double samplesInPeriod = std::trunc(period / sample);
    // The period must hold a whole number of samples, be whole minutes once above 60 s, and hold
    // at most 32767 samples. 90 s at 6 s is 15 samples but not whole minutes, so it fails.
    const bool acceptable = zel::IsWholeMultiple(period, sample) &&
                            (period <= 60 || zel::IsWholeMultiple(period, 60)) &&
                            samplesInPeriod <= MaxSamples;
    if (!acceptable) {
        Ok = false;
        Text += "=" + zel::DurationText(period);
        if (samplesInPeriod > MaxSamples) {
            samplesInPeriod = MaxSamples;
            Text += "<" + zel::Text("CALCULATION_INTERVAL_TO_BIG");
        } else {
            Text += "<" + zel::Text("INVALID_CALCULATION_INTERVAL");
        }
        // Suggests the truncated count's duration and the next one's. At the cap only the capped
        // duration is offered; 90 s at 6 s offers 90 s and 96 s.
        Text += "; " + zel::Text("CHOOSE") + " " + zel::DurationText(samplesInPeriod * sample);
        if (samplesInPeriod < MaxSamples)
            Text += " " + zel::Text("OR") + " " + zel::DurationText((samplesInPeriod + 1) * sample);
        Text += ">";
        return definition;
    }
    // An accepted period rewrites the count parameter to the sample count, so 60 s at 6 s sets it
    // to 10. Fewer than 2 samples still fails.
    if (count != nullptr) count->Value = std::to_string(static_cast<int>(samplesInPeriod));
    if (count == nullptr || samplesInPeriod < 2)
        return zel::FailRule(Ok, Text, "INVALID_CALCULATION_INTERVAL", definition);
    return definition;
}

TZelXmlNode* TZelCalculation::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                           TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    auto* definition = dynamic_cast<TZelCalculationDriver*>(found);
    // The parameter, input and output lists are checked only when the calculation itself passed.
    if (!Ok || definition == nullptr) return found;
    ValidateLists(Ok, Text, Fixed, definition->Parameters.get(), definition->Inputs.get(),
                  definition->Outputs.get(), TrackUse, TrackUse);
    return found;
}
