// The sensor dialog's rules: the input's terminal, mode, baud rate and address choices, the
// SDI-12 bus of the 070 family, the sensor-parameter button and OK's check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/logic/SensorInputEditor.h"
#include "model/ZelHardware.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelTerminalType.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::ComboChoices;
using zel::SensorInputEditor;
using zel::test::DialogWorld;

std::vector<std::string> Keys(const ComboChoices& choices) {
    std::vector<std::string> keys;
    for (const zel::ComboEntry& entry : choices.Entries) keys.push_back(entry.Key);
    return keys;
}

class SensorInputEditorTest : public ::testing::Test {
protected:
    TZelSensorInput& InputOf(TZelSensor& sensor) { return *sensor.Inputs->First(); }

    void FitBoard(const std::string& board) {
        world.document.Hardware = std::make_unique<TZelHardware>();
        auto fitted = std::make_unique<TZelOptionBoard>();
        fitted->Id = board;
        world.document.Hardware->Add(std::move(fitted));
    }

    // The ZEL70 mask current, its bus terminals given the SDI-12 mode "4", and a sensor on
    // BUS1 whose driver offers RS-485 (protocol BUS99) and SDI-12, at 9600 or the rate "3".
    TZelSensor& Zel70BusSensor() {
        world.document.SetDeviceType("ZEL70", 2, 0);
        world.mask = world.catalogue->DeviceMaskFor(*world.catalogue->FindDeviceType("ZEL70"));
        CurrentDeviceType = world.mask;
        TZelTerminalType& bus = *world.mask->FindTerminalType("BUS");
        auto sdi = std::make_unique<TZelTerminalMode>();
        sdi->Id = "4";
        sdi->Name = "SDI-12 bus";
        bus.Modes->Add(std::move(sdi));
        bus.FindTerminal("BUS1")->Modes = "RS485,4";
        auto rate = std::make_unique<TZelBaudRate>();
        rate->Id = "3";
        rate->Name = "1200";
        world.catalogue->BaudRates->Add(std::move(rate));
        TZelSensorInputDriver& input = *world.mask->FindSensorDriver("SDI12SENS")->Inputs->First();
        input.TerminalModes = "RS485,4";
        input.BaudRates = "B9600,3";
        input.Protocols = "BUS99,SDI12";

        TZelSensor& sensor = world.AddSensor("1", "SDI12SENS", "Probe");
        TZelSensorInput& wired = DialogWorld::AddSensorInput(sensor, "1", "BUS", "BUS1");
        wired.TerminalMode = "RS485";
        wired.BaudRate = "B9600";
        wired.Address = "b";
        return sensor;
    }

    DialogWorld world;
};

TEST_F(SensorInputEditorTest, ADriverWithSeveralInputsOffersNoInputRow) {
    TZelSensor& pair = world.AddSensor("1", "N", "Pair");
    DialogWorld::AddSensorInput(pair, "1", "AIN", "AIN2");
    SensorInputEditor editor(world.Context(), pair);
    EXPECT_EQ(editor.Input(), nullptr);
    EXPECT_FALSE(editor.InputRowShown);
    for (const ComboChoices* list : {&editor.Terminal, &editor.Mode, &editor.BaudRate}) {
        EXPECT_TRUE(list->Entries.empty());
        EXPECT_FALSE(list->State.Shown);
    }
    EXPECT_FALSE(editor.AddressState.Shown);
    EXPECT_TRUE(editor.ParametersShown());

    // OK leaves the inputs as they were.
    pair.Inputs->First()->Terminal = "AIN2";
    editor.Accept("");
    EXPECT_EQ(pair.Inputs->First()->Terminal, "AIN2");
    EXPECT_EQ(pair.Inputs->First()->Next, nullptr);
}

TEST_F(SensorInputEditorTest, AMissingInputIsMadeFromTheDriver) {
    TZelSensor& tank = world.AddSensor("1", "A", "Tank");
    SensorInputEditor editor(world.Context(), tank);
    ASSERT_NE(editor.Input(), nullptr);
    EXPECT_EQ(InputOf(tank).Terminal, "AI1");
    EXPECT_EQ(Keys(editor.Terminal), (std::vector<std::string>{"AI1", "AI2"}));
    EXPECT_EQ(editor.Terminal.SelectedKey(), "AI1");
    // AI1 supports both modes the driver allows, in the type's order.
    EXPECT_EQ(Keys(editor.Mode), (std::vector<std::string>{"V", "MA"}));
    EXPECT_EQ(editor.Mode.SelectedKey(), "MA");
    EXPECT_TRUE(editor.Mode.State.Enabled);
    // No baud rate and no protocol: those two are hidden, the row is not.
    EXPECT_FALSE(editor.BaudRate.State.Shown);
    EXPECT_FALSE(editor.AddressState.Shown);
    EXPECT_TRUE(editor.InputRowShown);

    // AI2 supports "MA" only: chosen as the single entry, the list disabled.
    editor.ChooseTerminal(1);
    EXPECT_EQ(Keys(editor.Mode), (std::vector<std::string>{"MA"}));
    EXPECT_EQ(editor.Mode.SelectedKey(), "MA");
    EXPECT_FALSE(editor.Mode.State.Enabled);
    EXPECT_TRUE(editor.Accept("").IsAccepted());
    EXPECT_EQ(InputOf(tank).Terminal, "AI2");
    EXPECT_EQ(InputOf(tank).TerminalMode, "MA");
}

TEST_F(SensorInputEditorTest, TheFittedBoardLimitsTheTerminals) {
    struct Case {
        const char* board;
        std::vector<std::string> terminals;
    };
    const Case cases[] = {
        {"", {"COM1", "COM2"}},  // no board: every terminal
        {"RS485", {"COM1", "COM2"}},
        {"GSM", {"COM1"}},  // COM2 needs the RS-485 board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        if (*c.board != '\0') FitBoard(c.board);
        TZelSensor& sensor = world.AddSensor(c.board, "M", "Meter");
        DialogWorld::AddSensorInput(sensor, "1", "COM", "COM1");
        SensorInputEditor editor(world.Context(), sensor);
        EXPECT_EQ(Keys(editor.Terminal), c.terminals);
    }
}

TEST_F(SensorInputEditorTest, AddressesFollowTheProtocol) {
    // Driver B: mode "2" speaks BUS99 (addresses 0 to 99), "8" as well; NMEA is not
    // addressable. Driver M speaks MODBUS (1 to 247).
    TZelSensor& bus = world.AddSensor("1", "B", "Bus");
    TZelSensorInput& input = DialogWorld::AddSensorInput(bus, "1", "SER", "SER1");
    input.TerminalMode = "2";
    input.BaudRate = "B9600";
    input.Address = "17";
    {
        SensorInputEditor editor(world.Context(), bus);
        EXPECT_EQ(input.Protocol, "BUS99");
        EXPECT_FALSE(editor.Address.Editable);
        ASSERT_EQ(editor.Address.List.Entries.size(), 100u);
        EXPECT_EQ(editor.Address.List.Entries.front().Text, "0");
        EXPECT_EQ(editor.Address.List.SelectedKey(), "17");
        EXPECT_TRUE(editor.AddressState.Shown);
    }
    // An address not in the range: the first is chosen.
    input.Address = "x";
    EXPECT_EQ(SensorInputEditor(world.Context(), bus).Address.List.SelectedKey(), "0");

    // A protocol without bounds: free text holding the stored address.
    world.catalogue->FindProtocol("BUS99")->MinAddr = -1;
    input.Address = "A7";
    SensorInputEditor editor(world.Context(), bus);
    EXPECT_TRUE(editor.Address.Editable);
    EXPECT_EQ(editor.Address.Text, "A7");
    EXPECT_TRUE(editor.AddressState.Shown);
    // Typed, it is a whole number like every typed count: anything else is refused by name
    // and the stored address stays.
    for (const char* typed : {"", "A7", "2.5", "-1"}) {
        SCOPED_TRACE(typed);
        const AcceptResult refused = editor.Accept(typed);
        EXPECT_EQ(refused.Outcome, AcceptResult::Kind::Failed);
        EXPECT_EQ(refused.Text, "TYPED_WHOLE_NUMBER_REFUSED");
        EXPECT_EQ(input.Address, "A7");
    }
    EXPECT_TRUE(editor.Accept(" 12 ").IsAccepted());
    EXPECT_EQ(input.Address, "12");

    // Not addressable: no address shown; OK writes none and the check puts in the driver's
    // default.
    world.catalogue->FindProtocol("BUS99")->Addressable = false;
    SensorInputEditor none(world.Context(), bus);
    EXPECT_FALSE(none.AddressState.Shown);
    none.Accept("ignored");
    EXPECT_EQ(input.Address, "1");
}

TEST_F(SensorInputEditorTest, AnSdi12ModeTakesItsProtocolRateAndAddresses) {
    TZelSensor& sensor = Zel70BusSensor();
    TZelSensorInput& input = InputOf(sensor);
    SensorInputEditor editor(world.Context(), sensor);
    EXPECT_EQ(Keys(editor.Mode), (std::vector<std::string>{"RS485", "4"}));
    EXPECT_EQ(input.Protocol, "BUS99");
    EXPECT_EQ(editor.Address.List.Entries.size(), 100u);

    editor.ChooseMode(1);
    EXPECT_EQ(input.Protocol, "SDI12");
    EXPECT_EQ(editor.BaudRate.SelectedKey(), "3");
    ASSERT_EQ(editor.Address.List.Entries.size(), 62u);
    EXPECT_EQ(editor.Address.List.Entries[10].Text, "A");
    EXPECT_EQ(editor.Address.List.Entries[61].Text, "z");
    EXPECT_EQ(editor.Address.List.SelectedKey(), "b");  // case counts: "b" is not "B"

    // Back to RS-485: the driver's first protocol again, with its addresses.
    editor.ChooseMode(0);
    EXPECT_EQ(input.Protocol, "BUS99");
    EXPECT_EQ(editor.Address.List.Entries.size(), 100u);
    EXPECT_EQ(editor.Address.List.SelectedKey(), "0");

    // Another device type: mode "4" is no SDI-12 bus.
    world.document.DeviceType = "ZEL717";
    editor.ChooseMode(1);
    EXPECT_EQ(input.Protocol, "BUS99");
}

TEST_F(SensorInputEditorTest, TheSensorParameterButtonPerDeviceType) {
    for (const char* id : {"11", "31", "44", "45", "48"}) {
        auto driver = std::make_unique<TZelSensorDriver>();
        driver->Id = id;
        world.mask->SensorDrivers->Add(std::move(driver));
    }
    struct Case {
        const char* deviceType;
        const char* driver;
        bool offered;
    };
    const Case cases[] = {
        {"ZEL93II", "11", true},  {"ZEL93II", "44", false}, {"ZEL93III", "11", true},
        {"ZEL93III", "44", true}, {"ZEL93III", "48", true}, {"ZEL93III", "31", false},
        {"ZEL70", "31", true},    {"ZEL70", "45", true},    {"ZEL62", "31", true},
        {"ZEL62", "45", true},    {"ZEL62", "11", false},   {"ZEL717", "11", false},
        {"zel70", "31", false},  // device-type keys compare exactly
        {"ZEL70", "GONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deviceType) + " " + c.driver);
        world.document.DeviceType = c.deviceType;
        TZelSensor& sensor = world.AddSensor(c.driver, c.driver, "Probe");
        EXPECT_EQ(SensorInputEditor(world.Context(), sensor).OffersSensorParameters(), c.offered);
    }
}

TEST_F(SensorInputEditorTest, OkRefusesAnUnfinishedChoiceSilently) {
    TZelSensor& meter = world.AddSensor("1", "M", "Meter");
    TZelSensorInput& input = DialogWorld::AddSensorInput(meter, "1", "COM", "COM1");
    input.TerminalMode = "RS485";
    input.BaudRate = "B38400";  // not allowed: nothing chosen among two rates
    SensorInputEditor editor(world.Context(), meter);
    EXPECT_EQ(Keys(editor.BaudRate), (std::vector<std::string>{"B9600", "B19200"}));
    EXPECT_FALSE(editor.BaudRate.HasSelection());
    EXPECT_EQ(editor.Accept("").Outcome, AcceptResult::Kind::Refused);
    EXPECT_EQ(input.BaudRate, "B38400");
    editor.ChooseBaudRate(1);
    EXPECT_TRUE(editor.Accept("").IsAccepted()) << editor.Accept("").Text;
    EXPECT_EQ(input.BaudRate, "B19200");
    EXPECT_EQ(input.Address, "1");  // MODBUS 1..247, the stored "" read as 0: the first
}

TEST_F(SensorInputEditorTest, SingleChoicesHiddenWithTheRowAreStillWritten) {
    // Driver R: only SER2, mode "2", 9600 baud, no protocol: nothing left to choose.
    TZelSensor& line = world.AddSensor("1", "R", "Line");
    TZelSensorInput& input = DialogWorld::AddSensorInput(line, "1", "SER", "SER1");
    input.TerminalMode = "8";
    SensorInputEditor editor(world.Context(), line);
    EXPECT_FALSE(editor.InputRowShown);
    EXPECT_FALSE(editor.ParametersShown());
    EXPECT_EQ(line.Parameters, nullptr);
    const AcceptResult result = editor.Accept("");
    EXPECT_EQ(input.Terminal, "SER2");
    EXPECT_EQ(input.TerminalMode, "2");
    EXPECT_EQ(input.BaudRate, "B9600");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
}

TEST_F(SensorInputEditorTest, OkChecksTheSensorWithoutItsOutputs) {
    TZelSensor& tank = world.AddSensor("1", "A", "Tank");
    DialogWorld::AddSensorInput(tank, "1", "AI", "AI1").TerminalMode = "MA";
    DialogWorld::AddOutput(tank, "9", "No such output");
    SensorInputEditor editor(world.Context(), tank);
    const AcceptResult result = editor.Accept("");
    EXPECT_TRUE(result.IsAccepted()) << result.Text;
    ASSERT_NE(tank.Outputs, nullptr);
    EXPECT_EQ(tank.Outputs->First()->Id, "9");

    // The sensor's own lists do count: a bad parameter fails.
    tank.Parameters->First()->Value = "99";
    const AcceptResult bad = SensorInputEditor(world.Context(), tank).Accept("");
    EXPECT_EQ(bad.Outcome, AcceptResult::Kind::Failed);
    EXPECT_NE(tank.Outputs, nullptr);
}

TEST_F(SensorInputEditorTest, ADriverTheMaskLacksOffersNothingAndFails) {
    TZelSensor& ghost = world.AddSensor("1", "GONE", "Ghost");
    DialogWorld::AddParameter(ghost, "X", "1");
    SensorInputEditor editor(world.Context(), ghost);
    EXPECT_EQ(editor.Driver(), nullptr);
    EXPECT_FALSE(editor.InputRowShown);
    EXPECT_FALSE(editor.OffersSensorParameters());
    EXPECT_EQ(ghost.Parameters, nullptr);
    const AcceptResult result = editor.Accept("");
    EXPECT_EQ(result.Outcome, AcceptResult::Kind::Failed);
    EXPECT_FALSE(result.Text.empty());
}

}  // namespace
