// The family 1 device side of the configuration document against the device simulator: the
// image layout in the open link, the system-information read and write with their refusals,
// and the fixed image sections through the document's parameter list.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DeviceExchanges.h"
#include "exchange/Zel935xxParams.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "tests/exchange/ParamNodes.h"
#include "tests/exchange/RefusedDeviceChange.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family1Sim.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using sim::Family1Sim;

using test::G;
using test::P;
using test::RefusedDeviceChange;

// The document, its open family 1 link and the simulated device behind it.
struct Bench {
    // The link gets the bench's virtual clock, log and cancel flag, and a fake transport wired to
    // the simulated device. Then the document takes ownership of the link.
    explicit Bench(Family1Sim::Model model) : device(model) {
        auto owned = std::make_unique<TZel935XXInterface>("ttyS0", &cancel);
        owned->SetClock(clock);
        owned->SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        sim::AttachToFake(*transport, device);
        owned->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        // The raw pointer is taken before ownership moves, so that tests can reach the link's
        // buffer and fields afterwards.
        link = owned.get();
        AttachLink(doc, std::move(owned));
    }
    // Protocol errors found by the simulator become test failures when each bench ends.
    ~Bench() {
        for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    }

    // A line must match exactly; part of a line does not count.
    bool Logged(const std::string& text) const {
        for (const std::string& line : log.Lines())
            if (line == text) return true;
        return false;
    }
    // Only the identification read went out: no BREAK, no NEW SYS, no block, no commit.
    void ExpectNothingWritten() const {
        // Any frame other than the identification request and its acknowledgements counts as a
        // write and fails the test.
        for (std::uint32_t code : device.Received())
            EXPECT_TRUE(code == code935xx::GimmeSys || code == code935xx::Ack) << "frame " << code;
        EXPECT_EQ(device.SysCommits(), 0);
        EXPECT_EQ(device.ConfigCommits(), 0);
    }

    // The document is declared after the clock, log and device. It is therefore destroyed first,
    // together with the link it owns, while the objects the link was given still exist.
    VirtualClock clock;
    std::atomic<bool> cancel{false};
    test::CapturedLog log;
    Family1Sim device;
    TZelConfigXml doc;
    TZel935XXInterface* link = nullptr;
};

// Used as the unbranded device. Reading its identification fails, and WriteSystemInfo can still
// write a type into it.
Family1Sim::Model Blank() { return {0, 0, 0, 27}; }

// Most significant byte first: 1234 = 0x000004D2 is written as 00 00 04 D2.
void PutBigEndian32(Bytes& block, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A system-information block as the device keeps it.
Bytes SysInfoBlock(std::uint32_t code, std::uint8_t major, std::uint8_t minor, std::uint32_t serial,
                   std::uint32_t optionBoard) {
    // The layout matches the decoder: version at 0 and 1, SWB at 2, serial at 3, device code at 7,
    // two single bytes at 11 and 12, option board at 13, and ten single bytes from 17.
    Bytes block(512, 0xFF);
    block[0] = major;
    block[1] = minor;
    block[2] = 12;  // SWB
    PutBigEndian32(block, 3, serial);
    PutBigEndian32(block, 7, code);
    block[11] = 3;
    block[12] = 4;
    PutBigEndian32(block, 13, optionBoard);
    const std::uint8_t rest[] = {5, 6, 17, 3, 23, 18, 3, 23, 7, 200};
    std::copy(std::begin(rest), std::end(rest), block.begin() + 17);
    return block;
}

// The members repeat SysInfoBlock's fixed bytes, so a block built with the same serial and option
// board decodes to exactly this group. A serial such as 1234 must be given in its nine-digit form.
ParamNode SysInfoGroup(const char* serial, const char* optionBoard) {
    return G("SYSINFO", {P("SN", serial), P("SWB", "12"), P("HWR", "3"), P("HWPN", "4"),
                         P("OBN", optionBoard), P("OBR", "5"), P("OBPN", "6"), P("PROD_D", "17"),
                         P("PROD_M", "3"), P("PROD_Y", "23"), P("TEST_D", "18"), P("TEST_M", "3"),
                         P("TEST_Y", "23"), P("TEST_PLACE", "7"), P("TEST_BY", "200")});
}

// --- Adapter ---

TEST(Zel935xxParams, TreeSurvivesTheDocumentClasses) {
    // A nested group and a plain parameter must survive conversion into the document's list
    // classes and back.
    const ParamList tree = {
        SysInfoGroup("000001234", "0"),
        G("COMMSET", {G("TCP", {P("SRVR", "h"), P("PORT", "4000")}), G("DIALIN", {P("AUT", "1")})}),
        P("PLAIN", "1.5")};
    std::unique_ptr<TZelParameters> list;
    for (const ParamNode& node : tree) AppendParamTree(list, node);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ToParamTree(list.get()), tree);
    // Built as a device read builds them: id and value, no name.
    EXPECT_EQ(list->First()->Name, "");
    EXPECT_EQ(TZelParameters::GetValue(list->First()->Parameters->Child.get(), "obn"), "0");
    // A null list converts to an empty tree.
    EXPECT_TRUE(ToParamTree(nullptr).empty());
}

// --- Layout in the open link ---

TEST(ZelConfig935xx, SetDeviceTypeGivesTheOpenLinkItsLayout) {
    // The expected image sizes and close codes per type and version are the values the link must
    // receive. Only ZEL93II 0.7 and ZEL520 3.9 use close code 27.
    struct Case {
        const char* type;
        int major, minor;
        std::uint32_t imageSize, closeCode;
    };
    const Case cases[] = {
        {"ZEL93II", 0, 7, 11018, 27}, {"ZEL93II", 0, 8, 11018, 26},  {"ZEL93II", 1, 0, 11018, 26},
        {"ZEL93II", 1, 5, 11018, 26}, {"ZEL93III", 0, 1, 11026, 26}, {"ZEL520", 3, 9, 3601, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.major) + "." +
                     std::to_string(c.minor));
        // Each case gets a fresh bench, so no layout is left over from an earlier case.
        Bench bench(Family1Sim::Zel93III());
        EXPECT_TRUE(bench.doc.SetDeviceType(c.type, c.major, c.minor));
        EXPECT_EQ(bench.link->ImageSize, c.imageSize);
        EXPECT_EQ(bench.link->PassThroughCloseCode, c.closeCode);
        EXPECT_EQ(ImageLayout935xx(bench.doc).ImageSize, c.imageSize);
        EXPECT_EQ(bench.doc.SystemIdSize, 15);
        EXPECT_EQ(bench.doc.UnitSize, 6);
    }
}

// Without a link, SetDeviceType still succeeds and sets the document's field-size limits.
TEST(ZelConfig935xx, WithoutALinkOnlyTheLimitsAreSet) {
    TZelConfigXml doc;
    EXPECT_TRUE(doc.SetDeviceType("ZEL520", 1, 0));
    EXPECT_EQ(doc.SystemIdSize, 15);
    EXPECT_EQ(doc.SystemNameSize, 20);
    EXPECT_EQ(doc.TagNameSize, 16);
    EXPECT_EQ(doc.CodeSize, 5);
    EXPECT_EQ(doc.UnitSize, 6);
}

// --- System information: read ---

TEST(ZelConfig935xx, ReadSystemInfoIdentifiesTheDeviceAndFillsSysinfo) {
    // The device code 93553 and the block's version 0.7 must give the type, the family and the
    // link layout that SetDeviceType gives for ZEL93II 0.7.
    Bench bench(Family1Sim::Zel93II(0, 7));
    bench.device.SysInfo() = SysInfoBlock(93553, 0, 7, 1234, 0);
    ASSERT_TRUE(ReadSystemInfo935xx(bench.doc, *bench.link)) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.LastError, "");
    EXPECT_EQ(bench.doc.DeviceType, "ZEL93II");
    EXPECT_EQ(bench.doc.Major, 0);
    EXPECT_EQ(bench.doc.Minor, 7);
    EXPECT_EQ(bench.doc.DeviceFamily, 1);
    EXPECT_EQ(bench.link->PassThroughCloseCode, 27u);
    EXPECT_EQ(bench.link->ImageSize, 11018u);
    // Only the SYSINFO group is added, with the serial number printed in nine digits.
    EXPECT_EQ(ToParamTree(bench.doc.Parameters.get()), ParamList{SysInfoGroup("000001234", "0")});
    EXPECT_TRUE(bench.Logged("SYSINFO data processed"));
}

// An existing parameter stays first. Ten-digit numbers, including 4000000000, come through
// unchanged.
TEST(ZelConfig935xx, ReadSystemInfoAppendsAfterExistingParameters) {
    Bench bench(Family1Sim::Zel93III(2, 5));
    bench.device.SysInfo() = SysInfoBlock(93559, 2, 5, 1234567890u, 4000000000u);
    AppendParamTree(bench.doc.Parameters, P("FIRST", "x"));
    ASSERT_TRUE(ReadSystemInfo935xx(bench.doc, *bench.link)) << bench.doc.LastError;
    const ParamList tree = ToParamTree(bench.doc.Parameters.get());
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1], SysInfoGroup("1234567890", "4000000000"));
}

// In both cases the read fails before anything is added, so Parameters stays null.
TEST(ZelConfig935xx, ReadSystemInfoFailures) {
    {
        SCOPED_TRACE("blank device");
        Bench bench(Blank());
        EXPECT_FALSE(ReadSystemInfo935xx(bench.doc, *bench.link));
        EXPECT_EQ(bench.doc.LastError, "CONFIGURATION_NOT_COMPATIBLE");
        EXPECT_EQ(bench.doc.Parameters, nullptr);
    }
    {
        SCOPED_TRACE("silent device");
        Bench bench(Family1Sim::Zel93III(2, 5));
        // 1000 silent frames outlast the link's retries. The error text joins the failed step with
        // the reason.
        bench.device.GetFaults().silentFrames = 1000;
        EXPECT_FALSE(ReadSystemInfo935xx(bench.doc, *bench.link));
        EXPECT_EQ(bench.doc.LastError, "SYS_INFO_GET_FAILED DEVICE_DID_NOT_ANSWER");
        EXPECT_EQ(bench.doc.Parameters, nullptr);
        EXPECT_EQ(bench.doc.DeviceType, "");
    }
}

// --- System information: write ---

TEST(ZelConfig935xx, WriteSystemInfoRoundTrip) {
    // The device starts with a different serial number and option board, so the compare below
    // shows that both were written. The OTHER parameter is skipped.
    Bench bench(Family1Sim::Zel93III(2, 5));
    bench.device.SysInfo() = SysInfoBlock(93559, 2, 5, 99, 1);
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
    AppendParamTree(bench.doc.Parameters, P("OTHER", "1"));
    AppendParamTree(bench.doc.Parameters, SysInfoGroup("000001234", "70000"));

    ASSERT_TRUE(bench.doc.WriteSystemInfo()) << bench.doc.LastError;
    EXPECT_EQ(bench.device.SysCommits(), 1);
    EXPECT_EQ(bench.device.SysInfo(), SysInfoBlock(93559, 2, 5, 1234, 70000));
    EXPECT_TRUE(bench.Logged("SYSINFO data assembled"));

    // Read back into a fresh document: the same group.
    Bench reader(Family1Sim::Zel93III(2, 5));
    // The second bench gets a copy of the written block and must decode the same group.
    reader.device.SysInfo() = bench.device.SysInfo();
    ASSERT_TRUE(ReadSystemInfo935xx(reader.doc, *reader.link)) << reader.doc.LastError;
    EXPECT_EQ(ToParamTree(reader.doc.Parameters.get()),
              ParamList{SysInfoGroup("000001234", "70000")});
}

// A refusal at the confirmation prompt must stop the write before any block is sent.
TEST(ZelConfig935xx, WriteSystemInfoAsksBeforeItsTransferAndARefusalSendsNothing) {
    Bench bench(Family1Sim::Zel93III(2, 5));
    const Bytes before = SysInfoBlock(93559, 2, 5, 99, 1);
    bench.device.SysInfo() = before;
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
    AppendParamTree(bench.doc.Parameters, SysInfoGroup("000001234", "70000"));
    const RefusedDeviceChange refused(bench.doc);
    EXPECT_FALSE(bench.doc.WriteSystemInfo());
    EXPECT_EQ(refused.asked, 1);
    EXPECT_EQ(bench.doc.LastError, Text("WRITE_CANCELLED"));
    EXPECT_EQ(bench.device.SysCommits(), 0);
    EXPECT_EQ(bench.device.SysInfo(), before);
}

// A blank device accepts the block. The code written is 93547, the ZEL520 code, together with the
// document's version 1.3.
TEST(ZelConfig935xx, WriteSystemInfoBrandsABlankDevice) {
    Bench bench(Blank());
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL520", 1, 3));
    AppendParamTree(bench.doc.Parameters, SysInfoGroup("42", "0"));
    ASSERT_TRUE(bench.doc.WriteSystemInfo()) << bench.doc.LastError;
    EXPECT_EQ(bench.device.SysInfo(), SysInfoBlock(93547, 1, 3, 42, 0));
}

// The device must report the document's exact type and version. Otherwise both error keys are set,
// and only the identification exchange takes place.
TEST(ZelConfig935xx, WriteSystemInfoRefusesAnotherDeviceAndSendsNothing) {
    struct Case {
        const char* name;
        Family1Sim::Model device;
    };
    const Case cases[] = {
        {"other type", Family1Sim::Zel93II(2, 5)},
        {"older version", Family1Sim::Zel93III(2, 4)},
        {"newer version", Family1Sim::Zel93III(3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(c.device);
        const Bytes before = bench.device.SysInfo();
        ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
        AppendParamTree(bench.doc.Parameters, SysInfoGroup("1234", "0"));
        EXPECT_FALSE(bench.doc.WriteSystemInfo());
        EXPECT_EQ(bench.doc.LastError, "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_OTHER_DEVICE");
        bench.ExpectNothingWritten();
        EXPECT_EQ(bench.device.SysInfo(), before);
    }
}

// Each case fails with the same message before any write frame is sent.
TEST(ZelConfig935xx, WriteSystemInfoWithoutSerialNumberSendsNothing) {
    struct Case {
        const char* name;
        std::vector<ParamNode> parameters;  // none at all when empty and `noList`
        bool noList = false;
    };
    const Case cases[] = {
        {"no parameter list", {}, true},
        {"empty parameter list", {}, false},
        {"no SYSINFO", {G("SYSCFG", {P("SYSID", "x")})}, false},
        {"SYSINFO without members", {P("SYSINFO", "")}, false},
        {"serial number 0", {G("SYSINFO", {P("SN", "0"), P("SWB", "1")})}, false},
        {"serial number 2^32", {G("SYSINFO", {P("SN", "4294967296")})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(Family1Sim::Zel93III(2, 5));
        ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
        // `parameters` is empty whenever noList is set, so the loop never reaches a null list.
        if (!c.noList) bench.doc.Parameters = std::make_unique<TZelParameters>();
        for (const ParamNode& node : c.parameters) AppendParamTree(*bench.doc.Parameters, node);
        EXPECT_FALSE(bench.doc.WriteSystemInfo());
        EXPECT_EQ(bench.doc.LastError, "No serial number defined!");
        bench.ExpectNothingWritten();
    }
}

// Without a link the write fails and leaves an error text.
TEST(ZelConfig935xx, WriteSystemInfoByFamilyAndLink) {
    TZelConfigXml unconnected;
    unconnected.SetDeviceType("ZEL93III", 2, 5);
    EXPECT_FALSE(unconnected.WriteSystemInfo());
    EXPECT_NE(unconnected.LastError, "");

    // Other families have no such block: nothing to do.
    Bench bench(Family1Sim::Zel93III(2, 5));
    // For ZEL717 the write succeeds at once, and not one frame reaches the device.
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL717", 1, 0));
    EXPECT_TRUE(bench.doc.WriteSystemInfo());
    EXPECT_TRUE(bench.device.Received().empty());
}

// --- System sections through the document ---

ParamList SectionGroups(const char* accessPoint) {
    return {
        G("SYSCFG", {P("SYSID", "Station 7"),
                     P("TYPE",
                       "River gauge \xC2\xB0"
                       "C"),
                     P("TZ", "-3"), P("NLR", "60"), P("ALR", "0.5")}),
        G("HARDWARE", {P("OPMODE", "2"), P("MODEM", "3"), P("SDCARD", "1"), P("DOUT1TYP", "4"),
                       P("DOUT1POL", "1"), P("DOUT1DUR", "2.5"), P("DOUT2TYP", "5"),
                       P("DOUT2POL", "0"), P("DOUT2DUR", "0.25"), P("PDSW0", "0"), P("PDSW1", "1"),
                       P("PDSW2", "59.75"), P("PDSW3", "120"), P("PDSW4", "15"), P("PDSW5", "960"),
                       P("PDSW6", "60"), P("DSTD", "8")}),
        G("DEPLOYMENT", {P("DEP_Y", "24"), P("DEP_M", "5"), P("DEP_D", "31"), P("DEP_H", "23"),
                         P("DEP_MIN", "59")}),
        G("COMMSET", {G("EMAIL", {P("AUT", "1"), P("SRVR", "smtp.example.org"), P("USER", "u"),
                                  P("PSWRD", "p"), P("PORT", "25"), P("NAME", "Gauge"),
                                  P("FROM", "a@example.org"), P("TO", "b@example.org"),
                                  P("SUBJECT", "Report"), P("DOMAIN", "example.org")}),
                      G("BRIDGE", {P("BIP", "10.0.0.1"), P("BSN", "bridge")}),
                      G("NAP", {P("ACCPNT", accessPoint), P("USER", "gprs"), P("PSWRD", "secret"),
                                P("DNS1", "1.1.1.1"), P("DNS2", "8.8.8.8")}),
                      G("DIALOUT", {P("NBR", "+491701234567"), P("USER", "out"), P("PSWRD", "pw")}),
                      G("TCP", {P("SRVR", "tcp.example.org"), P("PORT", "4000")}),
                      G("UDP", {P("SRVR", "udp.example.org"), P("PORT", "4001")}),
                      G("DIALIN", {P("AUT", "0"), P("USER", "in"), P("PSWRD", "inpw")}),
                      G("ALARM", {P("SWITCHNBR", "1"), P("ALARMNBR1", "2"), P("ALARMNBR2", "3")})}),
    };
}

// A device mask whose hardware has the given terminal types; "COMPORT" gets serial terminal 0
// (modes "3,1", baud rate 5) and terminal 9 (no modes, a baud rate that is not a number).
std::unique_ptr<TZelDeviceMask> Mask(std::vector<const char*> terminalTypes,
                                     bool withHardware = true) {
    // Without hardware, or with hardware but no terminal types, the catalogue reports no terminal
    // types.
    auto mask = std::make_unique<TZelDeviceMask>();
    if (!withHardware) return mask;
    mask->Hardware = std::make_unique<TZelDeviceHardware>();
    if (terminalTypes.empty()) return mask;
    mask->Hardware->TerminalTypes = std::make_unique<TZelTerminalTypes>();
    for (const char* id : terminalTypes) {
        auto type = std::make_unique<TZelTerminalType>();
        type->Id = id;
        if (std::string(id) == "COMPORT") {
            type->Terminals = std::make_unique<TZelTerminals>();
            const char* rows[][3] = {{"0", "3,1", "5"}, {"9", "", "x"}};
            for (const auto& row : rows) {
                auto terminal = std::make_unique<TZelTerminal>();
                terminal->Id = row[0];
                terminal->Modes = row[1];
                terminal->BaudRate = row[2];
                type->Terminals->Add(std::move(terminal));
            }
        }
        mask->Hardware->TerminalTypes->Add(std::move(type));
    }
    return mask;
}

TerminalCatalogue935xx CatalogueWithComPort() {
    return TerminalCatalogueOf935xx(Mask({"ANALOG", "COMPORT"}).get());
}

TEST(ZelConfig935xx, TerminalCatalogueOfAMask) {
    const TerminalCatalogue935xx full = CatalogueWithComPort();
    EXPECT_TRUE(full.HasTerminalTypes);
    EXPECT_TRUE(full.HasComPort);
    ASSERT_EQ(full.ComPortTerminals.size(), 2u);
    EXPECT_EQ(full.ComPortTerminals[0].Id, "0");
    EXPECT_EQ(full.ComPortTerminals[0].Modes, "3,1");
    EXPECT_EQ(full.ComPortTerminals[1].BaudRate, "x");

    const TerminalCatalogue935xx noComPort = TerminalCatalogueOf935xx(Mask({"ANALOG"}).get());
    EXPECT_TRUE(noComPort.HasTerminalTypes);
    EXPECT_FALSE(noComPort.HasComPort);
    EXPECT_FALSE(TerminalCatalogueOf935xx(Mask({}).get()).HasTerminalTypes);
    EXPECT_FALSE(TerminalCatalogueOf935xx(Mask({}, false).get()).HasTerminalTypes);
    EXPECT_FALSE(TerminalCatalogueOf935xx(nullptr).HasTerminalTypes);
}

// Replaces the document's hardware list with one holding a single option board.
void SetOptionBoard(TZelConfigXml& doc, const char* id) {
    doc.Hardware = std::make_unique<TZelHardware>();
    auto board = std::make_unique<TZelOptionBoard>();
    board->Id = id;
    doc.Hardware->Add(std::move(board));
}

// For each model, the longest access point its field holds goes through the device and back
// unchanged. ZEL93III stores bytes low first and ZEL520 high first.
TEST(ZelConfig935xx, SystemSectionsRoundTripThroughTheDevice) {
    struct Case {
        const char* type;
        Family1Sim::Model model;
        const char* accessPoint;  // the longest the model's field holds
        bool bigEndian;
    };
    const Case cases[] = {
        {"ZEL93III", Family1Sim::Zel93III(2, 5), "internet.long.access.point.example", false},
        {"ZEL520", Family1Sim::Zel520(1, 3), "web.example.co", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bench writer(c.model);
        ASSERT_TRUE(writer.doc.SetDeviceType(c.type, c.model.major, c.model.minor));
        writer.doc.Name = "Gauge North";
        SetOptionBoard(writer.doc, "7");
        AppendParamTree(writer.doc.Parameters, SysInfoGroup("1", "0"));
        for (const ParamNode& g : SectionGroups(c.accessPoint))
            AppendParamTree(writer.doc.Parameters, g);

        ASSERT_TRUE(WriteSystemSections935xx(writer.doc, *writer.link, CatalogueWithComPort()))
            << writer.doc.LastError;
        // The link's TimeOffset is taken from TZ "-3".
        EXPECT_EQ(writer.link->TimeOffset, -3);
        for (const char* line : {"SYSCFG data assembled", "DEPLOYMENT data assembled",
                                 "HARDWARE data assembled", "COMMSET data assembled"})
            EXPECT_TRUE(writer.Logged(line)) << line;
        const TZel935xxImageLayout layout = ImageLayout935xx(writer.doc);
        const auto& image = writer.link->DataBuffer;
        // Byte order of a 16-bit field: NLR 60 s is code 240.
        EXPECT_EQ(image[c.bigEndian ? 77 : 76], 240);
        EXPECT_EQ(image[c.bigEndian ? 76 : 77], 0);
        // The catalogue's serial terminal 0 is pre-filled; the tables stay 0xFF.
        EXPECT_EQ(image[layout.HardwareOffset + 18], 3);
        EXPECT_EQ(image[layout.HardwareOffset + 19], 5);
        EXPECT_EQ(image[layout.SensorTableOffset], 0xFF);
        EXPECT_EQ(image[layout.HardwareOffset + 35], 7);

        // Through the device and back into a new document.
        ASSERT_EQ(writer.link->UpdateSysConfig(layout.ImageSize, false), "");
        Bench reader(c.model);
        reader.device.ConfigImage() = writer.device.ConfigImage();
        ASSERT_TRUE(reader.doc.SetDeviceType(c.type, c.model.major, c.model.minor));
        AppendParamTree(reader.doc.Parameters, SysInfoGroup("1", "0"));
        // The reader starts with two option boards, so the checks below show that the whole list
        // is replaced.
        SetOptionBoard(reader.doc, "1");
        reader.doc.Hardware->Add(std::make_unique<TZelOptionBoard>());
        // The image must be fetched into the link's buffer before ReadSystemSections935xx decodes
        // it.
        ASSERT_EQ(reader.link->GetSysConfig(), "");
        ASSERT_TRUE(ReadSystemSections935xx(reader.doc, *reader.link)) << reader.doc.LastError;

        EXPECT_EQ(reader.doc.Name, "Gauge North");
        ParamList expected{SysInfoGroup("1", "0")};
        for (const ParamNode& g : SectionGroups(c.accessPoint)) expected.push_back(g);
        // The SYSINFO group that was there before the read stays first, and the decoded groups are
        // appended after it.
        EXPECT_EQ(ToParamTree(reader.doc.Parameters.get()), expected);
        // The hardware list is replaced by one holding the device's option board.
        ASSERT_NE(reader.doc.Hardware, nullptr);
        ASSERT_NE(reader.doc.Hardware->First(), nullptr);
        EXPECT_EQ(reader.doc.Hardware->First()->Id, "7");
        EXPECT_EQ(reader.doc.Hardware->First()->Next, nullptr);
        for (const char* line : {"SYSCFG data processed", "HARDWARE data processed",
                                 "DEPLOYMENT data processed", "COMMSET data processed"})
            EXPECT_TRUE(reader.Logged(line)) << line;
        // The image carries the link passwords; neither transfer puts them in the log.
        for (const Bench* side : {&writer, &reader}) {
            for (const char* secret : {"secret", "inpw"})
                EXPECT_EQ(side->log.Raw().find(secret), std::string::npos) << secret;
        }
    }
}

// With no parameters at all, every field before the sensor table is zero. TimeOffset set earlier
// to 5 is reset to 0.
TEST(ZelConfig935xx, MissingGroupsWriteZeros) {
    Bench bench(Family1Sim::Zel93III(2, 5));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
    bench.link->TimeOffset = 5;
    ASSERT_TRUE(WriteSystemSections935xx(bench.doc, *bench.link, CatalogueWithComPort()));
    const TZel935xxImageLayout layout = ImageLayout935xx(bench.doc);
    const auto& image = bench.link->DataBuffer;
    EXPECT_EQ(bench.link->TimeOffset, 0);
    for (std::size_t i = 0; i < layout.SensorTableOffset; ++i) {
        // Only the pre-filled serial terminals are set.
        const bool terminal = i == layout.HardwareOffset + 18 || i == layout.HardwareOffset + 19 ||
                              i == layout.TerminalExtensionOffset + 2 ||
                              i == layout.TerminalExtensionOffset + 3;
        if (!terminal) {
            EXPECT_EQ(image[i], 0) << "byte " << i;
        }
    }
    // Terminal 9: mode 1 and baud-rate 9 when the catalogue's are not numbers.
    EXPECT_EQ(image[layout.TerminalExtensionOffset + 2], 1);
    EXPECT_EQ(image[layout.TerminalExtensionOffset + 3], 9);
}

// Neither mask has terminal types, so the write fails before any frame is sent.
TEST(ZelConfig935xx, MaskWithoutHardwareFails) {
    Bench bench(Family1Sim::Zel93III(2, 5));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
    for (const ParamNode& g : SectionGroups("apn")) AppendParamTree(bench.doc.Parameters, g);
    for (const auto& mask : {Mask({}, false), Mask({})}) {
        bench.doc.LastError.clear();
        EXPECT_FALSE(
            WriteSystemSections935xx(bench.doc, *bench.link, TerminalCatalogueOf935xx(mask.get())));
        EXPECT_EQ(bench.doc.LastError, "SYS_CONFIG_UPDATE_FAILED");
    }
    EXPECT_TRUE(bench.device.Received().empty());
}

// The fetch succeeds, but decoding the short image fails. The name, parameters and hardware must
// then keep what they held before.
TEST(ZelConfig935xx, ShortImageLeavesTheDocumentAsItWas) {
    Bench bench(Family1Sim::Zel93III(2, 5));
    bench.device.ConfigImage() = Bytes(700, 0);  // ends inside the links block
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 2, 5));
    bench.doc.Name = "kept";
    SetOptionBoard(bench.doc, "3");
    ASSERT_EQ(bench.link->GetSysConfig(), "");
    EXPECT_FALSE(ReadSystemSections935xx(bench.doc, *bench.link));
    EXPECT_EQ(bench.doc.LastError, "SYS_CONFIG_GET_FAILED");
    EXPECT_EQ(bench.doc.Name, "kept");
    EXPECT_EQ(bench.doc.Parameters, nullptr);
    EXPECT_EQ(bench.doc.Hardware->First()->Id, "3");
}

}  // namespace
}  // namespace zel
