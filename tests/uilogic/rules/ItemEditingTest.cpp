// Adding and removing sensors, values, data outputs and analog outputs on the document, as the
// configuration pages do it, on the full pump-station configuration and the test catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rows/TagRows.h"
#include "app/logic/rules/ItemEditing.h"
#include "model/Globals.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/ReadFile.h"
#include "tests/sim/TempFolder.h"

namespace {

// Collects the Ids of any item list through zel::ListItems, in list order; used for sensors,
// calculations, data outputs, alarms, inputs and outputs alike.
template <class List>
std::vector<std::string> Ids(const List* list) {
    std::vector<std::string> ids;
    for (const auto& item : zel::ListItems(list)) ids.push_back(item.Id);
    return ids;
}

// Each test starts from the full configuration file checked against the ZEL717 device mask of the
// fixture catalogue. SetUp points the global ProgramXml, CurrentDeviceType and ConfigXml at the
// fixture's own catalogue, mask and document. globals is declared first, so it is destroyed after
// the document and catalogue that those globals point to.
class PumpStationEditing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed ASSERT ends SetUp, and gtest then skips the test body.
        catalogue = zel::sim::LoadFixtureCatalogue(&error);
        ASSERT_TRUE(catalogue) << error;
        ProgramXml = catalogue.get();
        // The mask must exist before the document is loaded; the driver lookups of every test go
        // through it.
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        ASSERT_NE(mask, nullptr);
        CurrentDeviceType = mask;
        ASSERT_TRUE(document.LoadFromFile(zel::sim::FixturesDir() + "/config_full.xml"));
        ConfigXml = &document;
    }

    TZelSensor& Sensor(const std::string& id) {
        // Finds the sensor by Id among the children of the document's sensor list and casts it
        // without a type check.
        return *static_cast<TZelSensor*>(TZelXmlNode::FindById(document.Sensors->Child.get(), id));
    }
    TZelCalculation& Calculation(const std::string& id) {
        return *static_cast<TZelCalculation*>(
            TZelXmlNode::FindById(document.Calculations->Child.get(), id));
    }
    // Works for sensors and calculations alike, since both keep TZelInternalOutput items in an
    // Outputs list.
    template <class Item>
    static TZelInternalOutput& Output(Item& item, const std::string& id) {
        return *static_cast<TZelInternalOutput*>(
            TZelXmlNode::FindById(item.Outputs->Child.get(), id));
    }
    // Saves the document to the temporary folder and reads it back, so a test can compare the
    // whole saved text before and after a refused change.
    std::string Saved() {
        const std::string path = folder.File("saved.xml");
        EXPECT_TRUE(document.SaveToFile(path));
        std::string text;
        EXPECT_TRUE(zel::sim::ReadFileInto(path, text));
        return text;
    }

    // A pass for one check, as the pages open it.
    zel::ValidationPass Pass() const {
        // Built anew for each check, from the document, the mask and the catalogue as they stand
        // at that moment.
        return zel::ValidationPass(document, mask, catalogue.get());
    }

    zel::sim::GlobalsGuard globals;
    zel::test::TempFolder folder;
    std::unique_ptr<TZelProgramXml> catalogue;
    TZelDeviceMask* mask = nullptr;
    TZelConfigXml document;
};

TEST(NextId, OneAboveTheLargestNumber) {
    struct Case {
        std::vector<std::string> ids;
        std::string next;
    };
    // "x" and "abc" are not counted as numbers and the order of the ids does not matter: {"x","2"}
    // gives 3, {"abc"} alone gives 1, and so does an empty list.
    const Case cases[] = {
        {{}, "1"}, {{"1", "7"}, "8"}, {{"7", "1"}, "8"}, {{"x", "2"}, "3"}, {{"abc"}, "1"}};
    for (const Case& c : cases) {
        TZelSensors list;
        // Add returns the added sensor, whose Id is then set.
        for (const std::string& id : c.ids) list.Add(std::make_unique<TZelSensor>())->Id = id;
        EXPECT_EQ(zel::NextId(list.Child.get()), c.next) << testing::PrintToString(c.ids);
    }
}

TEST(TagColumnGroups, EachColumnOpensItsDialog) {
    using zel::TagColumnGroup;
    for (int column = 0; column < zel::TagColumnCount; ++column) {
        // Columns up to tagListHighBoundary open the identification dialog; those below
        // tagListMinRange open the alarm dialog, and the rest open the analog dialog.
        const TagColumnGroup expected = column <= zel::tagListHighBoundary
                                            ? TagColumnGroup::Identification
                                        : column < zel::tagListMinRange ? TagColumnGroup::Alarm
                                                                        : TagColumnGroup::Analog;
        EXPECT_EQ(zel::GroupOfTagColumn(column), expected) << column;
    }
    EXPECT_EQ(zel::GroupOfTagColumn(zel::tagListLog), TagColumnGroup::Identification);
    EXPECT_EQ(zel::GroupOfTagColumn(zel::tagListAlarmDigital), TagColumnGroup::Alarm);
    EXPECT_EQ(zel::GroupOfTagColumn(zel::tagListInitialValue), TagColumnGroup::Analog);
}

TEST_F(PumpStationEditing, NewSensorsTakeTheNextIdAndTheirDriver) {
    TZelSensor& added = zel::AppendSensor(document, *mask->FindSensorDriver("D"));
    // The fixture holds sensors 1 to 3, so the new one is 4; driver D brings one output with id
    // "1".
    EXPECT_EQ(added.Id, "4");
    EXPECT_EQ(added.Driver, "D");
    EXPECT_EQ(Ids(added.Outputs.get()), std::vector<std::string>{"1"});
    // Without a sensor list, AppendSensor creates one and starts again at id 1; removing that
    // sensor leaves an empty list, not a null one.
    document.Sensors.reset();
    EXPECT_EQ(zel::AppendSensor(document, *mask->FindSensorDriver("D")).Id, "1");
    zel::RemoveSensor(document, *document.Sensors->First());
    EXPECT_EQ(document.Sensors->First(), nullptr);
}

TEST_F(PumpStationEditing, AValueACalculationTakesIsNeverRemoved) {
    // The reference in upper case still counts.
    Calculation("2").Inputs->First()->Input = "SENSOR.1.2";
    const std::string before = Saved();
    const zel::RemovalOutcome outcome =
        zel::RemoveValue(document, &Sensor("1"), nullptr, Output(Sensor("1"), "2"));
    EXPECT_FALSE(outcome.Removed);
    // The refusal text carries both the message key and the name of the calculation ("Sum") that
    // takes the value.
    EXPECT_NE(outcome.Refusal.find("PARAMETER_IS_USED_BY_CALCULATION"), std::string::npos);
    EXPECT_NE(outcome.Refusal.find("Sum"), std::string::npos);
    EXPECT_EQ(Saved(), before);
}

TEST_F(PumpStationEditing, RemovingASensorIsRefusedBeforeAnythingChanges) {
    // Output 1 is free of calculations (but a data output and an alarm hold it), output 2 not.
    Calculation("1").Inputs->First()->Input = "sensor.3.1";
    const std::string before = Saved();
    const zel::RemovalOutcome outcome = zel::RemoveSensorWithOutputs(document, Sensor("1"));
    EXPECT_FALSE(outcome.Removed);
    // The identical saved text shows that none of the free output's removals was carried out
    // before the refusal.
    EXPECT_EQ(Saved(), before);
    // Sensor 2's outputs are used by nobody: it goes whole.
    EXPECT_TRUE(zel::RemoveSensorWithOutputs(document, Sensor("2")).Removed);
    // Sensor 1 stays, so the ids left are 1 and 3 and nothing is renumbered.
    EXPECT_EQ(Ids(document.Sensors.get()), (std::vector<std::string>{"1", "3"}));
}

TEST_F(PumpStationEditing, ADataOutputGoesWithItsLastInput) {
    // sensor.3.1 is the only input of data output 2 and nothing else takes it.
    const zel::RemovalOutcome outcome =
        zel::RemoveValue(document, &Sensor("3"), nullptr, Output(Sensor("3"), "1"));
    EXPECT_TRUE(outcome.Removed);
    EXPECT_EQ(Sensor("3").Outputs->First(), nullptr);
    // Data output 2 went along with its only input, leaving data output 1.
    EXPECT_EQ(Ids(document.Actuators.get()), std::vector<std::string>{"1"});
}

TEST_F(PumpStationEditing, AlarmsAndAnalogPairsGoWithTheValue) {
    // Frees sensor 1's output 1 from calculation 1, so only the data output and the alarm hold it.
    Calculation("1").Inputs->First()->Input = "sensor.3.1";
    EXPECT_TRUE(
        zel::RemoveValue(document, &Sensor("1"), nullptr, Output(Sensor("1"), "1")).Removed);
    EXPECT_EQ(Ids(Sensor("1").Outputs.get()), std::vector<std::string>{"2"});
    // The analog data output lost its only input (and its output): it is gone.
    EXPECT_EQ(Ids(document.Actuators.get()), std::vector<std::string>{"2"});
    EXPECT_EQ(Ids(document.Alarms.get()), std::vector<std::string>{"2"});
}

TEST_F(PumpStationEditing, TheLastOutputOfACalculationRemovesIt) {
    TZelCalculation& sum = Calculation("2");
    // Calculation 2 had the single output 1; with it gone, only calculation 1 remains.
    EXPECT_TRUE(zel::RemoveValue(document, nullptr, &sum, Output(sum, "1")).Removed);
    EXPECT_EQ(Ids(document.Calculations.get()), std::vector<std::string>{"1"});
}

TEST_F(PumpStationEditing, FamilyFourKeepsTheAnalogInput) {
    struct Case {
        int family;
        std::vector<std::string> inputsLeft;
    };
    for (const Case& c : {Case{2, {}}, Case{4, {"1"}}}) {
        // SetUp runs again for each case, reloading the catalogue and the configuration file
        // before the family is changed.
        SetUp();
        Calculation("1").Inputs->First()->Input = "sensor.3.1";
        document.DeviceFamily = c.family;
        ASSERT_NE(zel::AnalogInputOf(Sensor("1"), "1"), nullptr);
        EXPECT_TRUE(
            zel::RemoveValue(document, &Sensor("1"), nullptr, Output(Sensor("1"), "1")).Removed);
        // Family 2 loses the value's analog input and leaves no inputs; family 4 keeps input 1.
        EXPECT_EQ(Ids(Sensor("1").Inputs.get()), c.inputsLeft) << c.family;
    }
}

TEST_F(PumpStationEditing, AFurtherAnalogOutputBringsItsInput) {
    // A freshly made sensor of driver N, to which the driver's first output is then added once
    // more.
    TZelSensor& pair = zel::AppendSensor(document, *mask->FindSensorDriver("N"));
    const std::vector<std::string> inputsBefore = Ids(pair.Inputs.get());
    const TZelSensorDriver& driver = *mask->FindSensorDriver("N");
    zel::AddSensorOutput(mask, pair, *driver.Outputs->First());
    EXPECT_EQ(Ids(pair.Outputs.get()), (std::vector<std::string>{"1", "2"}));
    std::vector<std::string> inputs = Ids(pair.Inputs.get());
    ASSERT_NE(zel::AnalogInputOf(pair, "1"), nullptr);
    // The added input takes id 1, so output 1 and input 1 form the pair; the output's Factor
    // starts at 1.0.
    EXPECT_EQ(inputs.front(), "1");
    EXPECT_EQ(inputs.size(), inputsBefore.size() + 1);
    EXPECT_FLOAT_EQ(Output(pair, "1").Factor, 1.0F);
    // Once more: the input is not doubled (family 4 keeps it when its output goes).
    zel::AddSensorOutput(mask, pair, *driver.Outputs->First());
    EXPECT_EQ(Ids(pair.Inputs.get()).size(), inputs.size());
}

TEST_F(PumpStationEditing, CalculationsFromTheirDrivers) {
    const TZelCalculationDriver& average = *mask->FindCalculationDriver("V");
    // Without inputs, the calculation gets neither an input nor an output list; its Type comes
    // from driver V as "middle".
    std::unique_ptr<TZelCalculation> bare = zel::CalculationFromDriver(average, false);
    EXPECT_EQ(bare->Inputs, nullptr);
    EXPECT_EQ(bare->Outputs, nullptr);
    EXPECT_EQ(bare->Type, "middle");
    // Calculations 1 and 2 already exist, so the appended one takes id 3, while
    // CalculationOfDriver still returns calculation 1 as the one of driver V.
    EXPECT_EQ(zel::AppendCalculation(document, std::move(bare)).Id, "3");
    EXPECT_EQ(zel::CalculationOfDriver(document, "V")->Id, "1");
    EXPECT_EQ(zel::CalculationOfDriver(document, "W"), nullptr);
    const TZelCalculationDriver& mean = *mask->FindCalculationDriver("W");
    // With inputs, driver W's calculation gets inputs 1 and 2; InsertOutput then adds its first
    // output as id 1.
    std::unique_ptr<TZelCalculation> withInputs = zel::CalculationFromDriver(mean, true);
    EXPECT_EQ(Ids(withInputs->Inputs.get()), (std::vector<std::string>{"1", "2"}));
    zel::InsertOutput(*withInputs, zel::OutputFromDefinition(*mean.Outputs->First()));
    EXPECT_EQ(Ids(withInputs->Outputs.get()), std::vector<std::string>{"1"});
}

TEST_F(PumpStationEditing, AnalogOutputsLiveInOneDataOutput) {
    // Removes the fixture's analog data output first, so BeginAnalogOutput has to create one.
    zel::RemoveDataOutput(document, *zel::AnalogDataOutputOf(document));
    ASSERT_EQ(zel::AnalogDataOutputOf(document), nullptr);
    const TZelActuatorDriver& driver = *mask->FindActuatorDriver("Q");

    // Cancelled: nothing stays behind.
    auto cancelled = zel::BeginAnalogOutput(document, driver, "sensor.1.1");
    ASSERT_TRUE(cancelled);
    // Made is true because this call created the analog data output; undoing it removes that data
    // output again.
    EXPECT_TRUE(cancelled->Made);
    zel::UndoAnalogOutput(*cancelled);
    EXPECT_EQ(zel::AnalogDataOutputOf(document), nullptr);

    auto first = zel::BeginAnalogOutput(document, driver, "sensor.1.1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, "1");
    zel::FinishAnalogOutput(document, *first);
    TZelActuator* analog = zel::AnalogDataOutputOf(document);
    ASSERT_NE(analog, nullptr);
    // The data output left from the fixture is 2, so the new one is one above it: 3; the pair
    // itself is output 1, fed by "sensor.1.1".
    EXPECT_EQ(analog->Id, "3");
    EXPECT_EQ(analog->Inputs->First()->Input, "sensor.1.1");
    EXPECT_EQ(Ids(analog->Outputs.get()), std::vector<std::string>{"1"});

    auto second = zel::BeginAnalogOutput(document, driver, "calculation.2.1");
    ASSERT_TRUE(second);
    // Made is false, since the analog data output exists already; the new pair takes input and
    // output 2.
    EXPECT_FALSE(second->Made);
    EXPECT_EQ(second->Id, "2");
    zel::FinishAnalogOutput(document, *second);
    EXPECT_EQ(Ids(analog->Inputs.get()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Ids(analog->Outputs.get()), (std::vector<std::string>{"1", "2"}));

    // A cancelled second pair leaves the first.
    auto third = zel::BeginAnalogOutput(document, driver, "sensor.3.1");
    zel::UndoAnalogOutput(*third);
    EXPECT_EQ(Ids(analog->Inputs.get()), (std::vector<std::string>{"1", "2"}));

    zel::RemoveAnalogOutput(document, *analog, "1");
    EXPECT_EQ(Ids(analog->Outputs.get()), std::vector<std::string>{"2"});
    // Removing the last pair removes the analog data output itself, leaving data output 2.
    zel::RemoveAnalogOutput(document, *analog, "2");
    EXPECT_EQ(zel::AnalogDataOutputOf(document), nullptr);
    EXPECT_EQ(Ids(document.Actuators.get()), std::vector<std::string>{"2"});
}

TEST_F(PumpStationEditing, ADriverWithoutOutputsMakesNoAnalogOutput) {
    // Driver G has no outputs, so nothing is begun and no pair is returned.
    EXPECT_FALSE(zel::BeginAnalogOutput(document, *mask->FindActuatorDriver("G"), "sensor.1.1"));
}

TEST_F(PumpStationEditing, ChecksLeaveTheListsInPlace) {
    TZelSensor& analog = Sensor("1");
    const zel::ItemCheck withInputs = zel::CheckSensor(Pass(), analog, false);
    // The driver carries parameters: something to edit.
    EXPECT_FALSE(withInputs.NothingToEdit);
    EXPECT_TRUE(withInputs.ChangeEnabled());
    // Passing true still leaves the sensor's outputs 1 and 2 and input 1 in place, and the
    // calculation check does the same for calculation 2's output 1.
    zel::CheckSensor(Pass(), analog, true);
    EXPECT_EQ(Ids(analog.Outputs.get()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Ids(analog.Inputs.get()), std::vector<std::string>{"1"});
    zel::CheckCalculation(Pass(), Calculation("2"));
    EXPECT_EQ(Ids(Calculation("2").Outputs.get()), std::vector<std::string>{"1"});
    // The counter has no parameters, but its input a choice of terminals.
    const zel::ItemCheck counter = zel::CheckSensor(Pass(), Sensor("3"), false);
    EXPECT_TRUE(counter.Ok) << counter.Text;
    EXPECT_TRUE(counter.ChangeEnabled());
    // As created: the serial sensor validates and offers nothing to change; the counter's
    // 900 s rate does not suit the family.
    struct Case {
        const char* driver;
        bool ok;
        bool changeEnabled;
    };
    // Sensors just made from drivers R, A and D: R passes with nothing to change, A passes and can
    // be changed, and D fails but can still be changed.
    for (const Case& c : {Case{"R", true, false}, Case{"A", true, true}, Case{"D", false, true}}) {
        TZelSensor& made = zel::AppendSensor(document, *mask->FindSensorDriver(c.driver));
        const zel::ItemCheck check = zel::CheckSensor(Pass(), made, false);
        EXPECT_EQ(check.Ok, c.ok) << c.driver << ": " << check.Text;
        EXPECT_EQ(check.ChangeEnabled(), c.changeEnabled) << c.driver;
    }
}

}  // namespace
