// Reading and writing a ZEL-6912 configuration through the document's own Connect,
// ReadConfigurationFromDevice and WriteConfigurationToDevice, against the simulated device
// over the in-memory transport.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family3World.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using Fault = sim::TextLineSim::Fault;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Device values by tag in "#CF" line order: BD IV ID SL PT RT SA EA SB EB.
const std::vector<std::string> kDevice = {"19200", "11", "42",  "15", "7",
                                          "4",     "-3", "250", "1",  "99"};
// The same as the document holds them, in parameter order.
const Pairs kRead = {{"SYSID", "42"}, {"SL", "15"}, {"BD", "19200"}, {"IV", "11"}, {"PT", "7"},
                     {"RT", "4"},     {"SA", "-3"}, {"EA", "250"},   {"SB", "1"},  {"EB", "99"}};

// Reads against the simulated ZEL6912 of Family3World; the fixture can swap in a catalogue that
// holds a single mask without definitions.
class Zel6912Read : public ::testing::Test, public Family3World {
protected:
    // A catalogue whose one ZEL6912 mask, for `major`.`minor` up to `minorMax`, has no
    // definitions.
    bool UseBareMask(int major, int minor, int minorMax) {
        // The catalogue is written to a temporary file and loaded through LoadFromFile, so it goes
        // through the same loader as any file; the loaded flag is returned for the caller to
        // assert on, while the EXPECT reports the loader's error.
        auto catalogue = std::make_unique<TZelProgramXml>();
        const bool loaded = catalogue->LoadFromFile(sim::WriteTempFile(
            "<zelprogrammer major=\"2\" minor=\"1\"><devicemasks><devicemask id=\"M\" "
            "devicetype=\"ZEL6912\" major=\"" +
            std::to_string(major) + "\" minor=\"" + std::to_string(minor) + "\" minormax=\"" +
            std::to_string(minorMax) + "\"/></devicemasks></zelprogrammer>"));
        EXPECT_TRUE(loaded) << catalogue->LastError;
        UseCatalogue(std::move(catalogue));
        return loaded;
    }
};

// A direct read sends exactly one "#CF", fills SYSCFG as the document's first parameter with an
// empty value of its own, names the document from "ZEL-6912 ID-" and the SYSID value, and writes
// temp file 3.
TEST_F(Zel6912Read, FillsTheGroupInParameterOrderAndNamesTheDocument) {
    SetDeviceValues(device, kDevice);
    ASSERT_TRUE(ConnectSerial(doc));
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(doc.LastError, "");
    EXPECT_EQ(doc.DeviceType, "ZEL6912");
    EXPECT_EQ(doc.Major, 1);
    EXPECT_EQ(doc.Minor, 0);
    EXPECT_EQ(doc.DeviceFamily, 3);
    EXPECT_EQ(doc.Name, "ZEL-6912 ID-42");
    EXPECT_EQ(SysCfgOf(doc), kRead);
    ASSERT_NE(doc.Parameters, nullptr);
    EXPECT_EQ(doc.Parameters->First()->Id, "SYSCFG");
    EXPECT_EQ(doc.Parameters->First()->Value, "");
    EXPECT_EQ(Commands(), Lines{"#CF"});
    EXPECT_TRUE(log.Has("SYSCFG data processed"));
    EXPECT_TRUE(std::filesystem::exists(doc.TempFileName(3)));
    EXPECT_FALSE(RateDefinition()->ReadOnly);  // a direct link leaves the rate editable
}

// Each answer line gives its leading number or 0. By line: BD "9600" is 9600, IV "abc" 0, ID "7x"
// 7, SL empty 0, PT "-0" 0, RT "99999999999" is beyond 32 bits so 0, SA "+5" is 5 without its
// sign, EA and SB keep the int limits, and EB, one below the smallest int, gives 0.
TEST_F(Zel6912Read, OddLinesReadAsTheirLeadingNumberOrZero) {
    SetDeviceValues(device, {"9600", "abc", "7x", "", "-0", "99999999999", "+5", "2147483647",
                             "-2147483648", "-2147483649"});
    ASSERT_TRUE(ConnectSerial(doc));
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(SysCfgOf(doc), (Pairs{{"SYSID", "7"},
                                    {"SL", "0"},
                                    {"BD", "9600"},
                                    {"IV", "0"},
                                    {"PT", "0"},
                                    {"RT", "0"},
                                    {"SA", "5"},
                                    {"EA", "2147483647"},
                                    {"SB", "-2147483648"},
                                    {"EB", "0"}}));
    // The name takes the parsed id, 7, not the raw "7x".
    EXPECT_EQ(doc.Name, "ZEL-6912 ID-7");
}

// An answer to "#CF" with the wrong line count: the fault to inject and, for a replaced answer,
// its text.
struct CountCase {
    const char* name;
    Fault fault;
    std::string payload;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class Zel6912ReadLineCount : public Zel6912Read, public ::testing::WithParamInterface<CountCase> {};

// Any line count other than ten is refused: "#CF" goes out three times, then the read fails with
// the plain read text, leaves Parameters null and writes no temp file.
TEST_P(Zel6912ReadLineCount, FailsAfterThreeTriesWithTheReadText) {
    device.AddFault("#CF", GetParam().fault, -1, GetParam().payload);
    ASSERT_TRUE(ConnectSerial(doc));
    EXPECT_FALSE(doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_EQ(Commands(), (Lines{"#CF", "#CF", "#CF"}));
    EXPECT_EQ(doc.Parameters, nullptr);
    EXPECT_FALSE(std::filesystem::exists(doc.TempFileName(3)));
}

// NineLines drops the EB line; ElevenLines adds an extra field past the ten.
INSTANTIATE_TEST_SUITE_P(
    Answers, Zel6912ReadLineCount,
    ::testing::Values(CountCase{"NineLines", Fault::ReplacePayload,
                                "BD 9600\r\nIV 1\r\nID 1\r\nSL 1\r\nPT 1\r\nRT 1\r\nSA 1\r\nEA "
                                "1\r\nSB 1"},
                      CountCase{"ElevenLines", Fault::ExtraField, ""}),
    test::PrintedName());

// An error answer makes the message the read text followed by CR, the command, CR and the device's
// reply.
TEST_F(Zel6912Read, AnErrorAnswerFollowsTheReadText) {
    device.AddFault("#CF", Fault::ErrorAnswer, -1);
    ASSERT_TRUE(ConnectSerial(doc));
    EXPECT_FALSE(doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_GET_FAILED") + "\r#CF\rError");
}

// The only mask covers 2.0 to 2.9 and the device is 1.0, so the read fails on the version with no
// command sent.
TEST_F(Zel6912Read, NoMaskForTheDeviceSendsNothing) {
    ASSERT_TRUE(UseBareMask(2, 0, 9));  // none for the device's 1.0
    ASSERT_TRUE(ConnectSerial(doc));
    EXPECT_FALSE(doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("DEVICE_CONFIGURATION_VERSION_ERROR"));
    EXPECT_EQ(Commands(), Lines{});
}

// A TCP read marks the rate definition read-only; the mark outlives the connection and a later
// serial read, and goes away only when the catalogue is replaced.
TEST_F(Zel6912Read, RateBecomesReadOnlyAfterATcpReadAndStaysSo) {
    ASSERT_FALSE(RateDefinition()->ReadOnly);
    ASSERT_TRUE(ConnectTcp(doc));
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_TRUE(RateDefinition()->ReadOnly);
    doc.CloseInterface();

    ASSERT_TRUE(ConnectSerial(doc));
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_TRUE(RateDefinition()->ReadOnly);
    doc.CloseInterface();

    // Until the catalogue is loaded again.
    UseCatalogue(sim::LoadFixtureCatalogue());
    EXPECT_FALSE(RateDefinition()->ReadOnly);
}

// With no rate definition to mark, the TCP read still succeeds and fills all ten members.
TEST_F(Zel6912Read, AMaskWithoutRateDefinitionsStillReadsOverTcp) {
    ASSERT_TRUE(UseBareMask(1, 0, 0));
    ASSERT_TRUE(ConnectTcp(doc));
    EXPECT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(SysCfgOf(doc).size(), 10u);
}

// The global ConfigXml points at a ZEL717 document; the read fills doc and leaves that document
// without parameters.
TEST_F(Zel6912Read, UsesItsOwnDocumentNotTheCurrentOne) {
    TZelConfigXml current;
    current.SetDeviceType("ZEL717", 1, 5);
    ConfigXml = &current;
    SetDeviceValues(device, kDevice);
    ASSERT_TRUE(ConnectSerial(doc));
    ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(SysCfgOf(doc), kRead);
    EXPECT_EQ(current.Parameters, nullptr);
}

// --- Writing. ---

// The document as read from the default device, then changed: a new id and rate.
class Zel6912Write : public ::testing::Test, public Family3World {
protected:
    void SetUp() override {
        doc.SetDeviceType("ZEL6912", 1, 0);
        FillSysCfg(doc, {"42", "15", "19200", "11", "7", "4", "-3", "250", "1", "99"});
        // The link starts at 9600 while the document's BD asks for 19200, so a direct-link write
        // must change speed.
        BaudRate = 9600;
    }
    // The eleven commands the values above go out as.
    static Lines Eleven() {
        // Each value is sent as its command with no blank, in table order, with SYSID sent as
        // "#ID", then "##S", after which the device counts one save.
        return {"#ID42", "#SL15",  "#BD19200", "#IV11", "#PT7", "#RT4",
                "#SA-3", "#EA250", "#SB1",     "#EB99", "##S"};
    }
};

// Twelve lines reach the device: one prompt request and the eleven commands. The first four run at
// 9600 because "#BD19200" itself goes at the old rate; after it the port, the global BaudRate and
// the device all move to 19200, the device only once.
TEST_F(Zel6912Write, DirectLinkFollowsTheDeviceToItsNewRate) {
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(doc.LastError, "");
    EXPECT_EQ(Commands(), Eleven());
    // The prompt request and the first three lines at the old rate, the rest at the new one.
    EXPECT_EQ(device.LineRates(), (std::vector<int>{9600, 9600, 9600, 9600, 19200, 19200, 19200,
                                                    19200, 19200, 19200, 19200, 19200}));
    EXPECT_EQ(transport->GetBaudRate(), 19200);
    EXPECT_EQ(BaudRate, 19200);
    EXPECT_EQ(device.BaudRates(), std::vector<int>{19200});
    EXPECT_EQ(device.Saves(), 1);
    EXPECT_EQ(device.Saved().Find("ID")->front(), "42");
    EXPECT_EQ(device.Saved().Find("EB")->front(), "99");
    EXPECT_TRUE(log.Has("Baudrate changed"));
    EXPECT_TRUE(log.Has("SYSCFG data written"));
    EXPECT_TRUE(std::filesystem::exists(doc.TempFileName(3)));
}

// The window without a catalogue or a mask (or with others): the rate is checked against the
// catalogue the write is handed and its mask for the document.
TEST_F(Zel6912Write, TheRateIsCheckedAgainstTheCatalogueTheWriteIsHanded) {
    // With the global catalogue and device type cleared, the write can check BD only against the
    // catalogue passed to it, and the eleven commands and the new rate show that it did.
    TZelProgramXml* catalogue = ProgramXml;
    ProgramXml = nullptr;
    CurrentDeviceType = nullptr;
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    ASSERT_TRUE(doc.WriteConfigurationToDevice(catalogue)) << doc.LastError;
    EXPECT_EQ(Commands(), Eleven());
    EXPECT_EQ(BaudRate, 19200);
}

TEST_F(Zel6912Write, AsksBeforeItsFirstValueAndARefusalSendsNothing) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        int asked = 0;
        // The hook runs before anything is sent, as the empty command list inside it shows;
        // returning false refuses the write.
        doc.BeforeDeviceChange = [&] {
            ++asked;
            EXPECT_EQ(Commands(), Lines{});
            return allowed;
        };
        ASSERT_TRUE(ConnectSerial(doc, 9600));
        EXPECT_EQ(doc.WriteConfigurationToDevice(ProgramXml), allowed) << doc.LastError;
        // Closed on each pass so the second pass connects anew.
        doc.CloseInterface();
        EXPECT_EQ(asked, 1);
        if (allowed) {
            EXPECT_EQ(Commands(), Eleven());
            continue;
        }
        EXPECT_EQ(doc.LastError, Text("WRITE_CANCELLED"));
        EXPECT_EQ(Commands(), Lines{});
        EXPECT_EQ(device.Saves(), 0);
    }
}

TEST_F(Zel6912Write, PausesBeforeTheRateChange) {
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    // A 100 ms pause before the switch; the elapsed virtual time must hold it once and no more,
    // which the 200 ms bound checks.
    Link(doc).RateSwitchPause = Millis(100);
    const SteadyTime start = clock.Now();
    ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
    // Eleven answers of 1 ms each in virtual time, and the pause.
    EXPECT_GE(clock.Now() - start, Millis(100));
    EXPECT_LT(clock.Now() - start, Millis(200));
}

// Over TCP the eleven commands and the save are the same, but the link and the global BaudRate
// stay at 9600 and no rate change is logged.
TEST_F(Zel6912Write, TcpSendsTheSameCommandsWithoutASpeedChange) {
    ASSERT_TRUE(ConnectTcp(doc));
    ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(Commands(), Eleven());
    EXPECT_EQ(BaudRate, 9600);
    EXPECT_FALSE(log.Has("Baudrate changed"));
    EXPECT_EQ(device.Saves(), 1);
}

// Over TCP neither the mask's definitions nor a catalogue option for 57600 is needed: the device
// still receives the rate.
TEST_F(Zel6912Write, TcpDoesNotCheckTheRateAgainstTheCatalogue) {
    SetSysCfg(doc, "BD", "57600");  // a rate the device has, not an option of the catalogue's
    Mask()->Parameters.reset();
    ASSERT_TRUE(ConnectTcp(doc));
    ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
    EXPECT_EQ(device.BaudRates(), std::vector<int>{57600});
}

// A change made to the document's SYSCFG group before a write is tried.
struct PreCheckCase {
    const char* name;
    const char* id;     // member changed; null: the group loses its members
    const char* value;  // its value; null: the member is removed
};
void PrintTo(const PreCheckCase& c, std::ostream* os) { *os << c.name; }

class Zel6912WriteRefusal : public Zel6912Write,
                            public ::testing::WithParamInterface<PreCheckCase> {};

// Each case is refused before the first command, with the plain update text, BaudRate still 9600
// and no temp file.
TEST_P(Zel6912WriteRefusal, SendsNothing) {
    const PreCheckCase& c = GetParam();
    TZelParameter* group = doc.Parameters->First();
    if (c.id == nullptr) {
        group->Parameters.reset();
    } else if (c.value == nullptr) {
        TZelXmlNode::RemoveById(c.id, group->Parameters->Child);
    } else {
        SetSysCfg(doc, c.id, c.value);
    }
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(Commands(), Lines{});
    EXPECT_EQ(BaudRate, 9600);
    EXPECT_FALSE(std::filesystem::exists(doc.TempFileName(3)));
}

// CarriageReturn puts a CR and a second command into SA and is refused whole; Beyond32Bits is
// 2^32; RateNoOption is a whole number that the catalogue's rate options do not list.
INSTANTIATE_TEST_SUITE_P(Refused, Zel6912WriteRefusal,
                         ::testing::Values(PreCheckCase{"MissingMember", "EB", nullptr},
                                           PreCheckCase{"MissingRate", "BD", nullptr},
                                           PreCheckCase{"NoMembers", nullptr, nullptr},
                                           PreCheckCase{"Letters", "SL", "12a"},
                                           PreCheckCase{"CarriageReturn", "SA", "1\r#ID7"},
                                           PreCheckCase{"Empty", "SYSID", ""},
                                           PreCheckCase{"Beyond32Bits", "EA", "4294967296"},
                                           PreCheckCase{"RateNoOption", "BD", "14400"}),
                         test::PrintedName());

// No mask exists for 1.1, so the direct-link write fails with the update text.
TEST_F(Zel6912Write, NoMaskOrNoRateDefinitionsSendNothing) {
    doc.SetDeviceType("ZEL6912", 1, 1);  // no mask for 1.1
    ASSERT_TRUE(doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 9600, "", &cancel));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    doc.CloseInterface();

    // The mask's "SYSCFG" definitions gone: the rate cannot be checked on a direct link.
    Mask()->Parameters.reset();
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(Commands(), Lines{});
}

// A write stopped after its first value says that the device holds part of the new
// configuration.
std::string PartWritten(const std::string& text) { return text + "\n" + Text("WRITE_PARTIAL"); }

// Four values are accepted before "#PT" fails. It is tried three times, nothing is saved and no
// temp file is written, and the message is the update text, the partial-write note, CR, the
// command, CR and the device's reply.
TEST_F(Zel6912Write, AnErrorAnswerMidwayStopsPartWrittenWithTheDevicesAnswer) {
    device.AddFault("#PT", Fault::ErrorAnswer, -1);
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, PartWritten(Text("SYS_CONFIG_UPDATE_FAILED")) + "\r#PT7\rError");
    EXPECT_EQ(Commands(), (Lines{"#ID42", "#SL15", "#BD19200", "#IV11", "#PT7", "#PT7", "#PT7"}));
    EXPECT_EQ(device.Saves(), 0);
    EXPECT_FALSE(std::filesystem::exists(doc.TempFileName(3)));
}

// The device took "#BD19200" but the port could not follow, so the write stops there with BaudRate
// still 9600 and the message is the rate-change text plus the partial-write note.
TEST_F(Zel6912Write, APortThatCannotChangeSpeedStopsPartWrittenAfterTheRate) {
    refuseRateChanges = true;
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, PartWritten(Text("BAUDRATE_CHANGE_FAILED")));
    EXPECT_EQ(Commands(), (Lines{"#ID42", "#SL15", "#BD19200"}));
    EXPECT_EQ(BaudRate, 9600);
}

TEST_F(Zel6912Write, SilenceAfterTheRateFailsPartWrittenWithTheWriteText) {
    // "#IV" is the first command after the rate change; getting no answer to it fails the write
    // with the update text and the partial-write note, before any save.
    device.AddFault("#IV", Fault::Silence, -1);
    ASSERT_TRUE(ConnectSerial(doc, 9600));
    EXPECT_FALSE(doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(doc.LastError, PartWritten(Text("SYS_CONFIG_UPDATE_FAILED")));
    EXPECT_EQ(device.Saves(), 0);
}

// --- Read, write back, read again. ---

TEST(Zel6912RoundTrip, ReadWriteReadGivesTheSameValues) {
    // Reads, changes SL and the rate, writes, then reads into a new document at the rate the write
    // left; the second read must match what was written.
    Family3World world;
    TZelConfigXml current;  // the window's document stays out of it
    ConfigXml = &current;
    SetDeviceValues(world.device, kDevice);
    // The device's stored rate is set to 9600 to match the link the test starts on.
    world.device.Store().Set("BD", sim::RecordStore::Fields{"9600"});
    BaudRate = 9600;

    ASSERT_TRUE(world.ConnectSerial(world.doc, BaudRate));
    ASSERT_TRUE(world.doc.ReadConfigurationFromDevice(ProgramXml)) << world.doc.LastError;
    world.doc.CloseInterface();
    SetSysCfg(world.doc, "SL", "20");
    SetSysCfg(world.doc, "BD", "38400");
    const Pairs written = SysCfgOf(world.doc);

    ASSERT_TRUE(world.ConnectSerial(world.doc, BaudRate));
    ASSERT_TRUE(world.doc.WriteConfigurationToDevice(ProgramXml)) << world.doc.LastError;
    world.doc.CloseInterface();
    // The write moved the global rate, and the next connection is made at that rate.
    EXPECT_EQ(BaudRate, 38400);

    TZelConfigXml again;
    ASSERT_TRUE(world.ConnectSerial(again, BaudRate));
    ASSERT_TRUE(again.ReadConfigurationFromDevice(ProgramXml)) << again.LastError;
    again.CloseInterface();
    EXPECT_EQ(SysCfgOf(again), written);
    EXPECT_EQ(again.Name, "ZEL-6912 ID-42");
    EXPECT_EQ(world.device.Saved().Find("SL")->front(), "20");
    // The global document set at the start is never filled.
    EXPECT_EQ(current.Parameters, nullptr);
}

}  // namespace
}  // namespace zel::test
