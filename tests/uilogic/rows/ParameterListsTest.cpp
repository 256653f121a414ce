#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/logic/rows/ParameterLists.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/XmlDom.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uilogic/PumpStation.h"

namespace {

std::vector<std::string> Labels(const std::vector<zel::TParameterListEntry>& entries) {
    std::vector<std::string> labels;
    for (const auto& entry : entries) labels.push_back(entry.Label);
    return labels;
}

class ParameterLists : public testing::Test {
protected:
    // A catalogue item read from its XML text and appended to a list of the mask.
    template <class List>
    typename List::ItemType& Define(std::unique_ptr<List>& list, const std::string& xml) {
        zel::XmlDocument parsed;
        EXPECT_TRUE(parsed.LoadFromString(xml)) << xml;
        auto item = std::make_unique<typename List::ItemType>();
        item->Read(parsed.DocumentElement());
        if (!list) list = std::make_unique<List>();
        return *list->Add(std::move(item));
    }

    // A sensor made from its driver as the sensors page adds one.
    TZelSensor& Sensor(const std::string& id, const std::string& driver) {
        TZelSensor& sensor = world_.AddSensor(id, driver, "");
        sensor.CreateFromDriver(*world_.mask->FindSensorDriver(driver));
        return sensor;
    }

    // The value lists as the sensor lists' refresh leaves them: the sensors' check names the
    // terminals the labels show.
    zel::TagListsBuild Tags() {
        zel::BuildSensorLists(world_.document, world_.mask, world_.catalogue.get());
        return zel::BuildTagLists(world_.document, world_.mask, world_.catalogue.get(), {});
    }

    zel::test::DialogWorld world_;
};

TEST_F(ParameterLists, SensorRowsNameTheTerminalOfASingleInput) {
    // "B": one bus input with an address; "N": three inputs.
    TZelSensor& bus = Sensor("1", "B");
    Sensor("2", "N");
    Sensor("3", "A");
    bus.Inputs->First()->Address = "12";
    world_.AddSensor("4", "GONE", "Lost sensor");

    const zel::SensorListsBuild sensors =
        zel::BuildSensorLists(world_.document, world_.mask, world_.catalogue.get());
    std::vector<std::string> texts;
    for (const auto& row : sensors.Sensors) texts.push_back(row.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Bus sensor; SER 1 (12)", "Analog pair",
                                               "Analog sensor; AI 1", "Lost sensor"}));
    EXPECT_EQ(sensors.Sensors[3].SensorId, "4");
    EXPECT_EQ(sensors.Sensors[3].Position, 3);

    // In use: with the address; may be added: without it. The sensor whose driver the mask
    // lacks gives no value at all.
    const zel::TagListsBuild tags = Tags();
    const std::vector<std::string> chosen = Labels(tags.Chosen);
    EXPECT_EQ(chosen.front(), "Value; Bus value");
    EXPECT_EQ(tags.Tags.size(), chosen.size());
    EXPECT_EQ(tags.ActualValues.size(), chosen.size());
    for (const std::string& label : chosen) EXPECT_EQ(label.find("Lost"), std::string::npos);
}

TEST_F(ParameterLists, ADefinitionWithoutTypeTextIsLabelledByItsSensor) {
    Define(world_.mask->SensorDrivers,
           "<sensordriver id='T' name='Tide gauge' normalinterval='60'>"
           "<inputs><input id='1' name='Bus' terminaltype='SER' terminals='SER1' "
           "terminalmodes='2' baudrates='B9600' protocols='BUS99' defaultaddress='3'/></inputs>"
           "<outputs><output id='1' name='Height' defaultselected='1'/>"
           "<output id='2'/><output id='3' name='Trend' type='Trend'/></outputs>"
           "</sensordriver>");
    TZelSensor& gauge = Sensor("1", "T");
    gauge.Inputs->First()->Address = "9";
    const zel::TagListsBuild tags = Tags();
    EXPECT_EQ(Labels(tags.Chosen), std::vector<std::string>{"Tide gauge; SER 1 (9); Height"});
    // Definitions that may be added: no address; a nameless one by its id.
    EXPECT_EQ(Labels(tags.Available).at(0), "Tide gauge; SER 1; 2");
    EXPECT_EQ(Labels(tags.Available).at(1), "Trend; Trend");
    const zel::TParameterListEntry& entry = tags.Available.at(0);
    EXPECT_EQ(entry.Kind, zel::kSensorEntry);
    EXPECT_FALSE(entry.InUse);
    EXPECT_EQ(entry.OwnerId, "1");
    EXPECT_EQ(entry.OutputId, "2");
    EXPECT_EQ(entry.OutputPosition, 1);
}

TEST_F(ParameterLists, TwoInputDriversShowNoTerminal) {
    TZelSensor& pair = Sensor("5", "N");
    const zel::TagListsBuild tags = Tags();
    ASSERT_FALSE(tags.Chosen.empty());
    EXPECT_EQ(tags.Chosen[0].Label, "Level; Level 2");
    EXPECT_EQ(Labels(tags.Available).at(0), "Level; Level 1");
    EXPECT_EQ(tags.Chosen[0].Reference(), "sensor.5.2");
    const zel::ResolvedEntry resolved = zel::Resolve(tags.Chosen[0], world_.document, world_.mask);
    EXPECT_EQ(resolved.Owner, &pair);
    EXPECT_EQ(resolved.Output, pair.Outputs->First());
}

TEST_F(ParameterLists, AnEntryResolvesByPositionAndIdOrNotAtAll) {
    // Two sensors with the same id, as a hand-made file may hold them.
    Sensor("1", "A");
    TZelSensor& twin = Sensor("1", "N");
    const zel::TagListsBuild tags = Tags();
    const zel::TParameterListEntry& second = tags.Chosen.back();
    ASSERT_EQ(second.OwnerPosition, 1);
    EXPECT_EQ(zel::Resolve(second, world_.document, world_.mask).Owner, &twin);
    // The definition behind a value that may be added.
    const zel::TParameterListEntry& addable = tags.Available.front();
    const zel::ResolvedEntry definition = zel::Resolve(addable, world_.document, world_.mask);
    ASSERT_NE(definition.Output, nullptr);
    EXPECT_EQ(definition.Output->Id, addable.OutputId);
    // Once the sensor is gone, or another stands in its place, the entry names nothing.
    twin.Id = "2";
    EXPECT_EQ(zel::Resolve(second, world_.document, world_.mask).Owner, nullptr);
    world_.document.Sensors = std::make_unique<TZelSensors>();
    const zel::ResolvedEntry gone = zel::Resolve(second, world_.document, world_.mask);
    EXPECT_EQ(gone.Owner, nullptr);
    EXPECT_EQ(gone.Output, nullptr);
}

TEST_F(ParameterLists, CalculationsAreGroupedByDriverThenOutputThenDocumentOrder) {
    Sensor("1", "A");
    Sensor("2", "D");
    world_.AddAveragingDriver();
    // Two sums sharing output 1, an averaging calculation of "MID" with inputs 1 and 2.
    for (const char* id : {"7", "3"}) {
        TZelCalculation& sum = world_.AddCalculation(id, "S", std::string("Sum ") + id);
        zel::test::DialogWorld::AddOutput(sum, "1", std::string("Total ") + id);
    }
    TZelCalculation& mean = world_.AddCalculation("4", "MID", "Mean");
    mean.Type = "middle";
    zel::test::DialogWorld::AddInput(mean, "1", "sensor.1.1");
    zel::test::DialogWorld::AddInput(mean, "2", "sensor.2.1");
    zel::test::DialogWorld::AddOutput(mean, "3", "Spread");
    zel::test::DialogWorld::AddOutput(mean, "0", "Mean");
    const zel::TagListsBuild tags = Tags();

    std::vector<std::string> calculations;
    for (const auto& entry : tags.Chosen)
        if (entry.Kind == zel::kCalculationEntry) calculations.push_back(entry.Label);
    // Each averaging output names the input it averages (outputs 0 and 1 input 1, 2 and 3
    // input 2), by the text after the first "=" of that input's check.
    ASSERT_EQ(calculations.size(), 4U);
    EXPECT_EQ(calculations[0], "Sum; Total 7");
    EXPECT_EQ(calculations[1], "Sum; Total 3");
    EXPECT_EQ(calculations[2].rfind("Mean; ", 0), 0U) << calculations[2];
    EXPECT_NE(calculations[2].find("Level"), std::string::npos) << calculations[2];
    EXPECT_EQ(calculations[3].rfind("Spread; ", 0), 0U) << calculations[3];
    EXPECT_NE(calculations[3].find("Count"), std::string::npos) << calculations[3];

    // The averaging driver is offered once, by its name, never output by output; the sum's
    // output is in use and no longer offered.
    int averaging = 0;
    for (const auto& entry : tags.Available) {
        if (entry.OwnerId == "MID") {
            ++averaging;
            EXPECT_EQ(entry.Label, "Mean and spread");
            EXPECT_TRUE(entry.OutputId.empty());
        }
        EXPECT_NE(entry.OwnerId, "S");
    }
    EXPECT_EQ(averaging, 1);
    EXPECT_EQ(tags.Chosen.back().OwnerPosition, 2);  // the third calculation of the document
}

TEST_F(ParameterLists, ACalculationWhoseInputsFindNothingIsNotOffered) {
    // The sum takes "sensor.A.*" and "sensor.D.1": without a counter it cannot be fed.
    Sensor("1", "A");
    std::vector<std::string> owners;
    for (const auto& entry : Tags().Available) owners.push_back(entry.OwnerId);
    EXPECT_EQ(std::count(owners.begin(), owners.end(), "S"), 0);
    Sensor("2", "D");
    owners.clear();
    for (const auto& entry : Tags().Available) owners.push_back(entry.OwnerId);
    EXPECT_EQ(std::count(owners.begin(), owners.end(), "S"), 1);
}

TEST_F(ParameterLists, AvailableSensorDriversFollowExcludesAndTheOptionBoard) {
    const auto offered = [&] {
        std::vector<std::string> ids;
        for (const auto& choice :
             zel::BuildSensorLists(world_.document, world_.mask, world_.catalogue.get())
                 .AvailableDrivers)
            ids.push_back(choice.Id);
        return ids;
    };
    const std::vector<std::string> all = offered();
    ASSERT_NE(std::find(all.begin(), all.end(), "M"), all.end());
    // A counter excludes the Modbus sensor; the same driver stays offered after use.
    Sensor("1", "D");
    std::vector<std::string> ids = offered();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "M"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "D"), ids.end());
    // A second counter, its driver named in another case, is the same driver.
    Sensor("2", "d");
    EXPECT_EQ(offered(), ids);
    // A board the Modbus sensor does not support.
    world_.document.Sensors = std::make_unique<TZelSensors>();
    zel::test::FitOptionBoard(world_.document, "GSM");
    ids = offered();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "M"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "A"), ids.end());
    // "*" excludes every driver.
    world_.mask->FindSensorDriver("R")->Exclude = "X, *";
    Sensor("1", "R");
    EXPECT_TRUE(offered().empty());
}

}  // namespace
