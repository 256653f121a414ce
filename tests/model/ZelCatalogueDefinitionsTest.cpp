/*
 * Checks that the catalogue definition classes read their attributes and children, answer id
 * lookups, filter by option board, create empty objects of their own kind, and clear their Used
 * marks selectively. The fixture tests share a catalogue loaded freshly for each test and its
 * ZEL717 device mask. The standalone tests parse a single element with ReadOne and need no
 * catalogue. Most checks are tables of rows run case by case under SCOPED_TRACE, so a failure
 * names the row. The language test reloads the catalogue under a replaced text lookup to show that
 * looked-up names are fixed at load time.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "tests/sim/CatalogueFixture.h"

namespace zel::test {
namespace {

// Each test gets its own loaded catalogue, so the Used marks and protocol state that some tests
// set cannot leak into others.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // On failure the loader fills error, and the assertion prints it.
        catalogue = sim::LoadFixtureCatalogue(&error);
        ASSERT_NE(catalogue, nullptr) << error;
        // The FindDeviceType result is dereferenced, so the fixture must contain a ZEL717 entry.
        m717 = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        ASSERT_NE(m717, nullptr);
    }

    std::unique_ptr<TZelProgramXml> catalogue;
    // Points into catalogue and is valid only while catalogue holds it.
    TZelDeviceMask* m717 = nullptr;
};

// One element read into a fresh object of class T.
template <class T>
std::unique_ptr<T> ReadOne(std::string_view xml) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromString(xml)) << xml;
    // The root element is read into a default-made T through T's own Read, so the tests see
    // exactly what Read derives from the attribute text.
    auto node = std::make_unique<T>();
    node->Read(doc.DocumentElement());
    return node;
}

// Each row gives the values expected from the fixture's ZEL717 parameters. HasMinRange and
// HasMaxRange are checked apart from the values: TZONE has only a maximum of 12, and its MinRange
// is 0 with HasMinRange false.
TEST_F(Catalogue, DeviceParametersOfEveryKind) {
    struct Row {
        const char* id;
        const char* type;
        const char* defaultValue;
        int minLen, maxLen;
        bool hasMin, hasMax;
        double min, max;
        bool readOnly, hidden, choice;
        const char* optionBoards;
    } rows[] = {
        {"SYSID", "string", "0001", 1, 8, false, false, 0, 0, false, false, true, ""},
        {"INTERVAL", "number", "60", 0, 0, true, true, 1, 3600, false, false, true, ""},
        {"OFFSET", "number", "0", 0, 0, false, false, 0, 0, false, false, true, ""},
        {"TZONE", "number", "1", 0, 0, false, true, 0, 12, false, false, true, ""},
        {"MODE", "option", "AUTO", 0, 0, false, false, 0, 0, false, false, true, ""},
        {"SERIAL", "string", "", 0, 10, false, false, 0, 0, true, false, true, ""},
        {"CHECKSUM", "number", "0", 0, 0, false, false, 0, 0, false, true, false, ""},
        {"PIN", "string", "", 0, 8, false, false, 0, 0, false, false, true, "GSM"},
        {"COMMSET", "group", "", 0, 0, false, false, 0, 0, false, false, false, ""},
    };
    // In the choice column, hidden CHECKSUM and group COMMSET offer no choice, while read-only
    // SERIAL still does.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        TZelDeviceParameter* p = m717->FindParameter(row.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Type, row.type);
        EXPECT_EQ(p->Default, row.defaultValue);
        EXPECT_EQ(p->MinLen, row.minLen);
        EXPECT_EQ(p->MaxLen, row.maxLen);
        EXPECT_EQ(p->HasMinRange, row.hasMin);
        EXPECT_EQ(p->HasMaxRange, row.hasMax);
        EXPECT_EQ(p->MinRange, row.min);
        EXPECT_EQ(p->MaxRange, row.max);
        EXPECT_EQ(p->ReadOnly, row.readOnly);
        EXPECT_EQ(p->Hidden, row.hidden);
        EXPECT_EQ(p->OffersChoice(), row.choice);
        EXPECT_EQ(p->OptionBoards, row.optionBoards);
        // The options list exists only for type "option", and the member list only for type
        // "group".
        EXPECT_EQ(p->Options != nullptr, std::string(row.type) == "option");
        EXPECT_EQ(p->Parameters != nullptr, std::string(row.type) == "group");
    }
    // The lower-case ids are expected to reach MODE and its option, so the lookups match ids
    // regardless of case.
    TZelDeviceParameter* mode = m717->FindParameter("mode");
    EXPECT_EQ(mode->FindOption("man")->Name, "Manual");
    // FindMember searches a group's members, and here a nested group's members in turn.
    TZelDeviceParameter* gprs = m717->FindParameter("COMMSET")->FindMember("GPRS");
    ASSERT_NE(gprs, nullptr);
    EXPECT_EQ(gprs->FindMember("APN")->Default, "internet");
}

TEST(DeviceParameter, ChildrenFollowTheTypeExactly) {
    // The body carries both an options list and a parameters list and closes the element, so each
    // case differs only in its opening tag.
    const char* body =
        "<options><option id='a'/><option id='b'/></options>"
        "<parameters><parameter id='m' type='string'/></parameters></parameter>";
    // An option parameter reads only the options list and leaves Parameters null.
    auto option = ReadOne<TZelDeviceParameter>(std::string("<parameter type='option'>") + body);
    ASSERT_NE(option->FirstOption(), nullptr);
    EXPECT_EQ(option->Parameters, nullptr);
    // A group reads only the members. The lookup "M" finds the member declared as 'm'.
    auto group = ReadOne<TZelDeviceParameter>(std::string("<parameter type='group'>") + body);
    EXPECT_EQ(group->Options, nullptr);
    ASSERT_NE(group->FindMember("M"), nullptr);
    // The type is compared exactly. 'Number' counts as none of the known types, so it gets neither
    // list and offers no choice, whereas a plain 'number' without ranges (OFFSET in the fixture)
    // does offer one.
    auto capital = ReadOne<TZelDeviceParameter>(std::string("<parameter type='Number'>") + body);
    EXPECT_EQ(capital->Options, nullptr);
    EXPECT_EQ(capital->Parameters, nullptr);
    EXPECT_FALSE(capital->OffersChoice());
}

// Flags take a number, and any nonzero value counts as true: '2' is true, while 'true' and 'yes'
// are false. A range sets its Has flag whenever the attribute is present, even if the text does
// not parse.
TEST(DeviceParameter, NumbersAndFlags) {
    struct Row {
        const char* attributes;
        bool readOnly, hidden;
        bool hasMin;
        double min;
        bool hasMax;
        double max;
        int minLen, maxLen;
    } rows[] = {
        {"readonly='1' hidden='2'", true, true, false, 0, false, 0, 0, 0},
        {"readonly='true' hidden='yes'", false, false, false, 0, false, 0, 0, 0},
        {"minrange='1e3' maxrange=' 2.5x '", false, false, true, 1000, true, 2.5, 0, 0},
        {"minrange='abc' maxrange='-7'", false, false, true, 0, true, -7, 0, 0},
        {"minlen='2' maxlen='x'", false, false, false, 0, false, 0, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        // From the rows: '1e3' reads as 1000, ' 2.5x ' as 2.5 (leading blanks and trailing junk
        // ignored), 'abc' as 0 with HasMinRange true, and maxlen 'x' as 0.
        auto p = ReadOne<TZelDeviceParameter>(std::string("<parameter type='number' ") +
                                              row.attributes + "/>");
        EXPECT_EQ(p->ReadOnly, row.readOnly);
        EXPECT_EQ(p->Hidden, row.hidden);
        EXPECT_EQ(p->HasMinRange, row.hasMin);
        EXPECT_EQ(p->MinRange, row.min);
        EXPECT_EQ(p->HasMaxRange, row.hasMax);
        EXPECT_EQ(p->MaxRange, row.max);
        EXPECT_EQ(p->MinLen, row.minLen);
        EXPECT_EQ(p->MaxLen, row.maxLen);
    }
}

// Rules from the rows: a visible string offers a choice, and hidden removes it. A number whose
// bounds are equal (5..5) offers none, while a single bound or 4..5 does. An option parameter
// needs at least two visible options. A group never offers a choice.
TEST(DeviceParameter, WhichDefinitionsOfferAChoice) {
    struct Row {
        const char* xml;
        bool choice;
    } rows[] = {
        {"<parameter type='string'/>", true},
        {"<parameter type='string' hidden='1'/>", false},
        {"<parameter type='number' minrange='5' maxrange='5'/>", false},
        {"<parameter type='number' minrange='5'/>", true},
        {"<parameter type='number' maxrange='5'/>", true},
        {"<parameter type='number' minrange='4' maxrange='5'/>", true},
        {"<parameter type='option'><options><option id='a'/></options></parameter>", false},
        {"<parameter type='option'><options><option id='a'/><option id='b'/></options>"
         "</parameter>",
         true},
        {"<parameter type='option' hidden='1'><options><option id='a'/><option id='b'/>"
         "</options></parameter>",
         false},
        {"<parameter type='option'/>", false},
        {"<parameter type='group'/>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xml);
        EXPECT_EQ(ReadOne<TZelDeviceParameter>(row.xml)->OffersChoice(), row.choice);
    }
}

// HardwareTerminalsAndModes checks hardware, terminals and modes of the ZEL717 mask, then the bus
// terminals of ZEL70. Lower-case ids such as "rs485" and "com2" are expected to find the fixture's
// entries.
TEST_F(Catalogue, HardwareTerminalsAndModes) {
    TZelDeviceHardware* hw = m717->FirstHardware();
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(hw->FindOptionBoard("rs485")->Name, "RS-485 board");
    TZelTerminalType* com = m717->FindTerminalType("com");
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->FindMode("RS485")->Name, "RS-485");
    TZelTerminal* com1 = com->FindTerminal("COM1");
    ASSERT_NE(com1, nullptr);
    // Device and BaudRate keep the text of the fixture's attributes.
    EXPECT_EQ(com1->Device, "X3");
    EXPECT_EQ(com1->BaudRate, "B9600");
    EXPECT_TRUE(com1->MultiUse);
    EXPECT_TRUE(com1->SupportsMode("RS485"));
    // COM1 declares modes, so a mode of its type that is not listed is refused.
    EXPECT_FALSE(com1->SupportsMode("RS422"));
    TZelTerminal* com2 = com->FindTerminal("com2");
    EXPECT_FALSE(com2->MultiUse);
    EXPECT_EQ(com2->OptionBoards, "RS485");
    // A terminal without a modes list offers every mode of its type.
    TZelTerminal* ai1 = m717->FindTerminalType("AI")->FindTerminal("AI1");
    EXPECT_TRUE(ai1->SupportsMode("V"));
    EXPECT_TRUE(ai1->SupportsMode("MA"));
    // AI2, unlike AI1, is expected to carry a modes list without V, so V is refused.
    EXPECT_FALSE(m717->FindTerminalType("AI")->FindTerminal("AI2")->SupportsMode("V"));

    // The family 4 bus terminals: the mode chooses the bus.
    TZelDeviceMask* m70 = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL70"));
    TZelTerminal* bus1 = m70->FindTerminalType("BUS")->FindTerminal("BUS1");
    EXPECT_TRUE(bus1->MultiUse);
    // "sdi12" in lower case is accepted, while MBUS is not among BUS1's modes.
    EXPECT_TRUE(bus1->SupportsMode("sdi12"));
    EXPECT_FALSE(bus1->SupportsMode("MBUS"));
}

// The table gives the same rule as the other flags: '1' and '-1' are true, while 'yes', '0' and a
// missing attribute are false.
TEST(Terminal, MultiUseAndSharingStateOnReading) {
    struct Row {
        const char* attribute;
        bool multiUse;
    } rows[] = {{"multiuse='1'", true},
                {"", false},
                {"multiuse='yes'", false},
                {"multiuse='0'", false},
                {"multiuse='-1'", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attribute);
        TZelTerminal terminal;
        // Sharing state set before Read must be reset by it, so a reread terminal starts with no
        // protocol use, baud rate or mode.
        terminal.ProtocolUse = true;
        terminal.ProtocolBaudRate = "B9600";
        terminal.ProtocolMode = "RS485";
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString(std::string("<terminal ") + row.attribute + "/>"));
        terminal.Read(doc.DocumentElement());
        EXPECT_EQ(terminal.MultiUse, row.multiUse);
        EXPECT_FALSE(terminal.ProtocolUse);
        EXPECT_EQ(terminal.ProtocolBaudRate, "");
        EXPECT_EQ(terminal.ProtocolMode, "");
    }
}

TEST_F(Catalogue, SensorDriverWithInputsAndOutputs) {
    // "a" is expected to find the driver the other tests fetch as "A".
    TZelSensorDriver* a = m717->FindSensorDriver("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name, "Analog sensor");
    EXPECT_EQ(a->SensorType, "analog");
    EXPECT_EQ(a->NormalInterval, 60.0f);
    EXPECT_EQ(a->AlarmInterval, 10.0f);
    EXPECT_EQ(a->FirstParameter()->Id, "FILTER");
    TZelSensorInputDriver* in = a->FirstInput();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->TerminalType, "AI");
    // FirstListItem returns the first entry of a comma list, here the terminals and the terminal
    // modes.
    EXPECT_EQ(TZelXmlNode::FirstListItem(in->Terminals), "AI1");
    EXPECT_EQ(TZelXmlNode::FirstListItem(in->TerminalModes), "MA");
    EXPECT_EQ(in->MinRange, 4.0f);
    EXPECT_EQ(in->MaxRange, 20.0f);

    // Outputs are found by their id, and OutputId repeats it.
    TZelInternalOutputDriver* level = a->FindOutput("1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name, "Level");
    EXPECT_EQ(level->Type, "Level");
    EXPECT_EQ(level->Unit, "m");
    EXPECT_EQ(level->Code, "A");
    EXPECT_EQ(level->OutputId, "1");
    EXPECT_EQ(level->Decimals, 2);
    EXPECT_EQ(level->LowBoundary, 0.0f);
    EXPECT_EQ(level->HighBoundary, 10.5f);
    EXPECT_TRUE(level->DefaultSelected);
    EXPECT_EQ(level->FirstParameter()->Id, "SCALE");
    TZelInternalOutputDriver* temperature = a->FindOutput("2");
    EXPECT_EQ(temperature->LowBoundary, -40.0f);
    EXPECT_FALSE(temperature->DefaultSelected);

    TZelSensorInputDriver* bus = m717->FindSensorDriver("M")->FirstInput();
    // Baud rates and protocols are kept as the comma text written in the fixture.
    EXPECT_EQ(bus->BaudRates, "B9600,B19200");
    EXPECT_EQ(bus->Protocols, "MODBUS,SDI12");
    EXPECT_EQ(bus->DefaultAddress, "1");
    // Excludes is expected to match the lower-case "m" against driver M. D excludes M but not A.
    EXPECT_TRUE(m717->FindSensorDriver("D")->Excludes("m"));
    EXPECT_FALSE(m717->FindSensorDriver("D")->Excludes("A"));
}

TEST_F(Catalogue, CalculationActuatorAndAlarmDrivers) {
    TZelCalculationDriver* sum = m717->FindCalculationDriver("S");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Type, "sum");
    // Input patterns are kept verbatim, including the blank after the comma.
    EXPECT_EQ(sum->FindInput("2")->Inputs, "sensor.D.1, calculation.S.1");
    EXPECT_EQ(sum->FirstOutput()->Name, "Sum");
    EXPECT_EQ(m717->FindCalculationDriver("V")->Type, "middle");

    TZelActuatorDriver* relay = m717->FindActuatorDriver("o");
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->Type, "digital");
    EXPECT_EQ(relay->NormalInterval, 60.0f);
    EXPECT_EQ(relay->AlarmInterval, 10.0f);
    // The relay driver excludes the actuator driver Q.
    EXPECT_TRUE(relay->Excludes("Q"));
    EXPECT_EQ(relay->FirstInput()->Inputs, "sensor.D.*");
    TZelActuatorOutputDriver* out = relay->FirstOutput();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Name, "O");  // family 2: an output is named by its code letter
    EXPECT_EQ(out->TerminalType, "DO");
    EXPECT_EQ(out->Terminals, "DO1,DO2");
    EXPECT_EQ(out->TerminalModes, "PULSE");
    // Q's current output carries a 4..20 range, like the analog sensor input.
    TZelActuatorOutputDriver* current = m717->FindActuatorDriver("Q")->FindOutput("1");
    EXPECT_EQ(current->MinRange, 4.0f);
    EXPECT_EQ(current->MaxRange, 20.0f);
    EXPECT_EQ(m717->FindActuatorDriver("Q")->FirstParameter()->Id, "GAIN");

    TZelAlarmDriver* limit = m717->FindAlarmDriver("L");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->LowLowLimit, -10.0f);
    EXPECT_EQ(limit->LowLimit, 0.0f);
    EXPECT_EQ(limit->HighLimit, 80.0f);
    EXPECT_EQ(limit->HighHighLimit, 100.0f);
    EXPECT_EQ(limit->Hysteresis, 0.5f);
    EXPECT_EQ(limit->AlarmDelay, 5);
    // The alarm driver's input pattern uses wildcards in all three parts.
    EXPECT_EQ(limit->FirstInput()->Inputs, "*.*.*");
}

// AlarmDelay must be a whole integer. '2.5' gives 0 rather than 2, surrounding blanks are trimmed
// (' 12 ' gives 12), and a missing attribute gives 0. Hysteresis is a float read from the leading
// numeric text, so '1.5e1x' gives 15.
TEST(AlarmDriver, AlarmDelayIsAnInteger) {
    EXPECT_EQ(ReadOne<TZelAlarmDriver>("<alarmdriver/>")->AlarmDelay, 0);
    EXPECT_EQ(ReadOne<TZelAlarmDriver>("<alarmdriver alarmdelay='2.5'/>")->AlarmDelay, 0);
    EXPECT_EQ(ReadOne<TZelAlarmDriver>("<alarmdriver alarmdelay=' 12 '/>")->AlarmDelay, 12);
    EXPECT_EQ(ReadOne<TZelAlarmDriver>("<alarmdriver hysteresis='1.5e1x'/>")->Hysteresis, 15.0f);
}

TEST(InternalOutputDriver, TypeFromTypeIdElseType) {
    // Every key is wrapped in angle brackets, so a looked-up type shows as "<key>" and an unlooked
    // one stays plain.
    ScopedTextLookup texts([](std::string_view key) { return "<" + std::string(key) + ">"; });
    EXPECT_EQ(ReadOne<TZelInternalOutputDriver>("<output typeid='TEMP' type='t'/>")->Type,
              "<TEMP>");
    // A blank typeid counts as absent, and the fallback type is trimmed: ' t ' becomes "t".
    EXPECT_EQ(ReadOne<TZelInternalOutputDriver>("<output typeid=' ' type=' t '/>")->Type, "t");
    EXPECT_EQ(ReadOne<TZelInternalOutputDriver>("<output/>")->Type, "");
    // 'yes' is not a true flag, '1.5' is not an integer count of decimals, and an unparsable
    // boundary stays 0.
    auto flags = ReadOne<TZelInternalOutputDriver>(
        "<output defaultselected='yes' decimals='1.5' lowboundary='x'/>");
    EXPECT_FALSE(flags->DefaultSelected);
    EXPECT_EQ(flags->Decimals, 0);
    EXPECT_EQ(flags->LowBoundary, 0.0f);
}

// The same optionboards text is read into four definition classes, and each must give the row's
// answer. From the rows: an empty list or a "*" entry admits any board. Entries and the board are
// trimmed and compared without case. "A,,B" admits an empty board, while "A, B" does not.
TEST(OptionBoardFilter, EveryFilteredDefinitionAppliesTheSameRule) {
    struct Row {
        const char* list;  // as written in the file (read trimmed)
        const char* board;
        bool admits;
    } rows[] = {
        {"", "ANY", true},   {"", "", true},       {"*", "X", true},        {"A,*", "Q", true},
        {"A, B", "b", true}, {"A, B", "A", true},  {"A, B", "C", false},    {" A ", "a", true},
        {"A", " a ", true},  {"A,B", "A,B", true}, {"GSM", "RS485", false}, {"A,,B", "", true},
        {"A, B", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("list '") + row.list + "' board '" + row.board + "'");
        // The attribute closes the element, so it is appended to each class's bare opening tag.
        const std::string attribute = std::string(" optionboards='") + row.list + "'/>";
        EXPECT_EQ(
            ReadOne<TZelDeviceParameter>("<parameter" + attribute)->SupportsOptionBoard(row.board),
            row.admits);
        EXPECT_EQ(ReadOne<TZelTerminal>("<terminal" + attribute)->SupportsOptionBoard(row.board),
                  row.admits);
        EXPECT_EQ(
            ReadOne<TZelSensorDriver>("<sensordriver" + attribute)->SupportsOptionBoard(row.board),
            row.admits);
        EXPECT_EQ(ReadOne<TZelActuatorDriver>("<actuatordriver" + attribute)
                      ->SupportsOptionBoard(row.board),
                  row.admits);
    }
}

TEST_F(Catalogue, OptionBoardFilterOnTheFixture) {
    // PIN lists GSM and refuses other boards, while SYSID has no list and admits any.
    EXPECT_TRUE(m717->FindParameter("PIN")->SupportsOptionBoard("gsm"));
    EXPECT_FALSE(m717->FindParameter("PIN")->SupportsOptionBoard("RS485"));
    EXPECT_TRUE(m717->FindParameter("SYSID")->SupportsOptionBoard("RS485"));
    TZelTerminal* do2 = m717->FindTerminalType("DO")->FindTerminal("DO2");
    // DO2's list is expected to name RS485 and GSM but not IO8.
    EXPECT_TRUE(do2->SupportsOptionBoard("rs485"));
    EXPECT_TRUE(do2->SupportsOptionBoard("GSM"));
    EXPECT_FALSE(do2->SupportsOptionBoard("IO8"));
    // The sensor driver M refuses GSM, while the actuator driver Q admits it.
    EXPECT_FALSE(m717->FindSensorDriver("M")->SupportsOptionBoard("GSM"));
    EXPECT_TRUE(m717->FindActuatorDriver("Q")->SupportsOptionBoard("GSM"));
}

// Marks every node a validation could mark, runs `clear` and reports which marks remain.
TEST_F(Catalogue, ClearUsedIsSelective) {
    TZelDeviceParameter* sysid = m717->FindParameter("SYSID");
    TZelDeviceParameter* mode = m717->FindParameter("MODE");
    TZelDeviceParameterOption* automatic = mode->FindOption("AUTO");
    TZelDeviceParameter* commset = m717->FindParameter("COMMSET");
    TZelDeviceParameter* gprs = commset->FindMember("GPRS");
    TZelDeviceParameter* apn = gprs->FindMember("APN");
    TZelDeviceHardware* hw = m717->FirstHardware();
    TZelOptionBoard* gsm = hw->FindOptionBoard("GSM");
    TZelTerminalType* com = hw->FindTerminalType("COM");
    TZelTerminalMode* rs485 = com->FindMode("RS485");
    TZelTerminal* com1 = com->FindTerminal("COM1");
    TZelTerminal* com2 = com->FindTerminal("COM2");
    TZelTerminal* do2 = hw->FindTerminalType("DO")->FindTerminal("DO2");
    TZelSensorDriver* a = m717->FindSensorDriver("A");
    TZelSensorInputDriver* aInput = a->FirstInput();
    TZelInternalOutputDriver* aOutput = a->FirstOutput();
    TZelCalculationDriver* sum = m717->FindCalculationDriver("S");
    TZelInternalInputDriver* sumInput = sum->FirstInput();
    TZelActuatorDriver* relay = m717->FindActuatorDriver("O");
    TZelActuatorOutputDriver* relayOutput = relay->FirstOutput();
    TZelAlarmDriver* limit = m717->FindAlarmDriver("L");
    TZelDeviceType* entry = catalogue->FindDeviceType("ZEL717");
    TZelBaudRate* b9600 = catalogue->FindBaudRate("B9600");

    // cleared tells whether ClearUsed on the whole catalogue is expected to reset the node's mark.
    // Per the table, it resets the catalogue, masks, parameters at every nesting depth, hardware,
    // terminal types and terminals. Options, option boards, modes, drivers and their definitions,
    // device-type entries and baud rates keep their marks.
    struct Mark {
        const char* what;
        TZelXmlNode* node;
        bool cleared;
    } marks[] = {
        {"catalogue", catalogue.get(), true},
        {"mask", m717, true},
        {"second mask", m717->Next.get(), true},
        {"parameter", sysid, true},
        {"option parameter", mode, true},
        {"option", automatic, false},
        {"group", commset, true},
        {"group member", gprs, true},
        {"nested member", apn, true},
        {"hardware", hw, true},
        {"option board", gsm, false},
        {"terminal type", com, true},
        {"mode", rs485, false},
        {"terminal", com1, true},
        {"sibling terminal", com2, true},
        {"terminal of another type", do2, true},
        {"sensor driver", a, false},
        {"sensor input definition", aInput, false},
        {"output definition", aOutput, false},
        {"calculation driver", sum, false},
        {"internal input definition", sumInput, false},
        {"actuator driver", relay, false},
        {"actuator output definition", relayOutput, false},
        {"alarm driver", limit, false},
        {"device-type entry", entry, false},
        {"baud rate", b9600, false},
    };
    for (const Mark& mark : marks) mark.node->Used = true;
    // COM1 gets full sharing state, and COM2 gets only ProtocolUse, to show that each part is
    // reset on its own.
    com1->ProtocolUse = true;
    com1->ProtocolBaudRate = "B9600";
    com1->ProtocolMode = "RS485";
    com2->ProtocolUse = true;

    // A single call from the root must reach every nested mask, parameter and terminal.
    catalogue->ClearUsed();

    for (const Mark& mark : marks) EXPECT_EQ(mark.node->Used, !mark.cleared) << mark.what;
    // Clearing also drops the terminals' protocol sharing state.
    for (TZelTerminal* t : {com1, com2}) {
        EXPECT_FALSE(t->ProtocolUse) << t->Id;
        EXPECT_EQ(t->ProtocolBaudRate, "") << t->Id;
        EXPECT_EQ(t->ProtocolMode, "") << t->Id;
    }
}

TEST_F(Catalogue, DriverDefinitionListsClearTheirItems) {
    TZelSensorDriver* a = m717->FindSensorDriver("A");
    TZelSensorDriver* d = m717->FindSensorDriver("D");
    // One mark goes on each driver, and a's input and both outputs are marked to see which call
    // clears them.
    a->Used = d->Used = true;
    a->FirstInput()->Used = a->FirstOutput()->Used = a->FirstOutput()->Next->Used = true;
    // A driver list clears the drivers' marks only.
    m717->SensorDrivers->ClearUsed();
    EXPECT_FALSE(m717->SensorDrivers->Used);
    EXPECT_TRUE(a->Used);
    // Clearing the drivers (as a validation of a sensor list does) leaves their definitions.
    a->ClearUsed();
    EXPECT_FALSE(a->Used);
    // d is expected to lose its mark too, because a driver's ClearUsed passes on to its siblings.
    EXPECT_FALSE(d->Used);
    EXPECT_TRUE(a->FirstInput()->Used);
    // The definition lists clear their items.
    a->Inputs->ClearUsed();
    a->Outputs->ClearUsed();
    EXPECT_FALSE(a->FirstInput()->Used);
    EXPECT_FALSE(a->FirstOutput()->Used);
    EXPECT_FALSE(a->FirstOutput()->Next->Used);

    // Actuator driver definition lists follow the same rule as the sensor ones.
    TZelActuatorDriver* relay = m717->FindActuatorDriver("O");
    relay->FirstInput()->Used = relay->FirstOutput()->Used = true;
    relay->Inputs->ClearUsed();
    relay->Outputs->ClearUsed();
    EXPECT_FALSE(relay->FirstInput()->Used);
    EXPECT_FALSE(relay->FirstOutput()->Used);
}

// MODE and the parameter after it are both marked, along with MODE's AUTO option.
TEST_F(Catalogue, ClearingAnOptionDefinitionPassesOnToItsSiblings) {
    TZelDeviceParameter* mode = m717->FindParameter("MODE");
    mode->Used = true;
    mode->FindOption("AUTO")->Used = true;
    TZelXmlNode* after = mode->Next.get();
    ASSERT_NE(after, nullptr);
    after->Used = true;
    // The parameter and its following sibling are cleared, but the option keeps its mark, as in
    // the catalogue-wide clear.
    mode->ClearUsed();
    EXPECT_FALSE(mode->Used);
    EXPECT_FALSE(after->Used);
    EXPECT_TRUE(mode->FindOption("AUTO")->Used);
}

TEST(CatalogueLanguage, NameIdNamesFollowTheLanguageOfTheLoad) {
    // Two languages map the catalogue's text keys to names. A key missing from a map falls back to
    // the key itself.
    const std::map<std::string, std::map<std::string, std::string>> languages = {
        {"ENG",
         {{"SYSTEM_NAME", "System name"},
          {"ANALOG_INPUTS", "Analog inputs"},
          {"TEMPERATURE", "Temperature"},
          {"GSM_BOARD", "GSM modem"}}},
        {"CZE",
         {{"SYSTEM_NAME", "Název stanice"},
          {"ANALOG_INPUTS", "Analogové vstupy"},
          {"TEMPERATURE", "Teplota"},
          {"GSM_BOARD", "GSM modem CZ"}}},
    };
    for (const auto& [language, texts] : languages) {
        SCOPED_TRACE(language);
        // The lookup holds only for this iteration's scope, and texts refers to the map entry,
        // which outlives it.
        ScopedTextLookup lookup([&texts = texts](std::string_view key) {
            auto it = texts.find(std::string(key));
            return it != texts.end() ? it->second : std::string(key);
        });
        // The catalogue is loaded anew under each lookup, because looked-up names are fixed when
        // it is read.
        auto catalogue = sim::LoadFixtureCatalogue();
        ASSERT_NE(catalogue, nullptr);
        TZelDeviceMask* mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        // The parameter, terminal type, option board and output type are each named through the
        // key of the active language.
        EXPECT_EQ(mask->FindParameter("SYSNAME")->Name, texts.at("SYSTEM_NAME"));
        EXPECT_EQ(mask->FindTerminalType("AI")->Name, texts.at("ANALOG_INPUTS"));
        EXPECT_EQ(mask->FirstHardware()->FindOptionBoard("GSM")->Name, texts.at("GSM_BOARD"));
        EXPECT_EQ(mask->FindSensorDriver("A")->FindOutput("2")->Type, texts.at("TEMPERATURE"));
        // Plain names are not looked up.
        EXPECT_EQ(mask->FindParameter("SYSID")->Name, "System id");
    }
}

// Each of the 39 definition classes, lists and items alike, must create through CreateNew an empty
// object of exactly its own class with the same tag.
TEST(CatalogueNodes, EveryClassMakesAnEmptyObjectOfItsOwnKind) {
    std::vector<std::unique_ptr<TZelXmlNode>> prototypes;
    prototypes.push_back(std::make_unique<TZelProviders>());
    prototypes.push_back(std::make_unique<TZelProvider>());
    prototypes.push_back(std::make_unique<TZelBaudRates>());
    prototypes.push_back(std::make_unique<TZelBaudRate>());
    prototypes.push_back(std::make_unique<TZelProtocols>());
    prototypes.push_back(std::make_unique<TZelProtocol>());
    prototypes.push_back(std::make_unique<TZelDeviceTypes>());
    prototypes.push_back(std::make_unique<TZelDeviceType>());
    prototypes.push_back(std::make_unique<TZelDeviceMasks>());
    prototypes.push_back(std::make_unique<TZelDeviceMask>());
    prototypes.push_back(std::make_unique<TZelDeviceParameters>());
    prototypes.push_back(std::make_unique<TZelDeviceParameter>());
    prototypes.push_back(std::make_unique<TZelDeviceParameterOptions>());
    prototypes.push_back(std::make_unique<TZelDeviceParameterOption>());
    prototypes.push_back(std::make_unique<TZelDeviceHardware>());
    prototypes.push_back(std::make_unique<TZelOptionBoards>());
    prototypes.push_back(std::make_unique<TZelOptionBoard>());
    prototypes.push_back(std::make_unique<TZelTerminalTypes>());
    prototypes.push_back(std::make_unique<TZelTerminalType>());
    prototypes.push_back(std::make_unique<TZelTerminalModes>());
    prototypes.push_back(std::make_unique<TZelTerminalMode>());
    prototypes.push_back(std::make_unique<TZelTerminals>());
    prototypes.push_back(std::make_unique<TZelTerminal>());
    prototypes.push_back(std::make_unique<TZelSensorDrivers>());
    prototypes.push_back(std::make_unique<TZelSensorDriver>());
    prototypes.push_back(std::make_unique<TZelSensorInputDrivers>());
    prototypes.push_back(std::make_unique<TZelSensorInputDriver>());
    prototypes.push_back(std::make_unique<TZelInternalOutputDrivers>());
    prototypes.push_back(std::make_unique<TZelInternalOutputDriver>());
    prototypes.push_back(std::make_unique<TZelCalculationDrivers>());
    prototypes.push_back(std::make_unique<TZelCalculationDriver>());
    prototypes.push_back(std::make_unique<TZelInternalInputDrivers>());
    prototypes.push_back(std::make_unique<TZelInternalInputDriver>());
    prototypes.push_back(std::make_unique<TZelActuatorDrivers>());
    prototypes.push_back(std::make_unique<TZelActuatorDriver>());
    prototypes.push_back(std::make_unique<TZelActuatorOutputDrivers>());
    prototypes.push_back(std::make_unique<TZelActuatorOutputDriver>());
    prototypes.push_back(std::make_unique<TZelAlarmDrivers>());
    prototypes.push_back(std::make_unique<TZelAlarmDriver>());
    for (const auto& prototype : prototypes) {
        SCOPED_TRACE(prototype->Tag);
        std::unique_ptr<TZelXmlNode> made = prototype->CreateNew();
        ASSERT_NE(made, nullptr);
        // typeid on the dereferenced pointers compares their dynamic classes, so a made object of
        // a base or related class fails even when its tag matches.
        EXPECT_EQ(typeid(*made), typeid(*prototype));
        EXPECT_EQ(made->Tag, prototype->Tag);
    }
}

}  // namespace
}  // namespace zel::test
