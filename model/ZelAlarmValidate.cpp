// Alarms: the starting values from the driver, and the check of the watched input, the delay,
// the hysteresis and the order of the four limits.

#include <string>

#include "model/ZelAlarm.h"
#include "model/ZelAlarmDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

// Name is cleared rather than copied. Id and AlarmModes are left untouched.
void TZelAlarm::SetDriver(const TZelAlarmDriver& definition) {
    Name.clear();
    Driver = definition.Id;
    LowLowLimit = definition.LowLowLimit;
    LowLimit = definition.LowLimit;
    HighLimit = definition.HighLimit;
    HighHighLimit = definition.HighHighLimit;
    Hysteresis = definition.Hysteresis;
    AlarmDelay = definition.AlarmDelay;
}

TZelXmlNode* TZelAlarm::Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                                 bool TrackUse) {
    // The base check runs first. When it fails, the driver lookup is skipped and null is returned.
    TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;
    // A missing definition and one that is not an alarm driver are treated alike; NoDefinition
    // reports the alarm's Id.
    auto* definition = dynamic_cast<TZelAlarmDriver*>(FindById(Definitions, Driver));
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }
    Text = definition->Name;
    // No step below repairs a value, so Fixed stays false whenever it is given.
    if (Fixed != nullptr) *Fixed = false;

    TZelInternalInput* input = Inputs ? Inputs->First() : nullptr;
    if (input == nullptr) return zel::FailRule(Ok, Text, "NO_INPUT_DEFINED", definition);
    if (TZelInternalInputDriver* inputs = definition->FirstInput(); inputs != nullptr) {
        // Names the watched input; its own verdict belongs to the inputs list.
        bool inputOk = true;
        std::string inputText;
        // Validated without Fixed and without use tracking, so only its text is kept. For example
        // "x=Temperature" gives "Temperature"; text without '=' is used whole.
        input->Validate(inputOk, inputText, nullptr, inputs, false);
        const std::size_t equals = inputText.find('=');
        Text = equals == std::string::npos ? inputText : inputText.substr(equals + 1);
    }

    const auto fail = [&](const std::string& value, const char* key) {
        Ok = false;
        Text += "; " + value + "<" + zel::Text(key) + ">";
        return definition;
    };
    // Each check returns on its first failure, so only one complaint follows the input's name. A
    // zero hysteresis is rejected only when the delay is also zero.
    if (AlarmDelay < 0) return fail(std::to_string(AlarmDelay), "INVALID_ALARM_DELAY");
    if (Hysteresis < 0) return fail(zel::FormatValue(Hysteresis), "INVALID_ALARM_HYSTERESIS");
    if (Hysteresis == 0 && AlarmDelay == 0)
        return fail(zel::FormatValue(Hysteresis), "INVALID_ALARM_HYSTERESIS");
    // The limits must not fall: lowlow <= low <= high <= highhigh, and equal limits pass. For
    // example 0, 10, 5, 20 passes the first two checks and fails at the low check, since 10 > 5.
    if (LowLowLimit > LowLimit) return fail(zel::FormatValue(LowLowLimit), "INVALID_LOW_LOW_ALARM");
    if (HighLimit > HighHighLimit) return fail(zel::FormatValue(HighLimit), "INVALID_HIGH_ALARM");
    if (LowLimit > HighLimit) return fail(zel::FormatValue(LowLimit), "INVALID_LOW_ALARM");
    return definition;
}

TZelXmlNode* TZelAlarm::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                     TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    auto* definition = dynamic_cast<TZelAlarmDriver*>(found);
    // The inputs chain is checked against the driver's input drivers only when the alarm itself
    // passed. Text then becomes the alarm's name followed by the chain's result.
    if (Ok && definition != nullptr && Inputs)
        Text = Name + "; " +
               ValidateChain(Inputs.get(), Ok, Fixed, definition->Inputs.get(), TrackUse);
    return found;
}
