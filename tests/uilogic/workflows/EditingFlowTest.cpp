// The editing of the configuration pages without a window: the controller against a view that
// writes down what it is asked for, answers the dialogs from a script (failing on one it did
// not expect) and keeps its snapshots in the document's own snapshot files. On the full
// pump-station configuration and the test catalogue.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/rows/OutputLists.h"
#include "app/logic/rows/ParameterLists.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/logic/rules/ItemEditing.h"
#include "app/logic/workflows/EditingFlow.h"
#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameter.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensors.h"
#include "model/ZelSubStation.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/ReadFile.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/SendDelayMask.h"
#include "tests/uisupport/MainGlobalsGuard.h"
#include "ui/logic/MainGlobals.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;

// Stands in for the window. Every callback appends a line to Calls. Each dialog takes the next
// scripted answer from a queue and fails the test if that dialog was not expected next. Snapshots
// save the global ConfigXml document to its temp file at the given level, and restores load it
// back. The public flags set the answers to access, yes/no, probe and averaging questions and can
// make a snapshot fail.
class ScriptedEditingView final : public EditingView {
public:
    // What the user does in the next dialog (named as in the log: "sensor", "calculation",
    // "averaging", "analog settings", "data output", "analog output", "id settings", "alarm",
    // "parameter"); true accepts it.
    using Act = std::function<bool()>;
    // Expectations are consumed first in, first out, so tests must queue dialogs in the order the
    // flow opens them.
    void Expect(std::string dialog, Act act) { expected_.push_back({std::move(dialog), act}); }
    // TearDown checks this, so a queued dialog that never opened fails the test.
    bool Done() const { return expected_.empty(); }

    // The probe is requested only when the dialog is accepted and ReadParameters is set. A
    // cancelled dialog never reports readParameters as true.
    bool EditSensor(TZelSensor&, bool& readParameters) override {
        const bool accepted = Dialog("sensor");
        readParameters = accepted && ReadParameters;
        return accepted;
    }
    bool EditCalculation(TZelCalculation&) override { return Dialog("calculation"); }
    // Returns the dialog's acceptance paired with the AveragingRemoved flag.
    AveragingEdit EditAveraging(TZelCalculation&) override {
        return {Dialog("averaging"), AveragingRemoved};
    }
    bool EditAnalogSettings(const std::string&, TZelSensor&, TZelInternalOutput&) override {
        return Dialog("analog settings");
    }
    bool EditDataOutput(TZelActuator&) override { return Dialog("data output"); }
    bool EditAnalogOutput(const std::string&, TZelActuatorOutput&, TZelActuator&) override {
        return Dialog("analog output");
    }
    bool EditIdSettings(const std::string&, bool, TZelXmlNode&, TZelInternalOutput&) override {
        return Dialog("id settings");
    }
    bool EditAlarm(const std::string&, bool, TZelXmlNode&, TZelInternalOutput&) override {
        return Dialog("alarm");
    }
    // Records the parameter so that a script can set the value the user would type (see the
    // parameter-list test).
    bool EditParameter(TZelParameter& parameter, TZelXmlNode*) override {
        edited_ = &parameter;
        return Dialog("parameter");
    }

    // Notes the call before trying, so a failed snapshot still logs "snapshot N". It returns false
    // when SnapshotFails is set or when saving at that level fails.
    bool TakeSnapshot(int level) override {
        Note("snapshot " + std::to_string(level));
        return !SnapshotFails && ConfigXml->SaveToTempFile(level);
    }
    // Loads the file saved at the same level; a failed load is reported with the document's
    // LastError.
    void RestoreSnapshot(int level) override {
        Note("restore " + std::to_string(level));
        EXPECT_TRUE(ConfigXml->LoadFromTempFile(level)) << ConfigXml->LastError;
    }
    bool AskAccessLevel() override {
        Note("access");
        return AccessGranted;
    }
    void Refuse(const std::string& text) override { Note("refused " + text); }
    bool AskYesNo(const std::string& question) override {
        Note("ask " + question);
        return Answer;
    }
    void ShowPage(PageId page) override { Note("page " + std::string(InfoOf(page).Name)); }
    void UpdateConfigPageButtons() override { Note("menu check"); }
    void SelectConfiguredDeviceType() override { Note("show document"); }
    void ClearProvider() override { Note("clear provider"); }
    // Builds the text from the flags. For example, false and false give plain "system info", which
    // is what the advanced-page test expects.
    void ShowSystemInfoList(bool enabled, bool visible) override {
        Note(std::string("system info") + (enabled ? " enabled" : "") + (visible ? " shown" : ""));
    }
    // Returns a copy of Station; SetSystemName writes into Station, so later reads see the new
    // name.
    StationPageFields StationPage() const override { return Station; }
    void OfferStationOk(bool offered) override { Note(offered ? "station ok" : "no station ok"); }
    void SetSystemName(const std::string& name) override {
        Station.Fields.SystemName = name;
        Note("name " + name);
    }
    void SetStationCaption(const std::string& name) override { Note("caption " + name); }
    void FillSensorLists() override { Note("fill sensors"); }
    void FillTagLists() override { Note("fill tags"); }
    void FillOutputLists() override { Note("fill outputs"); }
    void FillSystemParameterLists() override { Note("fill system"); }
    void OfferChange(PageId page, bool offered) override {
        Note("offer " + std::string(InfoOf(page).Name) + (offered ? " yes" : " no"));
    }
    // Logs the page name, row and value, for example "value emailPage 3 90.5".
    void ShowParameterValue(const ParameterRowAt& at, const std::string& value) override {
        Note("value " + std::string(InfoOf(at.Page).Name) + " " + std::to_string(at.Row) + " " +
             value);
    }
    void StartSensorProbe(const std::string& sensorId) override { Note("probe " + sensorId); }

    // The parameter the last parameter dialog was opened on.
    TZelParameter* Edited() const { return edited_; }

    // The log the tests compare against; most tests clear it between steps.
    Log Calls;
    // What the station page holds.
    StationPageFields Station;
    bool Answer = false;          // to a yes/no question
    bool ReadParameters = false;  // the sensor dialog's user asks for the parameters
    bool AveragingRemoved = false;
    bool AccessGranted = false;
    bool SnapshotFails = false;

private:
    struct Expected {
        std::string Dialog;
        Act Script;
    };
    void Note(std::string call) { Calls.push_back(std::move(call)); }
    // Logs "dialog name" first, so even an unexpected dialog appears in Calls. If the queue is
    // empty or its head names another dialog, it records a failure and returns false, which the
    // flow treats as a cancel.
    bool Dialog(const std::string& name) {
        Note("dialog " + name);
        if (expected_.empty() || expected_.front().Dialog != name) {
            ADD_FAILURE() << "unexpected dialog " << name;
            return false;
        }
        // Moved out before pop_front destroys the entry; the script then runs with the queue
        // already advanced.
        const Act act = std::move(expected_.front().Script);
        expected_.pop_front();
        return act();
    }

    std::deque<Expected> expected_;
    TZelParameter* edited_ = nullptr;
};

// Each test starts from a fresh copy of config_full.xml with the ZEL717 mask, the catalogue as the
// global ProgramXml, an empty view log and an empty dialog queue.
class EditingFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        catalogue = sim::LoadFixtureCatalogue(&error);
        // Stops SetUp here if the catalogue did not load, since Open needs it.
        ASSERT_TRUE(catalogue) << error;
        ProgramXml = catalogue.get();
        Open("config_full.xml");
    }
    // Fails the test when a queued dialog never came.
    void TearDown() override { EXPECT_TRUE(view.Done()) << "a dialog did not come"; }

    // A fresh copy of a fixture configuration; the view's log starts empty.
    void Open(const std::string& file) {
        // Replaces the document. The flow is built from the fixture's document, mask and catalogue
        // members, and tests that swap them rely on the flow seeing the new ones.
        document = std::make_unique<TZelConfigXml>();
        ASSERT_TRUE(document->LoadFromFile(sim::FixturesDir() + "/" + file));
        // The mask is looked up afresh for each opened document.
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        ASSERT_NE(mask, nullptr);
        // The items' own checks look their document and mask up in the globals.
        ConfigXml = document.get();
        CurrentDeviceType = mask;
        // Builds the lists before clearing the log, so their calls do not show up in a test's
        // expectations.
        Shown();
        view.Calls.clear();
    }
    // The lists built as the pages show them; their checks fill in what the items take from
    // their definitions.
    void Shown() {
        Sensors();
        Values();
        Outputs();
    }
    // What the document would be saved as.
    std::string Saved() {
        const std::string path = folder.File("saved.xml");
        EXPECT_TRUE(document->SaveToFile(path)) << document->LastError;
        std::string text;
        EXPECT_TRUE(sim::ReadFileInto(path, text));
        return text;
    }
    template <class List>
    static std::vector<std::string> Ids(const List* list) {
        std::vector<std::string> ids;
        for (const auto& item : ListItems(list)) ids.push_back(item.Id);
        return ids;
    }
    // The first row whose text holds `text`, as the page would hand it over; none: a failure.
    template <class Row>
    static std::optional<Row> RowWith(const std::vector<Row>& rows, const std::string& text) {
        for (const Row& row : rows)
            if (ChoiceTextOf(row).find(text) != std::string::npos) return row;
        ADD_FAILURE() << "no row with " << text;
        return std::nullopt;
    }
    // For parameter entries the non-template overload is preferred, and it matches on Label; every
    // other row type matches on Text.
    static const std::string& ChoiceTextOf(const TParameterListEntry& entry) { return entry.Label; }
    template <class Row>
    static const std::string& ChoiceTextOf(const Row& row) {
        return row.Text;
    }
    SensorListsBuild Sensors() { return BuildSensorLists(*document, mask, catalogue.get()); }
    TagListsBuild Values() { return BuildTagLists(*document, mask, catalogue.get(), {}); }
    OutputListsBuild Outputs() { return BuildOutputLists(*document, mask, catalogue.get()); }
    // Looks the id up among the calculations' children and casts the node to a calculation.
    TZelCalculation& Calculation(const std::string& id) {
        return *static_cast<TZelCalculation*>(
            TZelXmlNode::FindById(document->Calculations->Child.get(), id));
    }
    // The row of a value in use.
    std::optional<TParameterListEntry> Value(int kind, const std::string& owner,
                                             const std::string& output) {
        for (const TParameterListEntry& entry : Values().Chosen)
            if (entry.Kind == kind && entry.OwnerId == owner && entry.OutputId == output)
                return entry;
        ADD_FAILURE() << "no value " << owner << "." << output;
        return std::nullopt;
    }
    // Throws rather than adding a failure, because it returns a reference and has nothing to
    // return when no sensor matches.
    TZelSensor& SensorNamed(const std::string& name) {
        for (TZelSensor& sensor : ListItems(document->Sensors.get()))
            if (sensor.Name == name) return sensor;
        throw std::runtime_error("no sensor " + name);
    }

    // Declared first, so it is constructed before and destroyed after every member that sets the
    // globals.
    MainGlobalsGuard globals;
    TempFolder folder;
    std::unique_ptr<TZelProgramXml> catalogue;
    std::unique_ptr<TZelConfigXml> document;
    TZelDeviceMask* mask = nullptr;
    ScriptedEditingView view;
    // Declared last, so the view and the three members it is built from are already constructed.
    // The second group names the globals that tests set later (OperationMode, LinkKind,
    // CurrentSubStation, AccessLevel).
    EditingFlow flow{view,
                     {document, mask, catalogue},
                     {OperationMode, LinkKind, CurrentSubStation, AccessLevel}};
};

// ---- Adding ----

TEST_F(EditingFlowTest, ANewSensorOpensItsDialogOnlyWhenInvalidAndGoesWhenCancelled) {
    // Adding a sensor from each driver row. A driver whose new sensor is valid gets no dialog. One
    // that is not opens the dialog, and the sensor is dropped unless the dialog is accepted.
    struct Case {
        const char* driver;
        bool dialog;    // not valid as made
        bool accepted;  // what the user does in it
        Log calls;
    };
    const Case cases[] = {
        {"Analog sensor", false, false, {"fill sensors"}},
        // The counter's rate does not suit the family.
        {"Digital counter", true, false, {"dialog sensor"}},
        {"Digital counter", true, true, {"dialog sensor", "fill sensors"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver + std::string(c.accepted ? " accepted" : ""));
        // Reopens the file for each case, so no case inherits another's sensor.
        Open("config_full.xml");
        // Without the bus sensor, whose driver excludes the counter.
        RemoveSensor(*document, SensorNamed("Modbus sensor"));
        Shown();
        const std::vector<std::string> before = Ids(document->Sensors.get());
        const std::string saved = Saved();
        // Queued only when a dialog is expected; if the flow opened one anyway, Dialog would fail
        // the test.
        if (c.dialog) view.Expect("sensor", [&] { return c.accepted; });
        const auto driver = RowWith(Sensors().AvailableDrivers, c.driver);
        ASSERT_TRUE(driver);
        flow.AddSensorBtnClick(&*driver);
        EXPECT_EQ(view.Calls, c.calls);
        std::vector<std::string> expected = before;
        // The new sensor is appended with id "4" after the existing ids.
        if (!c.dialog || c.accepted) expected.push_back("4");
        EXPECT_EQ(Ids(document->Sensors.get()), expected);
        if (c.dialog && !c.accepted) {
            // A cancelled addition must leave the saved document byte for byte as it was.
            EXPECT_EQ(Saved(), saved);
        }
    }
}

// Sets the W driver's first parameter default to 0 so that a new "Mean" is invalid as made and
// must open its dialog.
TEST_F(EditingFlowTest, ANewCalculationStaysOutsideTheDocumentUntilAccepted) {
    // No sample count may be 0: a new "Mean" needs its dialog.
    mask->FindCalculationDriver("W")->Parameters->First()->Default = "0";
    const auto mean = RowWith(Values().Available, "Mean");
    ASSERT_TRUE(mean);
    // Checks during the dialog that the new calculation is not yet in the document, which holds
    // only "1" and "2".
    view.Expect("calculation", [&] {
        EXPECT_EQ(Ids(document->Calculations.get()), (std::vector<std::string>{"1", "2"}));
        return false;
    });
    flow.AddParametersBtnClick(&*mean);
    EXPECT_EQ(view.Calls, Log{"dialog calculation"});
    EXPECT_EQ(Ids(document->Calculations.get()), (std::vector<std::string>{"1", "2"}));
    view.Expect("calculation", [] { return true; });
    flow.AddParametersBtnClick(&*mean);
    // Accepting adds calculation "3", and the flow then refills the tag lists.
    EXPECT_EQ(Ids(document->Calculations.get()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(view.Calls.back(), "fill tags");
}

TEST_F(EditingFlowTest, ACancelledNewAnalogOutputLeavesNothing) {
    // A terminal the hardware lacks: the new output needs its dialog.
    mask->FindActuatorDriver("Q")->Outputs->First()->Terminals = "AO9";
    const std::string saved = Saved();
    const auto level = RowWith(Values().Chosen, "Level");
    ASSERT_TRUE(level);
    view.Expect("analog output", [] { return false; });
    flow.AddAnalogOutputBtnClick(&*level);
    EXPECT_EQ(view.Calls, Log{"dialog analog output"});
    EXPECT_EQ(Saved(), saved);
}

// ---- Changing ----

TEST_F(EditingFlowTest, AChangeRunsUnderItsSnapshotAndIsUndoneWhenCancelled) {
    // Changing a sensor. A snapshot at level 2 comes first. A cancel restores it, undoing whatever
    // the dialog changed, and a failed snapshot opens no dialog.
    struct Case {
        const char* what;
        bool accepted;
        bool snapshotFails;
        Log calls;
    };
    const Case cases[] = {
        {"accepted", true, false, {"snapshot 2", "dialog sensor", "fill sensors"}},
        {"cancelled", false, false, {"snapshot 2", "dialog sensor", "restore 2"}},
        {"no snapshot, no dialog", true, true, {"snapshot 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("config_full.xml");
        view.SnapshotFails = c.snapshotFails;
        const std::string saved = Saved();
        if (!c.snapshotFails) {
            // The script edits the interval as a user would, so a cancel proves the restore undid
            // a real change.
            view.Expect("sensor", [&] {
                SensorNamed("Analog sensor").NormalInterval = 120;
                return c.accepted;
            });
        }
        const auto row = RowWith(Sensors().Sensors, "Analog sensor");
        ASSERT_TRUE(row);
        // The second argument gates the change; the next test shows that false does nothing.
        flow.ChangeSensorBtnClick(&*row, true);
        EXPECT_EQ(view.Calls, c.calls);
        if (c.accepted && !c.snapshotFails) {
            EXPECT_EQ(SensorNamed("Analog sensor").NormalInterval, 120);
        } else {
            EXPECT_EQ(Saved(), saved);
        }
    }
}

TEST_F(EditingFlowTest, AChangeWaitsForItsButton) {
    const auto row = RowWith(Sensors().Sensors, "Analog sensor");
    ASSERT_TRUE(row);
    flow.ChangeSensorBtnClick(&*row, false);
    // A null row is ignored as well.
    flow.ChangeSensorBtnClick(nullptr, true);
    EXPECT_TRUE(view.Calls.empty());
    // A row whose sensor has gone finds nothing.
    SensorRow gone = *row;
    gone.SensorId = "99";
    gone.Position = 99;
    flow.ChangeSensorBtnClick(&gone, true);
    EXPECT_TRUE(view.Calls.empty());
}

// The probe is started with the edited sensor's id after the dialog and before the lists are
// refilled.
TEST_F(EditingFlowTest, TheSensorDialogCanAskForTheProbe) {
    view.ReadParameters = true;
    view.Expect("sensor", [] { return true; });
    const auto row = RowWith(Sensors().Sensors, "Analog sensor");
    ASSERT_TRUE(row);
    flow.ChangeSensorBtnClick(&*row, true);
    EXPECT_EQ(view.Calls, (Log{"snapshot 2", "dialog sensor", "probe 1", "fill sensors"}));
}

// Clicking a row reports through OfferChange whether its page may offer a change, one call per
// click and in click order.
TEST_F(EditingFlowTest, AChosenRowSaysWhetherItMayBeChanged) {
    const auto sensor = RowWith(Sensors().Sensors, "Analog sensor");
    // A calculation with parameters has something to change.
    const auto calculation = Value(kCalculationEntry, "2", "1");
    // Its terminal is a choice.
    const auto relay = RowWith(Outputs().DataOutputs, "Relay output");
    // A bus sensor's value has no analog settings to change.
    const auto busValue = Value(kSensorEntry, "2", "1");
    ASSERT_TRUE(sensor && calculation && relay && busValue);
    flow.SensorListClick(&*sensor);
    flow.ParameterListClick(&*calculation);
    flow.DataOutputListClick(&*relay);
    flow.ParameterListClick(&*busValue);
    EXPECT_EQ(view.Calls, (Log{"offer sensorsPage yes", "offer parameterPage yes",
                               "offer dataOutputPage yes", "offer parameterPage no"}));
}

// Finds the tag row for the reference "sensor.1.2". A column with a dialog runs it under a level-2
// snapshot, and a cancel restores the snapshot and refills outputs and tags. The analog min-range
// column takes the snapshot but opens no dialog.
TEST_F(EditingFlowTest, TagColumnsOpenTheirDialogsUnderTheSnapshot) {
    const std::vector<TagRow> rows = Values().Tags;
    int temperature = -1;
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].Entry.Reference() == "sensor.1.2") temperature = static_cast<int>(row);
    ASSERT_GE(temperature, 0);
    const std::string saved = Saved();
    struct Case {
        int column;
        const char* dialog;  // none: an analog column
        Log calls;
    };
    const Case cases[] = {
        {tagListMinRange, nullptr, {"snapshot 2"}},
        {tagListAlarmLow,
         "alarm",
         {"snapshot 2", "dialog alarm", "restore 2", "fill outputs", "fill tags"}},
        {tagListCode,
         "id settings",
         {"snapshot 2", "dialog id settings", "restore 2", "fill outputs", "fill tags"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        view.Calls.clear();
        if (c.dialog != nullptr) {
            // Each script edits the document and cancels, so the unchanged Saved text shows that
            // the restore worked.
            view.Expect(c.dialog, [&] {
                SensorNamed("Analog sensor").NormalInterval = 120;
                return false;
            });
        }
        flow.TagListDblClick(rows, temperature, c.column);
        EXPECT_EQ(view.Calls, c.calls);
        EXPECT_EQ(Saved(), saved);
    }
    view.Calls.clear();
    // A row index equal to the row count is past the end and does nothing.
    flow.TagListDblClick(rows, static_cast<int>(rows.size()), tagListCode);
    EXPECT_TRUE(view.Calls.empty());
}

// ---- Refused ----

TEST_F(EditingFlowTest, AValueACalculationTakesIsRefusedAndNothingChanges) {
    // The reference in upper case still counts.
    Calculation("2").Inputs->First()->Input = "SENSOR.1.2";
    // Taken after the input was upper-cased, so the comparison shows only that the refused removal
    // changed nothing.
    const std::string saved = Saved();
    const std::optional<TParameterListEntry> value = Value(kSensorEntry, "1", "2");
    ASSERT_TRUE(value);
    // The refusal is the only call, and its text names the calculation that uses the value.
    flow.RemoveParametersBtnClick(&*value);
    ASSERT_EQ(view.Calls.size(), 1U);
    EXPECT_TRUE(view.Calls[0].starts_with("refused ")) << view.Calls[0];
    EXPECT_NE(view.Calls[0].find("PARAMETER_IS_USED_BY_CALCULATION"), std::string::npos);
    EXPECT_EQ(Saved(), saved);
}

// Uses the GPRS settings rows installed on the document. An accepted valid value is shown as
// checked, with "90.50" coming back as "90.5". A value out of range instead rebuilds the system
// lists.
TEST_F(EditingFlowTest, AParameterValueShowsAsCheckedOrRebuildsTheListsWhenRefused) {
    SystemParameterBuild build = BuildSystemParameters(*document, mask, catalogue.get());
    ASSERT_TRUE(build.Rebuilt);
    InstallSystemParameters(*document, build);
    constexpr ParameterListId list = ParameterListId::GPRSSettingsList;
    const ParameterGroupRows& rows = build.List(list);
    int interval = -1;
    int heading = -1;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].Path == std::vector<std::string>{"COMMSET", "CALLTIME"})
            interval = static_cast<int>(row);
        if (rows[row].Heading && heading < 0) heading = static_cast<int>(row);
    }
    ASSERT_GE(interval, 0);
    struct Case {
        const char* value;
        Log calls;
    };
    // The expected value line begins with the page name and the interval's row, for example
    // "emailPage 4 ".
    const std::string at = "emailPage " + std::to_string(interval) + " ";
    const Case cases[] = {
        {"90.50", {"dialog parameter", "value " + at + "90.5"}},
        // Out of range: the lists say what is wrong.
        {"99999", {"dialog parameter", "fill system"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        view.Calls.clear();
        view.Expect("parameter", [&] {
            view.Edited()->Value = c.value;
            return true;
        });
        flow.SysParameterListDblClick({PageId::emailPage, list, interval},
                                      &rows[static_cast<std::size_t>(interval)]);
        EXPECT_EQ(view.Calls, c.calls);
    }
    // A heading opens nothing.
    view.Calls.clear();
    // If the list has no heading, nothing is clicked and the check below is met trivially.
    if (heading >= 0)
        flow.SysParameterListDblClick({PageId::emailPage, list, heading},
                                      &rows[static_cast<std::size_t>(heading)]);
    EXPECT_TRUE(view.Calls.empty());
}

// Uses a fresh ZEL6912 document and the catalogue's mask "M6912", then installs the system
// parameters so that the 6912 list has rows.
TEST_F(EditingFlowTest, TheZel6912ListGatesTwoParametersAndNamesTheStation) {
    document = std::make_unique<TZelConfigXml>();
    ASSERT_TRUE(document->SetDeviceType("ZEL6912", 1, 0));
    ConfigXml = document.get();
    mask = nullptr;
    for (TZelDeviceMask& catalogued : ListItems(ProgramXml->DeviceMasks.get()))
        if (catalogued.Id == "M6912") mask = &catalogued;
    ASSERT_NE(mask, nullptr);
    CurrentDeviceType = mask;
    SystemParameterBuild build = BuildSystemParameters(*document, mask, catalogue.get());
    ASSERT_TRUE(build.Rebuilt);
    InstallSystemParameters(*document, build);
    const ParameterGroupRows rows = build.List(ParameterListId::SysCfg6912List);
    const auto rowOf = [&](const std::string& id) {
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (!rows[row].Path.empty() && rows[row].Path.back() == id)
                return static_cast<int>(row);
        return -1;
    };
    ASSERT_GE(rowOf("PT"), 0);
    ASSERT_GE(rowOf("SYSID"), 0);
    // Refused at the gate: no dialog.
    const int pt = rowOf("PT");
    // PT sits behind the access gate: AccessGranted is false, so only the question is logged.
    flow.SysCfg6912ListDblClick(pt, &rows[static_cast<std::size_t>(pt)]);
    EXPECT_EQ(view.Calls, Log{"access"});
    // Cancelled, the system id still names the station (whose page shows a type and the id).
    view.Station.Fields = {true, "", "1"};
    view.Calls.clear();
    view.Expect("parameter", [] { return false; });
    const int id = rowOf("SYSID");
    flow.SysCfg6912ListDblClick(id, &rows[static_cast<std::size_t>(id)]);
    // Even though the dialog is cancelled, the name is built from the id: id "1" gives "ZEL-6912
    // ID-1".
    EXPECT_EQ(view.Calls, (Log{"dialog parameter", "name ZEL-6912 ID-1", "caption ZEL-6912 ID-1",
                               "station ok"}));
    EXPECT_EQ(document->Name, "ZEL-6912 ID-1");
    // The station page's OK names the station after the id it shows, then goes back to the
    // family's own configuration page.
    view.Station.Fields = {true, "", "7"};
    view.Calls.clear();
    // The system lists are refilled first, then the name is rebuilt from id "7" and the flow
    // returns to the 6912 configuration page.
    flow.AcceptSubPage(PageId::stationPage);
    EXPECT_EQ(view.Calls, (Log{"fill system", "name ZEL-6912 ID-7", "caption ZEL-6912 ID-7",
                               "station ok", "page config6912Page", "menu check"}));
    EXPECT_EQ(document->Name, "ZEL-6912 ID-7");
}

// ---- The sub-pages ----

TEST_F(EditingFlowTest, ASubPageIsEnteredWithItsSnapshotAndCancelledWithItsRestore) {
    struct Case {
        PageId page;
        Log entered;
        Log cancelled;
    };
    const Case cases[] = {
        {PageId::sensorsPage, {"snapshot 1", "page sensorsPage"}, {"restore 1", "page configPage"}},
        {PageId::emailPage, {"snapshot 2", "page emailPage"}, {"restore 2", "page modemPage"}},
        {PageId::modemPage,
         {"snapshot 1", "page modemPage"},
         {"clear provider", "restore 1", "page configPage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InfoOf(c.page).Name);
        const std::string saved = Saved();
        view.Calls.clear();
        flow.EnterSubPage(c.page);
        EXPECT_EQ(view.Calls, c.entered);
        // An edit made on the page, which the cancel must undo.
        document->Name = "changed on the page";
        view.Calls.clear();
        flow.CancelSubPage(c.page);
        EXPECT_EQ(view.Calls, c.cancelled);
        EXPECT_EQ(Saved(), saved);
    }
}

// Setting the name to the page's name before the OK shows that accepting keeps edits. Each case
// lists which lists and menu checks that page refreshes.
TEST_F(EditingFlowTest, ASubPagesOkKeepsTheEditsAndSaysWhatItRefreshes) {
    struct Case {
        PageId page;
        Log accepted;
    };
    const Case cases[] = {
        {PageId::sensorsPage, {"page configPage", "menu check"}},
        {PageId::timeSyncPage, {"page configPage"}},
        {PageId::modemPage, {"clear provider", "page configPage", "menu check"}},
        {PageId::advancedPage, {"fill system", "page configPage", "menu check"}},
        {PageId::dialinPage, {"page modemPage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InfoOf(c.page).Name);
        view.Calls.clear();
        document->Name = InfoOf(c.page).Name;
        flow.AcceptSubPage(c.page);
        EXPECT_EQ(view.Calls, c.accepted);
        EXPECT_EQ(document->Name, InfoOf(c.page).Name);
    }
}

// Removing the counter's outputs leaves it without any, so the parameters page's OK drops it,
// leaving sensors "1" and "2".
TEST_F(EditingFlowTest, TheParametersPageOkRemovesSensorsLeftWithoutOutputs) {
    SensorNamed("Digital counter").Outputs->Child.reset();
    flow.AcceptSubPage(PageId::parameterPage);
    EXPECT_EQ(view.Calls, (Log{"fill sensors", "page configPage", "menu check"}));
    EXPECT_EQ(Ids(document->Sensors.get()), (std::vector<std::string>{"1", "2"}));
}

// At level 0 a refused password stops at the question. A granted one shows the system info list,
// neither enabled nor shown, before the snapshot.
TEST_F(EditingFlowTest, TheAdvancedPageIsBehindTheAccessGate) {
    struct Case {
        int accessLevel;
        bool granted;  // the password given
        Log calls;
    };
    const Case cases[] = {
        {0, false, {"access"}},
        {0, true, {"access", "system info", "snapshot 1", "page advancedPage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granted);
        view.Calls.clear();
        AccessLevel = c.accessLevel;
        view.AccessGranted = c.granted;
        flow.EnterSubPage(PageId::advancedPage);
        EXPECT_EQ(view.Calls, c.calls);
    }
}

// ---- The station page ----

TEST_F(EditingFlowTest, TheStationPagesOkAndCancel) {
    // A send delay the device cannot take keeps the page.
    const std::unique_ptr<TZelDeviceMask> withDelay = SendDelayMask();
    TZelDeviceMask* const shown = mask;
    mask = withDelay.get();
    view.Station.AsksDataSendDelay = true;
    view.Station.DataSendDelay = "soon";
    flow.AcceptSubPage(PageId::stationPage);
    ASSERT_EQ(view.Calls.size(), 1U);
    EXPECT_TRUE(view.Calls[0].starts_with("refused ")) << view.Calls[0];
    mask = shown;
    view.Calls.clear();
    flow.AcceptSubPage(PageId::stationPage);
    EXPECT_EQ(view.Calls, (Log{"fill system", "page configPage", "menu check"}));
    // Cancelled while the type is still to be chosen: the load page, nothing restored.
    view.Station.DeviceTypeOpen = true;
    view.Calls.clear();
    flow.CancelSubPage(PageId::stationPage);
    EXPECT_EQ(view.Calls, Log{"page loadPage"});
    view.Station.DeviceTypeOpen = false;
    // Entering first takes snapshot 1, which the cancel then restores.
    flow.EnterSubPage(PageId::stationPage);
    view.Calls.clear();
    flow.CancelSubPage(PageId::stationPage);
    EXPECT_EQ(view.Calls, (Log{"restore 1", "page configPage"}));
}

// The substation takes the new name with a modem link, or with a direct link for a new substation.
// With a direct link reading a configuration it keeps "before".
TEST_F(EditingFlowTest, TheSystemNameGoesToTheSubstationThatFollowsTheDocument) {
    TZelSubStation station;
    CurrentSubStation = &station;
    struct Case {
        int linkKind;
        int mode;
        bool follows;
    };
    const Case cases[] = {
        {lkModem, omReadConfiguration, true},
        {lkDirectCom, omNewSubStation, true},
        {lkDirectCom, omReadConfiguration, false},
    };
    for (const Case& c : cases) {
        // Encodes link kind and mode into one number for the trace.
        SCOPED_TRACE(c.linkKind * 100 + c.mode);
        station.Name = "before";
        LinkKind = c.linkKind;
        OperationMode = c.mode;
        view.Station.Fields = {true, "Dam", "0042"};
        view.Calls.clear();
        flow.SystemNameChange();
        EXPECT_EQ(document->Name, "Dam");
        EXPECT_EQ(station.Name, c.follows ? "Dam" : "before");
        EXPECT_EQ(view.Calls, (Log{"caption Dam", "station ok"}));
    }
    // Without a system id the family's rule refuses the OK.
    view.Station.Fields.SystemId.clear();
    view.Calls.clear();
    flow.SystemIdChange();
    EXPECT_EQ(view.Calls, Log{"no station ok"});
}

// An empty provider does nothing. For "VODA", No clears the provider, while Yes loads its presets
// into the document, including the GPRS APN.
TEST_F(EditingFlowTest, AProvidersPresetsAfterAYes) {
    flow.ProviderCBChange("");
    EXPECT_TRUE(view.Calls.empty());
    view.Answer = false;
    flow.ProviderCBChange("VODA");
    EXPECT_EQ(view.Calls, (Log{"ask LOAD_PROVIDER_DEFAULTS", "clear provider"}));
    view.Answer = true;
    view.Calls.clear();
    flow.ProviderCBChange("VODA");
    EXPECT_EQ(view.Calls, (Log{"ask LOAD_PROVIDER_DEFAULTS", "show document"}));
    const TZelParameter* apn =
        FindParameterByPath(document->Parameters.get(), {"COMMSET", "GPRS", "APN"});
    ASSERT_NE(apn, nullptr);
    EXPECT_EQ(apn->Value, "web.vodafone.net");
}

}  // namespace
}  // namespace zel::test
