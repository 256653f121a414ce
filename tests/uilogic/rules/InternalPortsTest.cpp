/*
 * Tests the port rules of InternalPorts against a small terminal type and configuration documents
 * built in memory. BuildInternalPorts turns the terminals of a "COMPORT" type into a list with a
 * blank first entry. Which ports appear depends on the device type, on whether the link runs over
 * a modem and on the document's option boards. Each port is named after the sensor or data output
 * using it, and the list carries a selected index. PassThroughAsksSettings, SensorOnPort and
 * DeviceSettings decide whether and how pass-through settings are asked and converted. The helpers
 * hang one input or output on each item, which is all these rules look at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/InternalPorts.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelBaudRate.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelOptionBoard.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelTerminalType.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel {
namespace {

// One terminal of the test port type; the defaults give a port that names no option board and is
// used by a single item.
struct Port {
    const char* id;
    const char* name;
    const char* device;
    // Copied to OptionBoards: COM3 lists "GSM", and the cases below drop it when the document
    // holds only an ETH board but keep it with a GSM board or with no hardware at all.
    const char* boards = "";
    // Copied to MultiUse: in the naming test COM4 keeps its device text although a data output
    // sits on it.
    bool multiUse = false;
};

// A "COMPORT" terminal type with the given ports.
std::unique_ptr<TZelTerminalType> Ports(const std::vector<Port>& ports) {
    // The type's Id is "COMPORT", the terminal type that AddDataOutput always uses and the one
    // AddSensor must be given for a sensor to count on a port.
    auto type = std::make_unique<TZelTerminalType>();
    type->Id = "COMPORT";
    type->Terminals = std::make_unique<TZelTerminals>();
    for (const Port& port : ports) {
        auto terminal = std::make_unique<TZelTerminal>();
        terminal->Id = port.id;
        terminal->Name = port.name;
        terminal->Device = port.device;
        terminal->OptionBoards = port.boards;
        terminal->MultiUse = port.multiUse;
        type->Terminals->Add(std::move(terminal));
    }
    return type;
}

// COM0 is the console and is never offered (no case expects id "0"); COM3 is tied to the GSM board
// and COM4 may be shared.
std::unique_ptr<TZelTerminalType> FivePorts() {
    return Ports({{"0", "COM0", "(console)"},
                  {"1", "COM1", "RS-232"},
                  {"2", "COM2", "RS-485"},
                  {"3", "COM3", "RS-485", "GSM"},
                  {"4", "COM4", "RS-232", "", true}});
}

// Only DeviceType is set; Sensors, Actuators and Hardware stay null until a helper or a test
// creates them, so the rules also meet documents without those lists.
std::unique_ptr<TZelConfigXml> Document(const std::string& deviceType) {
    auto document = std::make_unique<TZelConfigXml>();
    document->DeviceType = deviceType;
    return document;
}

// The sensor list is made on first use, so later calls add to the same list; each sensor gets no
// Id and exactly one input holding the given terminal type and terminal.
void AddSensor(TZelConfigXml& document, const std::string& name, const std::string& terminalType,
               const std::string& terminal) {
    if (!document.Sensors) document.Sensors = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Name = name;
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    auto input = std::make_unique<TZelSensorInput>();
    input->TerminalType = terminalType;
    input->Terminal = terminal;
    sensor->Inputs->Add(std::move(input));
    document.Sensors->Add(std::move(sensor));
}

// Each data output gets one output on a COMPORT terminal, so it always competes for a port.
void AddDataOutput(TZelConfigXml& document, const std::string& name, const std::string& terminal) {
    if (!document.Actuators) document.Actuators = std::make_unique<TZelActuators>();
    auto actuator = std::make_unique<TZelActuator>();
    actuator->Name = name;
    actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
    auto output = std::make_unique<TZelActuatorOutput>();
    output->TerminalType = "COMPORT";
    output->Terminal = terminal;
    actuator->Outputs->Add(std::move(output));
    document.Actuators->Add(std::move(actuator));
}

// The texts in list order, so a comparison checks the order of the entries as well as their
// content.
std::vector<std::string> Texts(const InternalPortList& list) {
    std::vector<std::string> texts;
    for (const InternalPortEntry& entry : list.Entries) texts.push_back(entry.Text);
    return texts;
}

std::vector<std::string> Ids(const InternalPortList& list) {
    std::vector<std::string> ids;
    for (const InternalPortEntry& entry : list.Entries) ids.push_back(entry.Id);
    return ids;
}

TEST(InternalPortsTest, OffersThePortsByTheLinkAndTheBoard) {
    const auto ports = FivePorts();
    const struct {
        const char* what;
        const char* deviceType;
        bool overModem;
        const char* board;
        std::vector<std::string> ids;
    } cases[] = {
        {"direct cable: all but 0", "ZEL93III", false, "", {"", "1", "2", "3", "4"}},
        {"modem to a ZEL93III: not 2", "ZEL93III", true, "", {"", "1", "3", "4"}},
        {"modem to a ZEL70: not 2", "ZEL70", true, "", {"", "1", "3", "4"}},
        {"modem to a ZEL62: not 2", "ZEL62", true, "", {"", "1", "3", "4"}},
        {"modem to a ZEL93II: not 4", "ZEL93II", true, "", {"", "1", "2", "3"}},
        {"a board: only its ports", "ZEL93III", false, "GSM", {"", "1", "2", "3", "4"}},
        {"another board: not the GSM port", "ZEL93III", false, "ETH", {"", "1", "2", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = Document(c.deviceType);
        TZelConfigXml& document = *made;
        // An empty board leaves Hardware null; otherwise the document holds exactly that one
        // option board.
        if (*c.board != '\0') {
            document.Hardware = std::make_unique<TZelHardware>();
            auto board = std::make_unique<TZelOptionBoard>();
            board->Id = c.board;
            document.Hardware->Add(std::move(board));
        }
        // No item sits on a port here, so the selection stays on the blank entry at index 0, whose
        // text is a single space.
        const InternalPortList list = BuildInternalPorts(document, ports.get(), c.overModem);
        EXPECT_EQ(Ids(list), c.ids);
        EXPECT_EQ(list.Selected, 0);
        EXPECT_EQ(list.Entries.front().Text, " ");
    }
}

TEST(InternalPortsTest, NamesPortsAfterTheItemsOnThem) {
    const auto ports = FivePorts();
    const auto made = Document("ZEL93III");
    TZelConfigXml& document = *made;
    // A data output comes after the sensors whatever the order they were made in.
    AddDataOutput(document, "Printer", "2");
    AddDataOutput(document, "Shared", "4");  // a port several may use: left alone
    // Its input is on AIN1, not COMPORT, so its terminal "3" does not name COM3.
    AddSensor(document, "Analog", "AIN1", "3");
    // Level and Sonde both sit on port 3; the expected "COM3 Sonde" shows that the later sensor
    // gives the name.
    AddSensor(document, "Level", "COMPORT", "3");
    AddSensor(document, "Sonde", "COMPORT", "3");
    AddSensor(document, "Console", "COMPORT", "0");  // never the blank entry
    // "x" matches no port id and names nothing.
    AddSensor(document, "Odd", "COMPORT", "x");
    const InternalPortList list = BuildInternalPorts(document, ports.get(), false);
    // COM1 has no item and shows name plus device; COM2 takes the data output's name; COM4 is
    // multi-use and keeps "RS-232" although Shared is on it.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{" ", "COM1 RS-232", "COM2 Printer",
                                                     "COM3 Sonde", "COM4 RS-232"}));
    // Index 3 is the COM3 entry: blank 0, COM1 1, COM2 2, COM3 3.
    EXPECT_EQ(list.Selected, 3);  // the first named port, in the order items are named
}

// On a ZEL93II over a cable, port 2 is kept, because only the modem link drops port 4 there; with
// no sensor on any port, the data output's COM2 at index 2 is selected.
TEST(InternalPortsTest, ADataOutputAloneChoosesItsPort) {
    const auto ports = FivePorts();
    const auto made = Document("ZEL93II");
    TZelConfigXml& document = *made;
    AddDataOutput(document, "Printer", "2");
    const InternalPortList list = BuildInternalPorts(document, ports.get(), false);
    EXPECT_EQ(list.Entries[2].Text, "COM2 Printer");
    EXPECT_EQ(list.Selected, 2);
}

// Without a port type, the sensor on port 3 has nothing to name, and only the blank entry is left.
TEST(InternalPortsTest, NoPortTypeGivesTheBlankEntryOnly) {
    const auto made = Document("ZEL93III");
    TZelConfigXml& document = *made;
    AddSensor(document, "Level", "COMPORT", "3");
    const InternalPortList list = BuildInternalPorts(document, nullptr, false);
    EXPECT_EQ(Ids(list), std::vector<std::string>{""});
    EXPECT_EQ(list.Selected, 0);
}

// Of these pairs, only ZEL93III port 3, ZEL70 port 1 and ZEL62 port 3 ask for settings; ZEL93II
// and ZEL717 ask on neither port given.
TEST(InternalPortsTest, AsksForTheSettingsByDeviceAndPort) {
    const struct {
        const char* deviceType;
        const char* port;
        bool asks;
    } cases[] = {
        {"ZEL93III", "1", false}, {"ZEL93III", "2", false}, {"ZEL93III", "3", true},
        {"ZEL70", "2", false},    {"ZEL70", "1", true},     {"ZEL62", "3", true},
        {"ZEL62", "2", false},    {"ZEL93II", "5", false},  {"ZEL717", "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deviceType) + " port " + c.port);
        EXPECT_EQ(PassThroughAsksSettings(c.deviceType, c.port), c.asks);
    }
}

// Sonde's terminal "03" answers for port "3", while Odd's "x" does not answer for "x"; Analog is
// on AIN1 and never counts.
TEST(InternalPortsTest, AConfiguredSensorOnThePortGivesItsSettings) {
    const auto made = Document("ZEL70");
    TZelConfigXml& document = *made;
    AddSensor(document, "Analog", "AIN1", "3");
    AddSensor(document, "Sonde", "COMPORT", "03");
    AddSensor(document, "Odd", "COMPORT", "x");
    EXPECT_TRUE(SensorOnPort(document, "3"));
    EXPECT_FALSE(SensorOnPort(document, "1"));
    EXPECT_FALSE(SensorOnPort(document, "x"));
}

// Baud ids map to rates by name: id 5 gives 9600 and id 7 gives 38400; id 6 is left out to test an
// unknown id.
TEST(InternalPortsTest, ConvertsTheIdsForTheDevice) {
    sim::GlobalsGuard globals;
    TZelProgramXml catalogue;
    catalogue.BaudRates = std::make_unique<TZelBaudRates>();
    for (const auto& [id, name] : {std::pair{"5", "9600"}, std::pair{"7", "38400"}}) {
        auto rate = std::make_unique<TZelBaudRate>();
        rate->Id = id;
        rate->Name = name;
        catalogue.BaudRates->Add(std::move(rate));
    }
    // On ZEL70 and ZEL62 the baud id becomes bit/s through the catalogue (7 gives 38400), an
    // unknown id gives 0 and 0 stays 0. On ZEL70 version 1.7 a mode above 255 is sent as 0 while
    // 255 passes; 1.8 keeps 256. A ZEL93III gets both ids unchanged.
    const struct {
        const char* what;
        const char* deviceType;
        int major;
        int minor;
        PassThroughSettings ids;
        PassThroughSettings sent;
    } cases[] = {
        {"ZEL70 baud id to bit/s", "ZEL70", 1, 8, {3, 7}, {3, 38400}},
        {"ZEL62 baud id to bit/s", "ZEL62", 2, 0, {300, 5}, {300, 9600}},
        {"unknown baud id", "ZEL70", 1, 8, {3, 6}, {3, 0}},
        {"baud 0 stays", "ZEL70", 1, 8, {3, 0}, {3, 0}},
        {"version 1.7, mode above 255", "ZEL70", 1, 7, {256, 5}, {0, 9600}},
        {"version 1.7, mode 255", "ZEL70", 1, 7, {255, 5}, {255, 9600}},
        {"version 1.8 keeps the mode", "ZEL70", 1, 8, {256, 5}, {256, 9600}},
        {"935xx takes the ids", "ZEL93III", 1, 0, {300, 5}, {300, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PassThroughSettings sent =
            DeviceSettings(c.deviceType, c.major, c.minor, c.ids, &catalogue);
        // Mode and Baud are compared one by one, so a failure names the field.
        EXPECT_EQ(sent.Mode, c.sent.Mode);
        EXPECT_EQ(sent.Baud, c.sent.Baud);
    }
}

}  // namespace
}  // namespace zel
