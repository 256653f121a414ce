// New items are valid as they are made: free terminals of their kind, tag names and codes no
// other value uses, and a refusal that adds nothing where no terminal is free. On the shipped
// catalogue's ZEL-93 III (analog inputs AI 0 to AI 8, analog outputs AO 0 to AO 4).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/ItemEditing.h"
#include "app/logic/rules/NewItems.h"
#include "dialogs/logic/TagItems.h"
#include "model/Globals.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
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
#include "platform/MessageText.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/SourcePaths.h"

namespace {

class NewItems : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = std::make_unique<TZelProgramXml>();
        ASSERT_TRUE(catalogue->LoadFromFile(zel::sim::SourceDataDir() + "/zelprogrammer.xml"))
            << catalogue->LastError;
        ProgramXml = catalogue.get();
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL93III"));
        ASSERT_NE(mask, nullptr);
        CurrentDeviceType = mask;
        ASSERT_TRUE(document.SetDeviceType("ZEL93III", 1, 0));
        ConfigXml = &document;
    }

    const TZelSensorDriver& Driver(const char* name) {
        for (const TZelSensorDriver& driver : zel::ListItems(mask->SensorDrivers.get()))
            if (driver.Name == name) return driver;
        throw std::runtime_error(std::string("no sensor driver ") + name);
    }
    TZelSensor* Add(const char* name, std::string* refusal = nullptr) {
        TZelSensor* added = nullptr;
        const std::string text = zel::AddNewSensor(document, *mask, Driver(name), added);
        if (refusal != nullptr) *refusal = text;
        return added;
    }
    static std::vector<std::string> Terminals(const TZelSensor& sensor) {
        std::vector<std::string> terminals;
        for (const TZelSensorInput& input : zel::ListItems(sensor.Inputs.get()))
            terminals.push_back(input.Terminal);
        return terminals;
    }
    static std::vector<std::string> Names(const TZelSensor& sensor) {
        std::vector<std::string> names;
        for (const TZelInternalOutput& output : zel::ListItems(sensor.Outputs.get()))
            names.push_back(output.Name + "/" + output.Code);
        return names;
    }
    bool Valid(TZelSensor& sensor) { return zel::CheckSensor(Pass(), sensor, false).Ok; }
    // Empty when the whole document validates, else the first failure.
    std::string WholeDocumentFailure() {
        bool ok = false;
        const std::string text = document.ValidateAll(ok, CurrentDeviceType, ProgramXml);
        return ok ? std::string() : text.empty() ? "failed" : text;
    }

    // A pass for one check, as the pages open it.
    zel::ValidationPass Pass() const {
        return zel::ValidationPass(document, mask, catalogue.get());
    }

    zel::sim::GlobalsGuard globals;
    std::unique_ptr<TZelProgramXml> catalogue;
    TZelDeviceMask* mask = nullptr;
    TZelConfigXml document;
};

TEST_F(NewItems, ASecondAnalogSensorTakesTheNextFreeInputAndAnUnusedName) {
    TZelSensor* analog = Add("Analog sensor");
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(Terminals(*analog), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Names(*analog), (std::vector<std::string>{"Value/AI"}));
    // The pair's first input would take AI 0 too, its second AI 1.
    TZelSensor* pair = Add("Two analog inputs");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(Terminals(*pair), (std::vector<std::string>{"1", "2"}));
    TZelSensor* again = Add("Analog sensor");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Terminals(*again), (std::vector<std::string>{"3"}));
    // "AI2" is the pair's second code already.
    EXPECT_EQ(Names(*again), (std::vector<std::string>{"Value 2/AI3"}));
    for (TZelSensor* sensor : {analog, pair, again}) EXPECT_TRUE(Valid(*sensor)) << sensor->Name;
}

TEST_F(NewItems, WhereNoTerminalIsFreeNothingIsAdded) {
    // Nine analog inputs: AI 0 to AI 8, then none is left.
    for (int i = 0; i < 9; ++i) ASSERT_NE(Add("Analog sensor"), nullptr) << i;
    std::string refusal;
    EXPECT_EQ(Add("Analog sensor", &refusal), nullptr);
    EXPECT_EQ(refusal, "NO_FREE_TERMINAL");
    int sensors = 0;
    for ([[maybe_unused]] const TZelSensor& sensor : zel::ListItems(document.Sensors.get()))
        ++sensors;
    EXPECT_EQ(sensors, 9);
    // Names and codes stay apart all the way: "Value" to "Value 9", "AI" to "AI9".
    EXPECT_EQ(
        Names(*static_cast<TZelSensor*>(TZelXmlNode::FindById(document.Sensors->Child.get(), "9"))),
        (std::vector<std::string>{"Value 9/AI9"}));
    EXPECT_EQ(WholeDocumentFailure(), "");
}

TEST_F(NewItems, SharedTerminalsStayShared) {
    // The serial ports are shared ("multiuse"): two Modbus sensors on the first one.
    TZelSensor* first = Add("Modbus sensor");
    TZelSensor* second = Add("Modbus sensor");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Terminals(*first), Terminals(*second));
    EXPECT_EQ(Names(*second), (std::vector<std::string>{"First value 2/MB12"}));
}

TEST_F(NewItems, AFurtherAnalogValueTakesAFreeInput) {
    TZelSensor* pair = Add("Two analog inputs");
    ASSERT_NE(pair, nullptr);
    // Its second value removed (with its input on AI 1), AI 1 taken by another sensor: the
    // value comes back on the next free input.
    TZelInternalOutput& second =
        *static_cast<TZelInternalOutput*>(TZelXmlNode::FindById(pair->Outputs->Child.get(), "2"));
    ASSERT_TRUE(zel::RemoveValue(document, pair, nullptr, second).Removed);
    EXPECT_EQ(Terminals(*pair), (std::vector<std::string>{"0"}));
    TZelSensor* analog = Add("Analog sensor");  // takes AI 1
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(Terminals(*analog), (std::vector<std::string>{"1"}));
    const TZelSensorDriver& driver = Driver("Two analog inputs");
    const TZelInternalOutputDriver& definition =
        *zel::FindListItem(driver.Outputs.get(), std::string_view("2"));
    EXPECT_EQ(zel::AddNewSensorOutput(document, *mask, *pair, definition), "");
    EXPECT_EQ(Terminals(*pair), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(WholeDocumentFailure(), "");
}

TEST_F(NewItems, AnAnalogOutputTakesAFreeChannel) {
    const TZelActuatorDriver* driver = zel::FirstActuatorDriverOfType(mask, "analog");
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(Add("Analog sensor"), nullptr);
    std::vector<std::string> channels;
    for (int i = 0; i < 5; ++i) {
        std::optional<zel::AnalogOutputAdd> add =
            zel::BeginAnalogOutput(document, *driver, "sensor.1.1");
        ASSERT_TRUE(add);
        EXPECT_EQ(
            zel::PlaceNewActuatorOutput(document, *mask, *add->DataOutput, *add->Output, "Value"),
            "");
        channels.push_back(add->Output->Terminal);
        zel::FinishAnalogOutput(document, *add);
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    std::optional<zel::AnalogOutputAdd> sixth =
        zel::BeginAnalogOutput(document, *driver, "sensor.1.1");
    ASSERT_TRUE(sixth);
    EXPECT_EQ(
        zel::PlaceNewActuatorOutput(document, *mask, *sixth->DataOutput, *sixth->Output, "Value"),
        "NO_FREE_TERMINAL");
    zel::UndoAnalogOutput(*sixth);
    EXPECT_EQ(WholeDocumentFailure(), "");
}

TEST_F(NewItems, ADifferenceOfAValueWithItselfIsShownFirst) {
    ASSERT_NE(Add("Analog sensor"), nullptr);
    const TZelCalculationDriver* difference = mask->FindCalculationDriver("2");
    ASSERT_NE(difference, nullptr);
    std::unique_ptr<TZelCalculation> made = zel::CalculationFromDriver(*difference, true);
    // The only value of the document feeds both inputs.
    EXPECT_TRUE(zel::CheckCalculation(Pass(), *made).Ok);
    EXPECT_TRUE(zel::DifferenceOfOneValue(*made));
    ASSERT_NE(Add("Analog sensor"), nullptr);
    static_cast<TZelInternalInput*>(made->Inputs->Child->Next.get())->Input = "sensor.2.1";
    EXPECT_FALSE(zel::DifferenceOfOneValue(*made));
    // Only a difference is 0 by construction.
    made->Inputs->First()->Input = "sensor.2.1";
    EXPECT_TRUE(zel::DifferenceOfOneValue(*made));
    made->Type = "average";
    EXPECT_FALSE(zel::DifferenceOfOneValue(*made));
}

}  // namespace
