// The alarm dialog's rules: which boxes and edits each family shows, the mode bits both ways,
// the limits of the ZEL-717, removal, the battery-voltage alarm, the check and SMS.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/logic/AlarmEditor.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelDeviceMask.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::AlarmConditions;
using zel::AlarmEditor;
using zel::test::DialogWorld;

// Listed in the editor's box order: Shown indexes this array by box number, so its order must
// match the Boxes array.
constexpr const char* kBoxNames[] = {"PulsLowLow", "PulsLow", "PulsHigh", "PulsHighHigh",
                                     "Log",        "Sms",     "Fast",     "LogQ",
                                     "Boundary",   "Digital"};
// In the editor's edit order, for the same reason as the box names.
constexpr const char* kEditNames[] = {"LowLow", "Low", "High", "HighHigh", "Delay", "Hysteresis"};

// The shown boxes and edits as "name=caption", "!" after a disabled one.
std::string Shown(const AlarmEditor& editor) {
    std::string text;
    const auto add = [&text](const char* name, const std::string& caption,
                             const zel::ControlState& state) {
        // Hidden controls are left out of the text, and a disabled one is marked by a trailing
        // "!".
        if (!state.Shown) return;
        if (!text.empty()) text += ' ';
        text += std::string(name) + "=" + caption + (state.Enabled ? "" : "!");
    };
    for (int box = 0; box < AlarmEditor::BoxCount; ++box)
        add(kBoxNames[box], editor.Boxes[box].CaptionKey, editor.Boxes[box].State);
    for (int edit = 0; edit < AlarmEditor::EditCount; ++edit)
        add(kEditNames[edit], editor.Edits[edit].CaptionKey, editor.Edits[edit].State);
    return text;
}

// ORs the Bit of every ticked box, giving the modes the editor would store.
std::int32_t Ticked(const AlarmEditor& editor) {
    std::int32_t bits = 0;
    for (const AlarmEditor::BoxView& box : editor.Boxes)
        if (box.Checked) bits |= box.Bit;
    return bits;
}

// Ids in document order. Duplicates are kept, as the battery-alarm test needs.
std::vector<std::string> AlarmIds(const TZelConfigXml& document) {
    std::vector<std::string> ids;
    if (document.Alarms)
        for (const TZelAlarm& alarm : document.Alarms->Items()) ids.push_back(alarm.Id);
    return ids;
}

// Counts actuators of type "alarm", the data outputs that SMS alarms create.
int AlarmDataOutputs(const TZelConfigXml& document) {
    int count = 0;
    if (document.Actuators)
        for (const TZelActuator& dataOutput : document.Actuators->Items())
            count += dataOutput.Type == "alarm" ? 1 : 0;
    return count;
}

// A tank (sensor 1, driver A, outputs "Level" and "Temp") on the test catalogue's ZEL717 mask,
// whose alarm driver "L" starts at -10 / 0 / 80 / 100, hysteresis 0.5, delay 5.
class AlarmEditorTest : public ::testing::Test {
protected:
    // The tank's first output is Level and the next one Temperature. Next points to a base type,
    // hence the cast.
    AlarmEditorTest() {
        tank = &world.AddTank();
        level = tank->Outputs->First();
        temperature = static_cast<TZelInternalOutput*>(level->Next.get());
    }

    void UseDevice(const char* type, int major, int minor) {
        world.document.SetDeviceType(type, major, minor);
    }

    // Creates the document's alarm list on first use. The limits follow the driver "L" defaults
    // from the class comment, and LowLimit is left at its own default.
    TZelAlarm& AddAlarm(const std::string& id, const std::string& reference, std::int32_t modes) {
        if (!world.document.Alarms) world.document.Alarms = std::make_unique<TZelAlarms>();
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->Id = id;
        alarm->Driver = "L";
        alarm->LowLowLimit = -10;
        alarm->HighLimit = 80;
        alarm->HighHighLimit = 100;
        alarm->Hysteresis = 0.5F;
        alarm->AlarmModes = modes;
        // The alarm's input "1" refers to the given tag, such as "sensor.1.1" for the tank's
        // Level.
        DialogWorld::AddInput(*alarm, "1", reference);
        // Returns the alarm as stored in the document, so a test can change its modes later.
        return *world.document.Alarms->Add(std::move(alarm));
    }

    // Adds an actuator driver of type "alarm" to the mask. Only with it does ticking SMS create a
    // data output.
    void AddAlarmDataOutputDriver() {
        auto driver = std::make_unique<TZelActuatorDriver>();
        driver->Id = "AL";
        driver->Name = "SMS alarms";
        driver->Type = "alarm";
        world.mask->ActuatorDrivers->Add(std::move(driver));
    }

    DialogWorld world;
    TZelSensor* tank = nullptr;
    TZelInternalOutput* level = nullptr;
    TZelInternalOutput* temperature = nullptr;
};

TEST_F(AlarmEditorTest, WhatEachFamilyShows) {
    struct Case {
        const char* type;
        int major;
        // A null value leaves the document without any parameters; "0" and "1" set the SYSCFG
        // flag.
        const char* modulePower;  // "SYSCFG" / "USE_MODULE_POWER_AS_ALARM_OUTPUT", or none
        bool logging;
        bool sms;
        const char* shown;
    };
    const Case cases[] = {
        {"ZEL93II", 3, nullptr, true, true,
         "PulsLowLow=ALARM_PULS_LOW_LOW PulsLow=ALARM_PULS_LOW PulsHigh=ALARM_PULS_HIGH "
         "PulsHighHigh=ALARM_PULS_HIGH_HIGH Log=ALARM_EVENT_LOGGING Sms=SMS_ALARM "
         "LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT High=HIGH_LIMIT HighHigh=HIGH_HIGH_LIMIT "
         "Delay=ALARM_DELAY Hysteresis=HYSTERESIS"},
        {"ZEL93II", 3, nullptr, false, false,
         "PulsLowLow=ALARM_PULS_LOW_LOW PulsLow=ALARM_PULS_LOW PulsHigh=ALARM_PULS_HIGH "
         "PulsHighHigh=ALARM_PULS_HIGH_HIGH Log=ALARM_EVENT_LOGGING! Sms=SMS_ALARM! "
         "LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT High=HIGH_LIMIT HighHigh=HIGH_HIGH_LIMIT "
         "Delay=ALARM_DELAY Hysteresis=HYSTERESIS"},
        // The ZEL-717: outer limits only; logging whatever the configuration says.
        {"ZEL717", 1, nullptr, false, false,
         "PulsLowLow=ALARM_LOW_LOW PulsLow=ALARM_LOW! PulsHigh=ALARM_HIGH! "
         "PulsHighHigh=ALARM_HIGH_HIGH Log=ALARM_EVENT_P_LOGGING Sms=SMS_ALARM! "
         "Fast=FAST_ALARM LogQ=ALARM_EVENT_Q_LOGGING Boundary=BOUNDARY_ALARM "
         "Digital=DIGITAL_ALARM! LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT! High=HIGH_LIMIT! "
         "HighHigh=HIGH_HIGH_LIMIT Hysteresis=HYSTERESIS!"},
        {"ZEL8140", 2, nullptr, true, true,
         "PulsLowLow=ALARM_LOW_LOW PulsLow=ALARM_LOW PulsHigh=ALARM_HIGH "
         "PulsHighHigh=ALARM_HIGH_HIGH Log=ALARM_EVENT_P_LOGGING Sms=SMS_ALARM "
         "Fast=FAST_ALARM LogQ=ALARM_EVENT_Q_LOGGING Boundary=BOUNDARY_ALARM "
         "Digital=DIGITAL_ALARM! LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT High=HIGH_LIMIT "
         "HighHigh=HIGH_HIGH_LIMIT Hysteresis=HYSTERESIS"},
        {"ZEL70", 2, nullptr, true, true,
         "Log=ALARM_EVENT_LOGGING Sms=SMS_ALARM LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT "
         "High=HIGH_LIMIT HighHigh=HIGH_HIGH_LIMIT Delay=ALARM_DELAY_SAMPLES "
         "Hysteresis=HYSTERESIS"},
        {"ZEL70", 2, "0", true, true,
         "Log=ALARM_EVENT_LOGGING Sms=SMS_ALARM LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT "
         "High=HIGH_LIMIT HighHigh=HIGH_HIGH_LIMIT Delay=ALARM_DELAY_SAMPLES "
         "Hysteresis=HYSTERESIS"},
        {"ZEL70", 2, "1", true, true,
         "PulsLow=ALARM_OUTPUT_LOW PulsHigh=ALARM_OUTPUT_HIGH Log=ALARM_EVENT_LOGGING "
         "Sms=SMS_ALARM LowLow=LOW_LOW_LIMIT Low=LOW_LIMIT High=HIGH_LIMIT "
         "HighHigh=HIGH_HIGH_LIMIT Delay=ALARM_DELAY_SAMPLES Hysteresis=HYSTERESIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.modulePower ? c.modulePower : "") +
                     (c.logging ? " logging" : "") + (c.sms ? " sms" : ""));
        DialogWorld fresh;
        TZelSensor& sensor = fresh.AddSensor("1", "A", "Tank");
        TZelInternalOutput& output = DialogWorld::AddOutput(sensor, "1", "Level");
        fresh.document.SetDeviceType(c.type, c.major, 0);
        // The flag only matters for the ZEL70 cases: with "1" it shows the two alarm-output boxes.
        if (c.modulePower != nullptr) {
            fresh.document.Parameters = std::make_unique<TZelParameters>();
            auto group = std::make_unique<TZelParameter>("SYSCFG", "");
            DialogWorld::AddParameter(*group, "USE_MODULE_POWER_AS_ALARM_OUTPUT", c.modulePower);
            fresh.document.Parameters->Add(std::move(group));
        }
        // true marks the owner as a sensor. Passing false with a calculation gives references of
        // the form "calculation.N.M".
        AlarmEditor editor(fresh.Context(), sensor, true, output,
                           AlarmConditions{c.logging, c.sms});
        EXPECT_EQ(Shown(editor), c.shown);
    }
}

TEST_F(AlarmEditorTest, ABoxLoadsAndStoresItsBit) {
    // Family 2 shows every box: each bit both ways, one at a time, with the high-high alarm
    // beside it so that the fast bit counts.
    UseDevice("ZEL8140", 2, 0);
    TZelAlarm& alarm = AddAlarm("1", "sensor.1.1", 0);
    // The bits 1 through 0x200 are ten bits, one per box.
    for (std::int32_t bit = 1; bit <= 0x200; bit <<= 1) {
        SCOPED_TRACE(bit);
        // 0x20 is the high-high alarm bit (ticking PulsHighHigh stores 0x20). Without an alarm
        // bit, a lone fast bit would remove the alarm.
        alarm.AlarmModes = bit | 0x20;
        AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{true, true});
        EXPECT_EQ(Ticked(editor), bit | 0x20);
        // All boxes are cleared first, so only the boxes for bit and 0x20 are ticked.
        for (AlarmEditor::BoxView& box : editor.Boxes) box.Checked = false;
        for (AlarmEditor::BoxView& box : editor.Boxes)
            if (box.Bit == bit || box.Bit == 0x20) box.Checked = true;
        const AcceptResult result = editor.Accept();
        ASSERT_TRUE(result.IsAccepted()) << result.Text;
        // What was ticked must come back exactly as the stored mode bits.
        EXPECT_EQ(alarm.AlarmModes, bit | 0x20);
    }
}

TEST_F(AlarmEditorTest, HiddenBoxesKeepTheirBitsAndUnloadedOnesStartUnticked) {
    struct Case {
        const char* type;
        int major;
        bool logging;
        bool sms;
        std::int32_t loaded;
        std::int32_t stored;
    };
    const Case cases[] = {
        // Family 1: the fourth row's bits pass through although its boxes are hidden.
        {"ZEL93II", 3, true, true, 0x3FF, 0x3FF},
        // Without logging or SMS their boxes are not loaded, so OK clears their bits.
        {"ZEL93II", 3, false, false, 0x3FF, 0x3FF & ~0x203},
        // Family 4 without the module power as alarm output: no pulse box, no pulse bit.
        {"ZEL70", 2, true, true, 0x3FF, 0x3FF & ~0x78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.logging ? " logging" : ""));
        UseDevice(c.type, c.major, 0);
        TZelAlarm& alarm = AddAlarm("1", "sensor.1.1", c.loaded);
        AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{c.logging, c.sms});
        EXPECT_EQ(Ticked(editor), c.stored);
        const AcceptResult result = editor.Accept();
        ASSERT_TRUE(result.IsAccepted()) << result.Text;
        EXPECT_EQ(alarm.AlarmModes, c.stored);
        // The alarms are dropped so the next case starts again from one alarm "1".
        world.document.Alarms.reset();
    }
}

TEST_F(AlarmEditorTest, TheZel717StoresItsOuterLimitsTwice) {
    // The fixture's document is the ZEL717. Opening the editor with no alarm for Level creates
    // alarm "1" from driver L.
    AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{});
    // A new alarm from the driver; the disabled edits stay empty.
    EXPECT_EQ(editor.Alarm().Id, "1");
    EXPECT_EQ(editor.Edits[AlarmEditor::LowLow].Text, "-10");
    EXPECT_EQ(editor.Edits[AlarmEditor::Low].Text, "");
    EXPECT_EQ(editor.Edits[AlarmEditor::HighHigh].Text, "100");
    EXPECT_EQ(editor.Edits[AlarmEditor::Hysteresis].Text, "");
    editor.Edits[AlarmEditor::LowLow].Text = "5";
    editor.Edits[AlarmEditor::HighHigh].Text = "50";
    editor.Boxes[AlarmEditor::PulsHighHigh].Checked = true;
    const AcceptResult result = editor.Accept();
    ASSERT_TRUE(result.IsAccepted()) << result.Text;
    const TZelAlarm& alarm = editor.Alarm();
    EXPECT_EQ(alarm.LowLowLimit, 5.0F);
    // The disabled inner limits are stored equal to the outer ones: low to low-low and high to
    // high-high.
    EXPECT_EQ(alarm.LowLimit, 5.0F);
    EXPECT_EQ(alarm.HighLimit, 50.0F);
    EXPECT_EQ(alarm.HighHighLimit, 50.0F);
    // Though its edit was disabled and empty, hysteresis is stored as 1 and the delay as 0.
    EXPECT_EQ(alarm.Hysteresis, 1.0F);
    EXPECT_EQ(alarm.AlarmDelay, 0);
    EXPECT_EQ(alarm.AlarmModes, 0x20);
    EXPECT_EQ(alarm.Inputs->First()->Input, "sensor.1.1");
}

TEST_F(AlarmEditorTest, OpensOnTheDocumentAndMaskItIsGiven) {
    // The globals name another configuration and no mask; the editor heeds only what it is
    // given.
    TZelConfigXml other;
    // The globals point at another document and no device type; the editor must use only its
    // context.
    ConfigXml = &other;
    CurrentDeviceType = nullptr;
    AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{});
    // Opening the editor alone already adds the new alarm to the given document.
    EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(AlarmIds(other).empty());
    EXPECT_EQ(editor.Edits[AlarmEditor::LowLow].Text, "-10");  // the given mask's alarm driver
    EXPECT_EQ(editor.Edits[AlarmEditor::HighHigh].Text, "100");
}

TEST_F(AlarmEditorTest, NoBitOrTheFastBitAloneRemovesTheAlarm) {
    UseDevice("ZEL8140", 2, 0);
    // An existing alarm "1" on the tank's second tag, so the editor's alarm for Level becomes "2".
    AddAlarm("1", "sensor.1.2", 0x1);
    // Each pass opens a new editor, which adds alarm "2" again after the previous pass removed it.
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{true, true});
        EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"1", "2"}));
        editor.Boxes[AlarmEditor::Fast].Checked = fast;
        const AcceptResult result = editor.Accept();
        EXPECT_TRUE(result.IsAccepted());
        // Accepting with no alarm bit, or with only the fast bit, removes the editor's alarm; the
        // other alarm stays.
        EXPECT_TRUE(editor.Removed());
        EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"1"}));
    }
}

TEST_F(AlarmEditorTest, TheBatteryAlarmIsNumberedZeroAndComesFirst) {
    TZelSensor& station = world.AddSensor("2", "A", "Station");
    // An input named V_BATT on an "AIN" terminal makes its output the battery voltage.
    TZelSensorInput& battery = DialogWorld::AddSensorInput(station, "1", "AIN", "AIN1");
    battery.Name = "V_BATT";
    TZelInternalOutput& voltage = DialogWorld::AddOutput(station, "1", "Battery");
    // A file's own alarm "0" on another value, and the tank's alarm.
    AddAlarm("0", "sensor.1.2", 0x20);
    AddAlarm("1", "sensor.1.1", 0x20);

    AlarmEditor editor(world.Context(), station, true, voltage, AlarmConditions{});
    // The battery alarm takes id "0" even though another alarm already has it, and goes to the
    // front of the list.
    EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(world.document.Alarms->First(), &editor.Alarm());
    // Nothing ticked: this very alarm goes, not the other one numbered "0".
    EXPECT_TRUE(editor.Accept().IsAccepted());
    EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(world.document.Alarms->First()->Inputs->First()->Input, "sensor.1.2");

    // Only the battery input of an analog terminal counts.
    battery.TerminalType = "AI";
    AlarmEditor other(world.Context(), station, true, voltage, AlarmConditions{});
    EXPECT_EQ(other.Alarm().Id, "2");
    EXPECT_EQ(AlarmIds(world.document), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(AlarmEditorTest, ADigitalInputOfFamily2EnablesTheDigitalAlarm) {
    struct Case {
        const char* type;
        int major;
        const char* terminalType;
        bool enabled;
    };
    // Only family 2 with a "DIN" terminal enables the digital box. "DI", or "DIN" on family 1,
    // leaves it disabled.
    const Case cases[] = {
        {"ZEL8140", 2, "DIN", true},
        {"ZEL8140", 2, "DI", false},
        {"ZEL93II", 3, "DIN", false},
    };
    TZelSensor& counter = world.AddSensor("2", "D", "Counter");
    TZelSensorInput& input = DialogWorld::AddSensorInput(counter, "1", "", "DI1");
    TZelInternalOutput& count = DialogWorld::AddOutput(counter, "1", "Count");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.terminalType);
        UseDevice(c.type, c.major, 0);
        input.TerminalType = c.terminalType;
        AlarmEditor editor(world.Context(), counter, true, count, AlarmConditions{});
        EXPECT_EQ(editor.Boxes[AlarmEditor::Digital].State.Enabled, c.enabled);
    }
    // A calculation's tag never has it.
    UseDevice("ZEL8140", 2, 0);
    TZelCalculation& sum = world.AddCalculation("1", "S", "Sum");
    TZelInternalOutput& total = DialogWorld::AddOutput(sum, "1", "Total");
    // false marks the owner as a calculation, so the reference names it and the digital box stays
    // disabled.
    AlarmEditor editor(world.Context(), sum, false, total, AlarmConditions{});
    EXPECT_FALSE(editor.Boxes[AlarmEditor::Digital].State.Enabled);
    EXPECT_EQ(editor.Reference(), "calculation.1.1");
}

TEST_F(AlarmEditorTest, TheCheckReportsTheFirstFault) {
    UseDevice("ZEL8140", 2, 0);
    struct Case {
        const char* lowLow;
        const char* low;
        const char* high;
        const char* highHigh;
        const char* hysteresis;
        const char* key;
    };
    // Each case fixes the earlier faults, so the key shows the order of the checks: hysteresis,
    // then low-low above low, high above high-high, low above high.
    const Case cases[] = {
        {"10", "5", "60", "50", "-1", "INVALID_ALARM_HYSTERESIS"},
        {"10", "5", "60", "50", "0", "INVALID_ALARM_HYSTERESIS"},  // and no delay
        {"10", "5", "60", "50", "1", "INVALID_LOW_LOW_ALARM"},
        {"0", "5", "60", "50", "1", "INVALID_HIGH_ALARM"},
        {"0", "70", "60", "80", "1", "INVALID_LOW_ALARM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{});
        // One alarm bit is ticked so the alarm is checked instead of removed.
        editor.Boxes[AlarmEditor::PulsLowLow].Checked = true;
        editor.Edits[AlarmEditor::LowLow].Text = c.lowLow;
        editor.Edits[AlarmEditor::Low].Text = c.low;
        editor.Edits[AlarmEditor::High].Text = c.high;
        editor.Edits[AlarmEditor::HighHigh].Text = c.highHigh;
        editor.Edits[AlarmEditor::Hysteresis].Text = c.hysteresis;
        const AcceptResult result = editor.Accept();
        EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
        EXPECT_NE(result.Text.find(c.key), std::string::npos) << result.Text;
        // The values stay written.
        EXPECT_EQ(editor.Alarm().AlarmModes, 0x10);
        EXPECT_FALSE(editor.Removed());
    }
    // Not a number is refused as typed, before anything is written (it never reads as 0).
    {
        AlarmEditor typed(world.Context(), *tank, true, *level, AlarmConditions{});
        const float before = typed.Alarm().HighHighLimit;
        // A value that is not a number fails before anything is written, so the alarm keeps its
        // limit and modes.
        typed.Edits[AlarmEditor::HighHigh].Text = "x";
        const AcceptResult result = typed.Accept();
        EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
        EXPECT_EQ(result.Text, "TYPED_NO_NUMBER_REFUSED");
        EXPECT_EQ(typed.Alarm().HighHighLimit, before);
        EXPECT_EQ(typed.Alarm().AlarmModes, 0x10);
    }
    // The delay comes before the hysteresis on the families that have one.
    UseDevice("ZEL93II", 3, 0);
    AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{});
    editor.Boxes[AlarmEditor::PulsLowLow].Checked = true;
    editor.Edits[AlarmEditor::Delay].Text = "-1";
    editor.Edits[AlarmEditor::Hysteresis].Text = "-1";
    // On a family with a delay edit, a bad delay is reported before a bad hysteresis.
    EXPECT_NE(editor.Accept().Text.find("INVALID_ALARM_DELAY"), std::string::npos);

    // Without an alarm driver only removal is possible.
    world.document.Alarms.reset();
    // With no alarms and no alarm drivers the editor cannot create an alarm, so ticking a box
    // gives an error with DOESNT_EXIST.
    world.mask->AlarmDrivers.reset();
    AlarmEditor orphan(world.Context(), *tank, true, *level, AlarmConditions{});
    orphan.Boxes[AlarmEditor::PulsLowLow].Checked = true;
    EXPECT_NE(orphan.Accept().Text.find("DOESNT_EXIST"), std::string::npos);
}

TEST_F(AlarmEditorTest, SmsMakesOneAlarmDataOutput) {
    UseDevice("ZEL8140", 2, 0);
    // Without a driver for it, SMS is stored but no data output is made.
    {
        AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{true, true});
        editor.Boxes[AlarmEditor::Sms].Checked = true;
        // Without an alarm actuator driver, the SMS bit (0x2) is still stored, but no data output
        // is made.
        ASSERT_TRUE(editor.Accept().IsAccepted());
        EXPECT_EQ(AlarmDataOutputs(world.document), 0);
        EXPECT_EQ(editor.Alarm().AlarmModes, 0x2);
    }
    AddAlarmDataOutputDriver();
    // SMS is ticked for three alarms, Level twice, yet only one alarm data output may exist.
    for (TZelInternalOutput* tag : {level, temperature, level}) {
        AlarmEditor editor(world.Context(), *tank, true, *tag, AlarmConditions{true, true});
        editor.Boxes[AlarmEditor::Sms].Checked = true;
        ASSERT_TRUE(editor.Accept().IsAccepted());
    }
    EXPECT_EQ(AlarmDataOutputs(world.document), 1);
    const TZelActuator& made = *world.document.Actuators->First();
    EXPECT_EQ(made.Driver, "AL");
    // The data output uses driver "AL" and takes id "1".
    EXPECT_EQ(made.Id, "1");
    // Unticking SMS leaves it.
    AlarmEditor editor(world.Context(), *tank, true, *level, AlarmConditions{true, true});
    EXPECT_TRUE(editor.Boxes[AlarmEditor::Sms].Checked);
    editor.Boxes[AlarmEditor::Sms].Checked = false;
    editor.Boxes[AlarmEditor::Log].Checked = true;
    ASSERT_TRUE(editor.Accept().IsAccepted());
    // Unticking SMS keeps the data output; it is not removed with the SMS bit.
    EXPECT_EQ(AlarmDataOutputs(world.document), 1);
}

}  // namespace
