/*
 * Builds the cells of the tag and actual-value tables one output at a time, and chooses the
 * columns a family shows. A TagRowIndex is built once per refresh and answers MakeTagRows' log and
 * alarm lookups for every output. MakeTagRows fills the tag row from the output and its sensor or
 * calculation, then the actual row from the output's read state.
 */
#include "app/logic/rows/TagRows.h"

#include <optional>

#include "app/logic/rows/SystemParameterLists.h"
#include "app/logic/rows/TagCells.h"
#include "model/FamilyTraits.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculation.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInputs.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Shown where a cell has no value: the range and initial-value cells without an analog input, and
// the alarm rate of averaging calculations.
constexpr std::string_view kNoRange = "---";

std::string Number(float value) { return FormatValue(value); }

// Check bits left unset stay false, so a calculation's fast, boundary and digital ticks are never
// set. The actual row gets only the four limits, as copies of the tag row's texts, so both tables
// show the same formatting.
void FillAlarmCells(TagRow& row, ActualValueRow& actual, const TZelAlarm& alarm, bool sensor) {
    const int modes = alarm.AlarmModes;
    const auto tick = [&](int column, bool set) { row.Checked[column] = set; };
    tick(tagListAlarmLowLow, (modes & kAlarmLowLow) != 0);
    tick(tagListAlarmLow, (modes & kAlarmLow) != 0);
    tick(tagListAlarmHigh, (modes & kAlarmHigh) != 0);
    tick(tagListAlarmHighHigh, (modes & kAlarmHighHigh) != 0);
    tick(tagListAlarmSMS, (modes & kAlarmSms) != 0);
    // Calculations log alarm events only as plain records and know no fast, boundary or
    // digital alarms.
    tick(tagListAlarmLog,
         (modes & (sensor ? kAlarmEventLog | kAlarmEventLogQ : kAlarmEventLog)) != 0);
    if (sensor) {
        tick(tagListAlarmFast, (modes & kAlarmFast) != 0);
        tick(tagListAlarmBoundary, (modes & kAlarmBoundary) != 0);
        tick(tagListAlarmDigital, (modes & kAlarmDigital) != 0);
    }
    row.Text[tagListLowLowLimit] = Number(alarm.LowLowLimit);
    row.Text[tagListLowLimit] = Number(alarm.LowLimit);
    row.Text[tagListHighLimit] = Number(alarm.HighLimit);
    row.Text[tagListHighHighLimit] = Number(alarm.HighHighLimit);
    row.Text[tagListHysteresis] = Number(alarm.Hysteresis);
    row.Text[tagListAlarmDelay] = std::to_string(alarm.AlarmDelay);
    actual.Text[actualValueListLowLowLimit] = row.Text[tagListLowLowLimit];
    actual.Text[actualValueListLowLimit] = row.Text[tagListLowLimit];
    actual.Text[actualValueListHighLimit] = row.Text[tagListHighLimit];
    actual.Text[actualValueListHighHighLimit] = row.Text[tagListHighHighLimit];
}

// The analog input of the sensor that measures the output, if any.
const TZelSensorInput* AnalogInputOf(const TZelSensor& sensor, const TZelInternalOutput& output) {
    // Without an inputs list or a matching analog input, the range cells show dashes.
    if (!sensor.Inputs) return nullptr;
    const auto* input = static_cast<const TZelSensorInput*>(
        TZelXmlNode::FindById(sensor.Inputs->Child.get(), output.Id));
    return input != nullptr && input->IsAnalog() ? input : nullptr;
}

void FillRangeCells(TagRow& row, const TZelSensorInput* input) {
    // When there is no analog input, the auto-calibration tick is left as it was, which is
    // unchecked in a new row.
    if (input == nullptr) {
        row.Text[tagListMinRange] = row.Text[tagListMaxRange] = kNoRange;
        row.Text[tagListInitialValue] = kNoRange;
        return;
    }
    row.Text[tagListMinRange] = Number(input->MinRange);
    row.Text[tagListMaxRange] = Number(input->MaxRange);
    row.Checked[tagListAutoCalibration] = input->AutoCalibration;
    row.Text[tagListInitialValue] = Number(input->InitialValue);
}

}  // namespace

// Only the first "log" actuator with at least one input is read; the break stops there, so inputs
// of later log actuators are not counted. References are stored trimmed.
TagRowIndex::TagRowIndex(const TZelConfigXml& document) : document_(document) {
    if (document.Actuators)
        for (const TZelActuator& actuator : document.Actuators->Items()) {
            if (actuator.Type != "log" || !actuator.Inputs || actuator.Inputs->First() == nullptr)
                continue;
            for (const TZelInternalInput& input : actuator.Inputs->Items())
                logged_.insert(Trim(input.Input));
            break;
        }
    // try_emplace keeps the first alarm for a reference, so a later alarm on the same first input
    // is never returned. Alarms whose inputs list is empty are skipped.
    if (document.Alarms)
        for (const TZelAlarm& alarm : document.Alarms->Items())
            if (alarm.Inputs && alarm.Inputs->First() != nullptr)
                alarms_.try_emplace(Trim(alarm.Inputs->First()->Input), &alarm);
}

bool TagRowIndex::Logged(std::string_view reference) const {
    return logged_.contains(reference);
}

const TZelAlarm* TagRowIndex::AlarmOn(std::string_view reference) const {
    const auto found = alarms_.find(reference);
    return found != alarms_.end() ? found->second : nullptr;
}

// These eleven columns are the ones whose state MakeTagRows and its helpers write to Checked
// rather than Text.
bool IsCheckColumn(int column) {
    switch (column) {
        case tagListLog:
        case tagListAlarmLowLow:
        case tagListAlarmLow:
        case tagListAlarmHigh:
        case tagListAlarmHighHigh:
        case tagListAlarmSMS:
        case tagListAlarmFast:
        case tagListAlarmLog:
        case tagListAlarmBoundary:
        case tagListAlarmDigital:
        case tagListAutoCalibration:
            return true;
        default:
            return false;
    }
}

// Applies the traits in order to columns that start all shown under default captions. Since hide
// writes its flag both ways, a later call can show what an earlier one hid: module-power alarms
// with the option set bring back the low and high ticks of an outer-limits-only model. The SMS
// column is decided last and overrides everything before it.
TagColumnSetup TagColumnsFor(const TZelConfigXml& document, bool loggingAvailable, bool smsColumn) {
    TagColumnSetup setup;
    auto& hidden = setup.TagHidden;
    const auto hide = [&](std::initializer_list<int> columns, bool doHide = true) {
        for (const int column : columns) hidden[column] = doHide;
    };
    const FamilyTraits& family = TraitsOfFamily(document.DeviceFamily);
    // Fixed logging hides the log tick and the actual log id but leaves the alarm-log column as it
    // is; otherwise both log columns follow loggingAvailable.
    if (family.FixedLogging) {
        hide({tagListLog});
        setup.ActualHidden[actualValueListLogID] = true;
    } else {
        hide({tagListLog, tagListAlarmLog}, !loggingAvailable);
    }
    // Level alarms drop the delay column and rename the four alarm ticks away from the pulse
    // captions; other families hide the fast, digital and boundary ticks.
    if (family.LevelAlarms) {
        hide({tagListAlarmDelay});
        setup.TagCaptionKeys[tagListAlarmLowLow] = "ALARM_LOW_LOW";
        setup.TagCaptionKeys[tagListAlarmLow] = "ALARM_LOW";
        setup.TagCaptionKeys[tagListAlarmHigh] = "ALARM_HIGH";
        setup.TagCaptionKeys[tagListAlarmHighHigh] = "ALARM_HIGH_HIGH";
    } else {
        hide({tagListAlarmFast, tagListAlarmDigital, tagListAlarmBoundary});
    }
    hide({tagListAlarmRate}, family.RatesInSeconds);
    hide({tagListAutoCalibration, tagListInitialValue}, family.WithoutAutoCalibration);
    hide({tagListLowBoundary, tagListHighBoundary}, !family.OutputBoundaries);
    if (ModelOffers(document.DeviceType, &ModelTraits::OuterLimitsOnly)) {
        hide({tagListLowLimit, tagListHighLimit, tagListAlarmLow, tagListAlarmHigh,
              tagListHysteresis});
        setup.ActualHidden[actualValueListLowLimit] = true;
        setup.ActualHidden[actualValueListHighLimit] = true;
    }
    // Hiding the output id also hides the log id of the actual-value table.
    if (family.OutputIdHidden) {
        hide({tagListOutputID});
        setup.ActualHidden[actualValueListLogID] = true;
    }
    if (family.AlarmDelayInSamples) setup.TagCaptionKeys[tagListAlarmDelay] = "ALARM_SAMPLES";
    if (family.ModulePowerAlarms) {
        hide({tagListAlarmLowLow, tagListAlarmHighHigh});
        setup.TagCaptionKeys[tagListAlarmLow] = "ALARM_OUTPUT_LOW";
        setup.TagCaptionKeys[tagListAlarmHigh] = "ALARM_OUTPUT_HIGH";
        // The module's power switch serves as the alarm output only when the device is told so.
        const std::optional<std::string> power = GroupMemberValue(
            document.Parameters.get(), "SYSCFG", "USE_MODULE_POWER_AS_ALARM_OUTPUT");
        // The ticks are shown only when the member exists and reads nonzero: "1" shows them, while
        // a missing member or "0" hides them.
        hide({tagListAlarmLow, tagListAlarmHigh}, !power || ReadInt(*power) == 0);
    }
    hidden[tagListAlarmSMS] = !smsColumn;
    return setup;
}

// With both owners null, the rate, boundary and range cells stay empty. With no indexed alarm, the
// alarm ticks stay unset and every limit cell stays empty in both rows.
TagRowPair MakeTagRows(const TagRowIndex& index, const TParameterListEntry& entry,
                       const TZelInternalOutput& output, const TZelSensor* sensor,
                       const TZelCalculation* calculation) {
    const TZelConfigXml& document = index.Document();
    TagRowPair rows;
    TagRow& row = rows.Tag;
    ActualValueRow& actual = rows.Actual;
    row.Entry = actual.Entry = entry;
    row.Text[tagListParameter] = entry.Label;
    row.Text[tagListTagName] = output.Name;
    row.Text[tagListCode] = output.Code;
    row.Text[tagListUnit] = output.Unit;
    row.Text[tagListOutputID] = output.OutputId;
    row.Text[tagListDecimals] = std::to_string(output.Decimals);

    const std::string reference = entry.Reference();
    row.Checked[tagListLog] = index.Logged(reference);
    if (sensor != nullptr) {
        // Sensor intervals pass true, so an interval of 0 reads as the NONE text.
        row.Text[tagListNormalRate] = RateText(sensor->NormalInterval, true);
        row.Text[tagListAlarmRate] = RateText(sensor->AlarmInterval, true);
        row.Text[tagListLowBoundary] = Number(output.LowBoundary);
        row.Text[tagListHighBoundary] = Number(output.HighBoundary);
        FillRangeCells(row, AnalogInputOf(*sensor, output));
    } else if (calculation != nullptr) {
        // Averaging types have one calculation interval and no alarm rate; every other type shows
        // its normal and alarm intervals.
        if (calculation->Type == "average" || calculation->Type == "middle") {
            row.Text[tagListNormalRate] = RateText(calculation->CalculationInterval, false);
            row.Text[tagListAlarmRate] = kNoRange;
        } else {
            row.Text[tagListNormalRate] = RateText(calculation->NormalInterval, false);
            row.Text[tagListAlarmRate] = RateText(calculation->AlarmInterval, false);
        }
        // Calculations have no analog input, so their range and initial-value cells show dashes.
        FillRangeCells(row, nullptr);
    }
    if (const TZelAlarm* alarm = index.AlarmOn(reference))
        FillAlarmCells(row, actual, *alarm, sensor != nullptr);

    actual.Text[actualValueListParameter] = entry.Label;
    actual.Text[actualValueListTagName] = output.Name;
    actual.Text[actualValueListCode] = output.Code;
    actual.Text[actualValueListUnit] = output.Unit;
    using State = TZelInternalOutput::ReadState;
    // A value no answer gave is shown as not read, never as a 0.
    if (output.ValueState == State::NotRead) {
        // The early return leaves the log id and value cells empty.
        actual.Text[actualValueListStatus] = Text("STS_NOT_READ");
        return rows;
    }
    actual.Text[actualValueListLogID] = std::to_string(output.LogId);
    const std::string status = FormatValueStatus(output.Status, document.DeviceFamily);
    // Any state other than Current passes the status text as the argument of STS_NOT_CURRENT.
    actual.Text[actualValueListStatus] = output.ValueState == State::Current
                                             ? status
                                             : FormatText(Text("STS_NOT_CURRENT"), {status});
    actual.Text[actualValueListValue] = ActualValueText(output.Value, output.Decimals);
    return rows;
}

}  // namespace zel
