// Actuators (data outputs): building one from its driver, and the check that keeps its rates
// whole multiples of the rates it depends on.

#include <optional>
#include <string>

#include "model/ActuatorSchedule.h"
#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelIntervals.h"
#include "model/ZelParameters.h"
#include "model/ZelReferences.h"
#include "model/ZelSensor.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

using zel::NoScheduleRate;

bool HasItems(const TZelXmlContainer* list) { return list != nullptr && list->Child != nullptr; }

// A log input whose sensor logs on its own schedule (where the family allows it).
bool LogsIndependently(const TZelSensor& sensor) {
    if (!HasItems(sensor.Parameters.get())) return false;
    return zel::ReadInt(TZelParameters::GetValue(sensor.Parameters->Child.get(), "INDEPENDENTLOG"),
                        0) == 1;
}

// The rates of the sensor or calculation an input refers to.
struct SourceRates {
    double Normal = 0;
    double Alarm = 0;
    double Calculation = 0;              // averaging period; 0 for a sensor
    const TZelSensor* Sensor = nullptr;  // the source when it is a sensor
};

// No value when the input names no sensor or calculation of the working document.
std::optional<SourceRates> RatesOf(const TZelInternalInput& input) {
    const zel::InputReference reference = zel::SplitInputReference(input.Input);
    if (reference.Kind == "calculation") {
        if (const TZelCalculation* source = zel::FindReferencedCalculation(reference.ItemId))
            return SourceRates{source->NormalInterval, source->AlarmInterval,
                               source->CalculationInterval, nullptr};
    } else if (reference.Kind == "sensor") {
        if (const TZelSensor* source = zel::FindReferencedSensor(reference.ItemId))
            return SourceRates{source->NormalInterval, source->AlarmInterval, 0, source};
    }
    return std::nullopt;
}

// Tells a kept schedule (model/ActuatorSchedule.h) what a check changed of its actuator's type
// and rates: before the actuator reads the schedule, which counts the actuator itself, and when
// the check ends.
class ScheduleWatch {
public:
    explicit ScheduleWatch(const TZelActuator& actuator) : actuator_(actuator), before_(actuator) {}
    ~ScheduleWatch() { Settle(); }
    ScheduleWatch(const ScheduleWatch&) = delete;
    ScheduleWatch& operator=(const ScheduleWatch&) = delete;

    void Settle() {
        if (before_.Type == actuator_.Type && before_.Normal == actuator_.NormalInterval &&
            before_.Alarm == actuator_.AlarmInterval)
            return;
        zel::ScheduleFieldsChanged(actuator_, before_);
        before_ = zel::ScheduleFields(actuator_);
    }

private:
    const TZelActuator& actuator_;
    zel::ScheduleFields before_;
};

}  // namespace

void TZelActuator::SetDriver(const TZelActuatorDriver& definition) {
    Name = definition.Name;
    Driver = definition.Id;
    Type = definition.Type;
    NormalInterval = definition.NormalInterval;
    AlarmInterval = definition.AlarmInterval;
}

void TZelActuator::CreateFromDriver(const TZelActuatorDriver& definition) {
    SetDriver(definition);
    ListsFromDriver(definition);
}

TZelXmlNode* TZelActuator::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                    TZelXmlNode* Definitions, bool TrackUse) {
    ScheduleWatch watch(*this);
    auto* definition = FindDriver<TZelActuatorDriver>(Ok, Text, Fixed, Definitions, TrackUse);
    if (definition == nullptr) return nullptr;
    Type = definition->Type;

    const bool definesInputs = HasItems(definition->Inputs.get());
    TZelInternalInput* firstInput = Inputs ? Inputs->First() : nullptr;
    if (definesInputs && firstInput == nullptr)
        return zel::FailRule(Ok, Text, "NO_INPUT_DEFINED", definition);
    const int family = zel::WorkingDeviceFamily();

    if (definition->Type == "analog") {
        // The rates of the fastest source. Without any source the rate does not apply: 0, not
        // a placeholder that would reach the file and the device.
        double normal = NoScheduleRate;
        double alarm = NoScheduleRate;
        bool sourceFound = false;
        for (const TZelInternalInput& input : zel::Chain<TZelInternalInput>(firstInput)) {
            const std::optional<SourceRates> source = RatesOf(input);
            if (!source) continue;
            sourceFound = true;
            if (source->Normal < normal) normal = source->Normal;
            if (source->Alarm < alarm) alarm = source->Alarm;
        }
        NormalInterval = sourceFound ? static_cast<float>(normal) : 0.0F;
        AlarmInterval = sourceFound ? static_cast<float>(alarm) : 0.0F;
    } else {
        if (definition->NormalInterval == 0) {
            NormalInterval = 0;
            AlarmInterval = 0;
            return definition;
        }
        if (Fixed != nullptr) *Fixed = false;
        if (!(NormalInterval > 0)) return zel::FailRule(Ok, Text, "NO_NORMAL_INTERVAL", definition);
        if (definition->AlarmInterval == 0 &&
            !zel::FamilyOffers(family, &zel::FamilyTraits::AlarmRateMayBeNone))
            AlarmInterval = NormalInterval;
        else if (AlarmInterval > NormalInterval)
            return zel::FailRule(Ok, Text, "ALARM_INTERVAL_TO_GREAT", definition);

        // Every actuator runs on a multiple of the first log actuator's rates (or, without
        // one, of the smallest rates of all).
        watch.Settle();
        const zel::ScheduleBase base = zel::WorkingScheduleBase();
        if (base.Normal != NoScheduleRate && !zel::IsWholeMultiple(NormalInterval, base.Normal))
            return zel::FailRule(Ok, Text, "INVALID_SCHEDULED_NORMAL_INTERVAL", definition);
        if (base.Alarm != NoScheduleRate && !zel::IsWholeMultiple(AlarmInterval, base.Alarm))
            return zel::FailRule(Ok, Text, "INVALID_SCHEDULED_ALARM_INTERVAL", definition);
    }

    // The output rates against the rates of the sources.
    if (!definesInputs || !(definition->NormalInterval > 0)) return definition;
    for (const TZelInternalInput& input : zel::Chain<TZelInternalInput>(firstInput)) {
        const std::optional<SourceRates> source = RatesOf(input);
        if (!source) continue;
        if (source->Sensor != nullptr &&
            zel::FamilyOffers(family, &zel::FamilyTraits::IndependentLogging) &&
            definition->Type == "log" && LogsIndependently(*source->Sensor))
            continue;
        if (source->Normal > NormalInterval)
            return zel::FailRule(Ok, Text, "LOG_RATE_SMALLER_THAN_SAMPLE_RATE", definition);
        if (AlarmInterval > 0 && source->Alarm > AlarmInterval)
            return zel::FailRule(Ok, Text, "ALARM_LOG_RATE_SMALLER_THAN_ALARM_SAMPLE_RATE",
                                 definition);
        if (source->Sensor == nullptr) {
            if (source->Calculation > NormalInterval)
                return zel::FailRule(Ok, Text, "LOG_RATE_SMALLER_THAN_CALCULATION_RATE",
                                     definition);
            if (AlarmInterval > 0 && source->Calculation > AlarmInterval)
                return zel::FailRule(Ok, Text, "ALARM_LOG_RATE_SMALLER_THAN_CALCULATION_RATE",
                                     definition);
        }
        if (!zel::IsWholeMultiple(NormalInterval, source->Normal))
            return zel::FailRule(Ok, Text, "INVALID_NORMAL_INTERVAL", definition);
        if (!zel::IsWholeMultiple(AlarmInterval, source->Alarm))
            return zel::FailRule(Ok, Text, "INVALID_ALARM_INTERVAL", definition);
    }
    return definition;
}

TZelXmlNode* TZelActuator::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                        TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    auto* definition = dynamic_cast<TZelActuatorDriver*>(found);
    if (!Ok || definition == nullptr) return found;
    if (!Parameters && definition->Parameters && Fixed != nullptr) *Fixed = false;
    // The family's terminal-sharing driver drives several outputs over one terminal.
    const zel::FamilyTraits* family = zel::FamilyTraitsOf(zel::WorkingDeviceFamily());
    const bool sharesTerminals = family != nullptr && !family->SharedTerminalDriver.empty() &&
                                 Driver == family->SharedTerminalDriver;
    ValidateLists(Ok, Text, Fixed, definition->Parameters.get(), definition->Inputs.get(),
                  definition->Outputs.get(), TrackUse, TrackUse && !sharesTerminals);
    return found;
}
