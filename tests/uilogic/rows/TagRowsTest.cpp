/*
 * Tests the tag and actual-value rows that BuildTagLists produces for the PumpStation fixture's
 * document. Each test edits the document first (alarms, data outputs, sensor settings or the
 * decimal separator) and then calls Build() again. Cells are read by column index in each row's
 * Text and Checked members. TagColumns separately checks which columns each device type hides and
 * which caption keys it uses; it works on a bare document and does not use the fixture.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/logic/rows/ParameterLists.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "tests/uilogic/PumpStation.h"

namespace {

using zel::TagRow;

class TagRows : public zel::test::PumpStation {
protected:
    // RatesBoundariesAndRanges switches the decimal separator, and this puts '.' back for the
    // tests that follow.
    void TearDown() override { zel::SetDecimalSeparator('.'); }

    // Each call builds from the document as it stands, so changes made earlier in a test show up
    // in the rows.
    zel::TagListsBuild Build() {
        return zel::BuildTagLists(document_, mask_, catalogue_.get(), {true, true});
    }

    // The tag row of a reference; fails the test when there is none.
    static const TagRow& RowOf(const zel::TagListsBuild& build, const std::string& reference) {
        for (const TagRow& row : build.Tags)
            if (row.Entry.Reference() == reference) return row;
        ADD_FAILURE() << "no row " << reference;
        return build.Tags.front();
    }

    // Ids are numbered from 1 in the order the references are given, so the first reference is the
    // alarm's or output's first input.
    static std::unique_ptr<TZelInternalInputs> Inputs(std::initializer_list<const char*> refs) {
        auto inputs = std::make_unique<TZelInternalInputs>();
        int id = 0;
        for (const char* reference : refs) {
            auto input = std::make_unique<TZelInternalInput>();
            input->Id = std::to_string(++id);
            input->Input = reference;
            inputs->Add(std::move(input));
        }
        return inputs;
    }

    // The alarm goes after any alarms already in the document. The returned reference points at
    // the stored alarm.
    TZelAlarm& AddAlarm(std::initializer_list<const char*> refs, int modes, float lowLow) {
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->AlarmModes = modes;
        alarm->LowLowLimit = lowLow;
        alarm->Inputs = Inputs(refs);
        return *document_.Alarms->Add(std::move(alarm));
    }

    // An empty list leaves Inputs unset, which gives the output-without-inputs case in the
    // log-column test.
    void AddDataOutput(const char* type, std::initializer_list<const char*> refs) {
        auto output = std::make_unique<TZelActuator>();
        output->Type = type;
        if (refs.size() != 0) output->Inputs = Inputs(refs);
        document_.Actuators->Add(std::move(output));
    }
};

TEST_F(TagRows, TheFirstAlarmOnTheFirstInputFillsTheRow) {
    // Alarm 1 of the file watches sensor.1.1 (modes 3); a second one on it comes later, and
    // one names sensor.3.1 only as its second input.
    AddAlarm({"sensor.1.1"}, 0x10, -99);
    AddAlarm({"sensor.2.2", "sensor.3.1"}, 0x10, -77);
    const zel::TagListsBuild build = Build();

    // The later alarm's -99 does not show, because the earlier alarm on the same input fills every
    // cell of the row.
    const TagRow& level = RowOf(build, "sensor.1.1");
    EXPECT_EQ(level.Text[zel::tagListLowLowLimit], "-10");
    EXPECT_EQ(level.Text[zel::tagListHighLimit], "80");
    EXPECT_EQ(level.Text[zel::tagListHysteresis], "0.5");
    EXPECT_EQ(level.Text[zel::tagListAlarmDelay], "5");
    EXPECT_TRUE(level.Checked[zel::tagListAlarmSMS]);
    EXPECT_TRUE(level.Checked[zel::tagListAlarmLog]);
    EXPECT_FALSE(level.Checked[zel::tagListAlarmLowLow]);

    // Only an alarm's first input counts, so sensor.3.1 gets no alarm cells and no ticks.
    const TagRow& count = RowOf(build, "sensor.3.1");
    EXPECT_EQ(count.Text[zel::tagListLowLowLimit], "");
    EXPECT_EQ(count.Text[zel::tagListAlarmDelay], "");
    EXPECT_FALSE(count.Checked[zel::tagListAlarmLowLow]);
    const TagRow& status = RowOf(build, "sensor.2.2");
    // sensor.2.2 is the first input of the added alarm, so it shows that alarm's -77, and mode
    // 0x10 ticks its low-low column.
    EXPECT_EQ(status.Text[zel::tagListLowLowLimit], "-77");
    EXPECT_TRUE(status.Checked[zel::tagListAlarmLowLow]);

    // The actual-value row carries the matched alarm's four limits, or nothing.
    for (const zel::ActualValueRow& row : build.ActualValues) {
        if (row.Entry.Reference() == "sensor.1.1") {
            EXPECT_EQ(row.Text[zel::actualValueListHighHighLimit], "100");
        }
        if (row.Entry.Reference() == "sensor.3.1") {
            EXPECT_EQ(row.Text[zel::actualValueListHighHighLimit], "");
        }
    }
}

// Each mode bit ticks exactly one column on a sensor row. Calculation rows ignore bits 0x200,
// 0x100, 0x04 and 0x80, so with those bits a calculation row has no ticks at all.
TEST_F(TagRows, AlarmBitsOfSensorAndCalculationRows) {
    struct Case {
        int modes;
        int column;
        bool sensor;       // ticked on a sensor row
        bool calculation;  // ticked on a calculation row
    };
    const Case cases[] = {
        {0x10, zel::tagListAlarmLowLow, true, true},
        {0x40, zel::tagListAlarmLow, true, true},
        {0x08, zel::tagListAlarmHigh, true, true},
        {0x20, zel::tagListAlarmHighHigh, true, true},
        {0x02, zel::tagListAlarmSMS, true, true},
        {0x01, zel::tagListAlarmLog, true, true},
        {0x200, zel::tagListAlarmLog, true, false},
        {0x100, zel::tagListAlarmFast, true, false},
        {0x04, zel::tagListAlarmBoundary, true, false},
        {0x80, zel::tagListAlarmDigital, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modes 0x" << std::hex << c.modes);
        // A fresh alarm list for each case keeps the fixture's own alarms from adding ticks to the
        // counts.
        document_.Alarms = std::make_unique<TZelAlarms>();
        AddAlarm({"sensor.2.1"}, c.modes, 0);
        AddAlarm({"calculation.2.1"}, c.modes, 0);
        const zel::TagListsBuild build = Build();
        const TagRow& sensor = RowOf(build, "sensor.2.1");
        const TagRow& calculation = RowOf(build, "calculation.2.1");
        EXPECT_EQ(sensor.Checked.count(), 1U);
        EXPECT_EQ(sensor.Checked[c.column], c.sensor);
        EXPECT_EQ(calculation.Checked[c.column], c.calculation);
        EXPECT_EQ(calculation.Checked.count(), c.calculation ? 1U : 0U);
    }
}

// Only the first log output that has inputs ticks the Log column. A log output with no inputs is
// skipped, and a digital output does not count. References are matched ignoring case and
// surrounding spaces, so "SENSOR.3.1" and " sensor.1.1 " both match.
TEST_F(TagRows, TheFirstLogOutputWithInputsTicksTheLogColumn) {
    AddDataOutput("log", {});
    AddDataOutput("digital", {"sensor.1.2"});
    AddDataOutput("log", {"sensor.2.1", "SENSOR.3.1", " sensor.1.1 "});
    AddDataOutput("log", {"sensor.2.2"});
    const zel::TagListsBuild build = Build();
    EXPECT_TRUE(RowOf(build, "sensor.2.1").Checked[zel::tagListLog]);
    EXPECT_TRUE(RowOf(build, "sensor.3.1").Checked[zel::tagListLog]);
    EXPECT_TRUE(RowOf(build, "sensor.1.1").Checked[zel::tagListLog]);   // read trimmed
    EXPECT_FALSE(RowOf(build, "sensor.2.2").Checked[zel::tagListLog]);  // a later log output
    EXPECT_FALSE(RowOf(build, "sensor.1.2").Checked[zel::tagListLog]);
}

TEST_F(TagRows, RatesBoundariesAndRanges) {
    // The fixture's third sensor is turned into a DI counter with no normal interval, so the
    // sensor.3.1 row shows no range and NONE as its rate. This is set before the loop, so both
    // separator passes see it.
    auto& counter = static_cast<TZelSensor&>(*document_.Sensors->First()->Next->Next);
    counter.Inputs->First()->TerminalType = "DI";
    counter.NormalInterval = 0;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        zel::SetDecimalSeparator(separator);
        const zel::TagListsBuild build = Build();
        const std::string p = std::string(1, separator);
        // An analog input gives the range of the output of its id; others "---".
        const TagRow& level = RowOf(build, "sensor.1.1");
        EXPECT_EQ(level.Text[zel::tagListMinRange], "4");
        EXPECT_EQ(level.Text[zel::tagListMaxRange], "20");
        EXPECT_EQ(level.Text[zel::tagListInitialValue], "0");
        // Boundaries are written with the current separator, so the same value reads "10.5" or
        // "10,5".
        EXPECT_EQ(level.Text[zel::tagListHighBoundary], "10" + p + "5");
        EXPECT_EQ(level.Text[zel::tagListNormalRate], "0:01");
        EXPECT_EQ(level.Text[zel::tagListAlarmRate], "0:00:10");
        EXPECT_EQ(level.Text[zel::tagListDecimals], "2");
        const TagRow& temperature = RowOf(build, "sensor.1.2");
        EXPECT_EQ(temperature.Text[zel::tagListMinRange], "---");
        EXPECT_EQ(temperature.Text[zel::tagListInitialValue], "---");
        const TagRow& count = RowOf(build, "sensor.3.1");
        EXPECT_EQ(count.Text[zel::tagListMaxRange], "---");
        EXPECT_EQ(count.Text[zel::tagListNormalRate], zel::Text("NONE"));
        // The averaging calculation runs at its calculation interval; no boundaries or
        // ranges for calculations.
        const TagRow& average = RowOf(build, "calculation.1.1");
        // A calculation's normal rate comes from its calculation interval, and "0:10" is ten
        // minutes in h:mm form.
        EXPECT_EQ(average.Text[zel::tagListNormalRate], "0:10");
        EXPECT_EQ(average.Text[zel::tagListAlarmRate], "---");
        EXPECT_EQ(average.Text[zel::tagListHighBoundary], "");
        EXPECT_EQ(average.Text[zel::tagListMinRange], "---");
        const TagRow& sum = RowOf(build, "calculation.2.1");
        EXPECT_EQ(sum.Text[zel::tagListAlarmRate], "0:00:10");
    }
}

TEST_F(TagRows, ActualValueCellsFollowTheOutput) {
    using State = TZelInternalOutput::ReadState;
    // This is the first output of the first sensor, which is the Level row in metres. With status
    // 0x20 it shows the above-boundary text.
    auto& level = static_cast<TZelInternalOutput&>(*document_.Sensors->First()->Outputs->First());
    level.Value = 3.14159F;
    level.Status = 0x20;
    level.LogId = 77;
    struct Case {
        State state;
        const char* value;
        std::string status;
        const char* logId;
    };
    // A value no answer gave is not read: no 0, no status of its own; one an earlier answer
    // gave, and the last did not, is kept and marked not current.
    const Case cases[] = {
        {State::Current, "3.14", zel::Text("STS_ABOVE_BOUNDARY"), "77"},
        {State::NotRead, "", zel::Text("STS_NOT_READ"), ""},
        {State::NotCurrent, "3.14",
         zel::FormatText(zel::Text("STS_NOT_CURRENT"), {zel::Text("STS_ABOVE_BOUNDARY")}), "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        level.ValueState = c.state;
        const zel::TagListsBuild build = Build();
        // The actual-value rows start with the same entry as the tag rows, as the check on Entry
        // shows.
        const zel::ActualValueRow& row = build.ActualValues.front();
        EXPECT_EQ(row.Text[zel::actualValueListValue], c.value);
        EXPECT_EQ(row.Text[zel::actualValueListStatus], c.status);
        EXPECT_EQ(row.Text[zel::actualValueListLogID], c.logId);
        EXPECT_EQ(row.Text[zel::actualValueListTagName], "Level");
        EXPECT_EQ(row.Text[zel::actualValueListUnit], "m");
        EXPECT_EQ(row.Entry, build.Tags.front().Entry);
    }
}

// Columns and captions per device type.
class TagColumns : public testing::Test {
protected:
    zel::TagColumnSetup For(const char* type, bool logging = true, bool sms = true) {
        document_.SetDeviceType(type, 1, 0);
        return zel::TagColumnsFor(document_, logging, sms);
    }
    TZelConfigXml document_;
};

TEST_F(TagColumns, TheZel717HidesTheInnerLimitsThatTheZel8140Shows) {
    const std::initializer_list<int> inner = {zel::tagListLowLimit, zel::tagListHighLimit,
                                              zel::tagListAlarmLow, zel::tagListAlarmHigh,
                                              zel::tagListHysteresis};
    // Family 2 is the ZEL8140, per the comment below.
    const zel::TagColumnSetup zel717 = For("ZEL717");
    const zel::TagColumnSetup zel8140 = For("ZEL8140");
    for (const int column : inner) {
        EXPECT_TRUE(zel717.TagHidden[column]) << column;
        EXPECT_FALSE(zel8140.TagHidden[column]) << column;
    }
    EXPECT_TRUE(zel717.ActualHidden[zel::actualValueListLowLimit]);
    EXPECT_FALSE(zel8140.ActualHidden[zel::actualValueListHighLimit]);
    // Family 2 has no log, alarm rate, delay or calibration; it shows the boundaries and the
    // fast, boundary and digital alarms.
    for (const int column : {zel::tagListLog, zel::tagListAlarmRate, zel::tagListAlarmDelay,
                             zel::tagListAutoCalibration, zel::tagListInitialValue})
        EXPECT_TRUE(zel8140.TagHidden[column]) << column;
    for (const int column : {zel::tagListAlarmLog, zel::tagListAlarmFast, zel::tagListLowBoundary,
                             zel::tagListAlarmDigital, zel::tagListAlarmBoundary})
        EXPECT_FALSE(zel8140.TagHidden[column]) << column;
    EXPECT_TRUE(zel8140.ActualHidden[zel::actualValueListLogID]);
    EXPECT_EQ(zel8140.TagCaptionKeys[zel::tagListAlarmHighHigh], "ALARM_HIGH_HIGH");
}

TEST_F(TagColumns, TheZel70ShowsItsAlarmOutputsOnlyWhenTheModulePowerServesAsOne) {
    // The lambda builds a SYSCFG group that holds only the power flag, and leaves the flag out
    // when given null. Any value other than "1" keeps the low and high alarm columns hidden.
    const auto withPower = [&](const char* value) {
        document_.SetDeviceType("ZEL70", 1, 0);
        document_.Parameters = std::make_unique<TZelParameters>();
        auto system = std::make_unique<TZelParameter>("SYSCFG", "");
        system->Parameters = std::make_unique<TZelParameters>();
        if (value != nullptr)
            system->Parameters->Add(
                std::make_unique<TZelParameter>("USE_MODULE_POWER_AS_ALARM_OUTPUT", value));
        document_.Parameters->Add(std::move(system));
        // SMS is passed as off here, which is one reason the SMS column is hidden in the "on"
        // case.
        return zel::TagColumnsFor(document_, true, false);
    };
    for (const char* off : {"0", "x", static_cast<const char*>(nullptr)}) {
        const zel::TagColumnSetup setup = withPower(off);
        EXPECT_TRUE(setup.TagHidden[zel::tagListAlarmLow]);
        EXPECT_TRUE(setup.TagHidden[zel::tagListAlarmHigh]);
        EXPECT_EQ(setup.TagCaptionKeys[zel::tagListAlarmDelay], "ALARM_SAMPLES");
    }
    // With the flag set, the low and high alarm columns appear under output captions, while the
    // low-low, high-high, output id and SMS columns stay hidden.
    const zel::TagColumnSetup on = withPower("1");
    EXPECT_FALSE(on.TagHidden[zel::tagListAlarmLow]);
    EXPECT_FALSE(on.TagHidden[zel::tagListAlarmHigh]);
    EXPECT_EQ(on.TagCaptionKeys[zel::tagListAlarmLow], "ALARM_OUTPUT_LOW");
    EXPECT_EQ(on.TagCaptionKeys[zel::tagListAlarmHigh], "ALARM_OUTPUT_HIGH");
    for (const int column : {zel::tagListAlarmLowLow, zel::tagListAlarmHighHigh,
                             zel::tagListOutputID, zel::tagListAlarmSMS})
        EXPECT_TRUE(on.TagHidden[column]) << column;
    EXPECT_TRUE(on.ActualHidden[zel::actualValueListLogID]);
}

// On ZEL93II the two flags alone decide whether the Log, Log alarm and SMS columns appear. The
// low-low alarm is captioned ALARM_PULS_LOW_LOW, and the low boundary stays hidden either way.
TEST_F(TagColumns, LoggingAndTheSmsColumnOnOtherFamilies) {
    const zel::TagColumnSetup logging = For("ZEL93II", true, true);
    EXPECT_FALSE(logging.TagHidden[zel::tagListLog]);
    EXPECT_FALSE(logging.TagHidden[zel::tagListAlarmLog]);
    EXPECT_FALSE(logging.TagHidden[zel::tagListAlarmSMS]);
    EXPECT_FALSE(logging.TagHidden[zel::tagListAlarmLowLow]);
    EXPECT_EQ(logging.TagCaptionKeys[zel::tagListAlarmLowLow], "ALARM_PULS_LOW_LOW");
    EXPECT_EQ(logging.TagCaptionKeys[zel::tagListAlarmDelay], "ALARM_DELAY");
    EXPECT_TRUE(logging.TagHidden[zel::tagListLowBoundary]);
    const zel::TagColumnSetup none = For("ZEL93II", false, false);
    EXPECT_TRUE(none.TagHidden[zel::tagListLog]);
    EXPECT_TRUE(none.TagHidden[zel::tagListAlarmLog]);
    EXPECT_TRUE(none.TagHidden[zel::tagListAlarmSMS]);
}

}  // namespace
