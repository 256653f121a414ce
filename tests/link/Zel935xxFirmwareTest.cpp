// The family 1 firmware upgrade against the simulator's application and boot loader, in
// virtual time: the boot-loader sequence with hex text and with Ymodem, the application's own
// upgrade, each refusal and silence with what the program sends then, the file checks that
// come before any frame, and the port closed and reopened around the restarts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/FirmwareFile.h"
#include "link/Zel935xxInterface.h"
#include "tests/link/Family1Fixture.h"
#include "tests/link/FirmwareFailureTexts.h"
#include "tests/link/HexFileKinds.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/HexText.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/TestTools.h"

namespace zel::test {
namespace {

using Loader = sim::Family1BootLoader;
using Reply = Loader::Reply;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kUpgradeFirmwareCode = 128;
constexpr std::uint32_t kGotoBootLoaderCode = 136;
const std::string kEsc = "\x1b";

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class Family1Firmware : public Family1Fixture {
protected:
    explicit Family1Firmware(sim::Family1Sim::Model model = sim::Family1Sim::Zel520(1, 0))
        : Family1Fixture(model) {}

    void SetUp() override {
        Family1Fixture::SetUp();
        ::BaudRate = 38400;
        // The port the upgrade reopens: a new in-memory line to the same device.
        TransportFactory factory;
        factory.serial = [this](const std::string&, int baud,
                                std::string& why) -> std::unique_ptr<Transport> {
            reopened.push_back(baud);
            if (failReopen) {
                why = "the port is gone";
                return nullptr;
            }
            auto transport = std::make_unique<sim::FakeTransport>(clock);
            fake = transport.get();
            sim::AttachToFake(*transport, device);
            return transport;
        };
        link->SetTransportFactory(factory);
    }

    Loader& loader() { return device.BootLoader(); }

    // An Intel HEX file with LF line ends of exactly `size` bytes, made by srec_cat; its path.
    std::string HexFile(std::size_t size) {
        std::string why;
        return Keep(sim::MakeHexFileOfSize(sim::HexFormat::IntelHex, size, sim::LineEnd::Lf, why),
                    why);
    }
    // A file of this kind holding `data`, made by srec_cat; its path.
    std::string HexFile(const Bytes& data, sim::HexFormat format, sim::LineEnd lineEnd) {
        std::string why;
        return Keep(sim::MakeHexFile(format, data, lineEnd, why), why);
    }
    std::string Keep(const std::optional<std::string>& text, const std::string& why) {
        EXPECT_TRUE(text) << why;
        folder.Write("firmware.hex", text.value_or(""));
        return folder.File("firmware.hex");
    }
    Bytes OnDisk(const std::string& path) { return BytesOf(ReadWholeFile(path)); }

    sim::GlobalsGuard globals;
    TempFolder folder;
    std::vector<int> reopened;
    bool failReopen = false;
};

// --- The boot loader with hex text ---

class Family1HexUpgrade : public Family1Firmware,
                          public ::testing::WithParamInterface<HexFileKind> {};

TEST_P(Family1HexUpgrade, TheWholeSequenceSendsTheTextAsReadInTextMode) {
    // In the test itself: a skip from a helper would end only the helper.
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const auto [format, lineEnd] = GetParam();
    // 40000 bytes as Intel HEX with LF line ends.
    const std::string path = format == sim::HexFormat::IntelHex && lineEnd == sim::LineEnd::Lf
                                 ? HexFile(40000)
                                 : HexFile(Pattern(14000), format, lineEnd);
    const Bytes disk = OnDisk(path);
    const Bytes text = sim::TextModeView(disk);
    loader().ExpectFile(disk);

    EXPECT_EQ(link->UpgradeFirmware(path, false), "");
    EXPECT_EQ(loader().Commands(), "1243");
    EXPECT_EQ(loader().Firmware(), text);
    EXPECT_EQ(loader().FirmwareInstalls(), 1);
    // 16384-byte chunks of the text, then CR LF.
    std::vector<std::size_t> writes;
    for (std::size_t at = 0; at < text.size(); at += 16384)
        writes.push_back(std::min<std::size_t>(16384, text.size() - at));
    writes.push_back(2);
    EXPECT_EQ(loader().UploadWrites(), writes);
    if (lineEnd == sim::LineEnd::Lf) {
        if (disk.size() == 40000) {
            EXPECT_EQ(writes, (std::vector<std::size_t>{16384, 16384, 7232, 2}));
        }
    } else {
        // A CR LF file arrives one byte shorter per line.
        const auto lines = static_cast<std::size_t>(std::count(disk.begin(), disk.end(), '\n'));
        EXPECT_EQ(text.size(), disk.size() - lines);
    }
    // Closed and reopened at the link's rate after each of the two restarts.
    EXPECT_EQ(reopened, (std::vector<int>{38400, 38400}));
    EXPECT_EQ(link->GetBytesTransferred(), static_cast<int>(text.size()));
    EXPECT_TRUE(Logged("HEX FILE UPLOAD terminate command"));
}

INSTANTIATE_TEST_SUITE_P(Formats, Family1HexUpgrade, AllHexFileKinds(), PrintedName());

// One row: a boot-loader knob, the commands the device then hears ("\x1b" for ESC), and the
// text the upgrade ends with: what failed and the state it leaves the device in (a refused
// erase leaves the firmware RUN PROGRAM starts again; an erase unanswered may or may not have
// happened; after the erase only another attempt gives the device a firmware).
struct KnobCase {
    const char* name;
    std::function<void(Loader::Faults&)> knob;
    std::string commands;
    std::string text;
};
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }

class Family1BootLoaderAnswers : public Family1Firmware,
                                 public ::testing::WithParamInterface<KnobCase> {};

TEST_P(Family1BootLoaderAnswers, EndAsTheyShould) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const KnobCase& c = GetParam();
    const std::string path = HexFile(40000);
    loader().ExpectFile(OnDisk(path));
    c.knob(loader().GetFaults());
    EXPECT_EQ(link->UpgradeFirmware(path, false), c.text);
    EXPECT_EQ(loader().Commands(), c.commands);
    EXPECT_EQ(loader().FirmwareInstalls(), c.text.empty() ? 1 : 0);
    // Every failure leaves the device running its program.
    EXPECT_EQ(loader().GetState(), Loader::State::Application);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Family1BootLoaderAnswers,
    ::testing::Values(
        KnobCase{"all accepted", [](auto&) {}, "1243", ""},
        KnobCase{"ERASE refused", [](auto& f) { f.erase = Reply::Refused; }, "13",
                 UpgradeFailed(kRefused, kOldFirmware)},
        KnobCase{"ERASE silent", [](auto& f) { f.erase = Reply::Silent; }, "1" + kEsc + "3",
                 UpgradeFailed(kTransferFailed, kUnconfirmed)},
        KnobCase{"upload refused", [](auto& f) { f.uploadStart = Reply::Refused; }, "123",
                 UpgradeFailed(kRefused, kInBootLoader)},
        KnobCase{"upload silent", [](auto& f) { f.uploadStart = Reply::Silent; }, "123",
                 UpgradeFailed(kTransferFailed, kInBootLoader)},
        KnobCase{"an early checksum error", [](auto& f) { f.checksumErrorAtByte = 100; },
                 "12" + kEsc + "3", UpgradeFailed(kRefused, kInBootLoader)},
        KnobCase{"the file refused at its end", [](auto& f) { f.uploadEnd = Reply::Refused; },
                 "12" + kEsc + "3", UpgradeFailed(kRefused, kInBootLoader)},
        KnobCase{"the file unanswered", [](auto& f) { f.uploadEnd = Reply::Silent; },
                 "12" + kEsc + "3", UpgradeFailed(kTransferFailed, kInBootLoader)},
        KnobCase{"COPY refused", [](auto& f) { f.copy = Reply::Refused; }, "1243",
                 UpgradeFailed(kRefused, kInBootLoader)},
        KnobCase{"COPY silent", [](auto& f) { f.copy = Reply::Silent; }, "1243",
                 UpgradeFailed(kTransferFailed, kInBootLoader)}),
    PrintedName());

TEST_F(Family1Firmware, AnEarlyChecksumErrorStopsTheStreamBetweenChunks) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const std::string path = HexFile(40000);
    loader().GetFaults().checksumErrorAtByte = 100;
    EXPECT_EQ(link->UpgradeFirmware(path, false), UpgradeFailed(kRefused, kInBootLoader));
    EXPECT_EQ(loader().UploadWrites(), (std::vector<std::size_t>{16384}));
    EXPECT_TRUE(Logged("HEX FILE UPLOAD error answer"));
}

TEST_F(Family1Firmware, TheFailPathPausesAndKeepsThePortClosedNoMore) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const std::string path = HexFile(4000);
    loader().GetFaults().erase = Reply::Refused;
    EXPECT_EQ(link->UpgradeFirmware(path, false), UpgradeFailed(kRefused, kOldFirmware));
    // Only the restart into the boot loader reopened the port; the fail path does not.
    EXPECT_EQ(reopened, (std::vector<int>{38400}));
    EXPECT_TRUE(Logged("ERASE FIRMWARE error answer"));
}

// --- Files refused before anything is sent ---

struct FileCase {
    const char* name;
    std::string content;  // none: the file does not exist
    bool exists;
    bool ymodem;
    const char* why;  // the reason in the log
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class Family1FirmwareFiles : public Family1Firmware,
                             public ::testing::WithParamInterface<FileCase> {};

TEST_P(Family1FirmwareFiles, AreRefusedWithNothingSent) {
    const FileCase& c = GetParam();
    const std::string path = folder.File(c.ymodem ? std::string(200, 'f') + ".bin" : "fw.hex");
    if (c.exists) folder.Write(path.substr(folder.Dir().size()), c.content);
    EXPECT_EQ(link->UpgradeFirmware(path, c.ymodem), UpgradeFailed(kFileFailed, kOldFirmware));
    EXPECT_TRUE(fake->Written().empty());
    EXPECT_TRUE(reopened.empty());
    const std::string logged = log.Raw();
    EXPECT_NE(logged.find("Data file error!"), std::string::npos);
    EXPECT_NE(logged.find(c.why), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Family1FirmwareFiles,
    ::testing::Values(
        FileCase{"missing", "", false, false, "No such file"},
        FileCase{"empty", "", true, false, "empty"},
        FileCase{"only an end of file mark", "\x1a:00000001FF\n", true, false, "empty"},
        FileCase{"binary",
                 std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0",
                             10),
                 true, false, "line 1 is not a hex record"},
        FileCase{"a bad checksum", ":0400000001020304F3\n:00000001FF\n", true, false,
                 "line 1 has a wrong checksum"},
        FileCase{"a wrong length", ":0500000001020304F2\n:00000001FF\n", true, false,
                 "line 1 is not a well-formed"},
        FileCase{"no end record", ":0400000001020304F2\n", true, false,
                 "the end record is missing"},
        FileCase{"both formats", ":0400000001020304F2\nS9030000FC\n", true, false,
                 "line 2 is a record of the other"},
        FileCase{"a name too long for the transfer", "firmware", true, true, "the name"}),
    PrintedName());

TEST_F(Family1Firmware, ToleratedHexTextIsSentAsItReads) {
    // Lower-case digits, blank lines and blanks, CR LF, no line end after the end record, and
    // the end-of-file mark some editors leave.
    const std::string disk = ":0400000001020304f2  \r\n\r\n:0400040005060708de\n\n:00000001ff\x1a";
    folder.Write("fw.hex", disk);
    loader().ExpectFile(BytesOf(disk));
    EXPECT_EQ(link->UpgradeFirmware(folder.File("fw.hex"), false), "");
    EXPECT_EQ(loader().Firmware(), sim::TextModeView(BytesOf(disk)));
}

TEST(FirmwareHexText, AcceptsSRecordsWithEveryEndRecord) {
    for (const char* text :
         {"S00600004844521B\nS107000001020304EE\nS9030000FC\n",
          "S20800000001020304ED\nS804000000FB\n", "S3090000000001020304EC\nS70500000000FA"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckHexText(text), "");
    }
    EXPECT_EQ(CheckHexText("S107000001020304EF\nS9030000FC\n"), "line 1 has a wrong checksum");
    EXPECT_EQ(CheckHexText("S9030000FC\nS107000001020304EE\n"), "line 2 follows the end record");
}

// --- The ZEL93III: the application's upgrade by Ymodem, else the boot loader ---

class Family1YmodemUpgrade : public Family1Firmware {
protected:
    Family1YmodemUpgrade() : Family1Firmware(sim::Family1Sim::Zel93III(2, 5)) {}
    std::string BinFile() {
        const Bytes data = Firmware();
        folder.Write("Firmware.BIN", std::string(data.begin(), data.end()));
        return folder.File("Firmware.BIN");
    }
    Bytes Firmware() const { return Pattern(5000); }
};

TEST_F(Family1YmodemUpgrade, TheApplicationTakesTheFile) {
    loader().ExpectFile(Firmware());
    EXPECT_EQ(link->UpgradeFirmware(BinFile(), true), "");
    EXPECT_EQ(loader().Firmware(), Firmware());
    EXPECT_EQ(loader().LastFileName(), "firmware.bin");
    EXPECT_EQ(loader().Commands(), "");
    EXPECT_EQ(device.Count(kGotoBootLoaderCode), 1);
    EXPECT_TRUE(reopened.empty());
}

TEST_F(Family1YmodemUpgrade, DoneIsAwaitedAfterThreeSendsOfTheUpgrade) {
    loader().ExpectFile(Firmware());
    device.GetFaults().nakCodes[kUpgradeFirmwareCode] = 2;
    EXPECT_EQ(link->UpgradeFirmware(BinFile(), true), "");
    EXPECT_EQ(device.Count(kUpgradeFirmwareCode), 3);
    EXPECT_EQ(loader().FirmwareInstalls(), 1);
}

TEST_F(Family1YmodemUpgrade, ALostDoneFailsAfterTwoWaits) {
    loader().GetFaults().loseDone = 1;
    const SteadyTime before = clock.Now();
    // The application runs on: only the boot loader puts the file in.
    EXPECT_EQ(link->UpgradeFirmware(BinFile(), true), UpgradeFailed(kTransferFailed, kOldFirmware));
    EXPECT_EQ(device.Count(kGotoBootLoaderCode), 0);
    EXPECT_LT(clock.Now() - before, Millis(3 * 5000));
}

TEST_F(Family1YmodemUpgrade, RefusedByTheApplicationTheBootLoaderTakesItByYmodem) {
    loader().ExpectFile(Firmware());
    loader().GetFaults().upgradeFirmware = Reply::Refused;
    EXPECT_EQ(link->UpgradeFirmware(BinFile(), true), "");
    EXPECT_EQ(loader().Commands(), "1243");
    EXPECT_EQ(loader().Firmware(), Firmware());
    EXPECT_EQ(reopened, (std::vector<int>{38400, 38400}));
}

// --- Restarts on the different links ---

TEST_F(Family1Firmware, AFailedReopenReturnsItsTextAndSendsNothingMore) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const std::string path = HexFile(4000);
    failReopen = true;
    // The port's own text; the device acknowledged the restart into its boot loader.
    EXPECT_EQ(link->UpgradeFirmware(path, false),
              UpgradeFailed(kTransferFailed, kInBootLoader, "OPEN_COM_FAILED: the port is gone."));
    EXPECT_EQ(reopened, (std::vector<int>{38400}));
    EXPECT_EQ(loader().Commands(), "");
    EXPECT_EQ(device.Count(kGotoBootLoaderCode), 1);
}

TEST_F(Family1Firmware, OverTcpTheRestartsOnlyPause) {
    ZEL_NEEDS_TEST_TOOLS("srec_cat");
    const std::string path = HexFile(4000);
    link->LinkKind = TZelInterface::kLinkTcp;
    link->Socket = std::move(link->ComHandle);
    const SteadyTime before = clock.Now();
    EXPECT_EQ(link->UpgradeFirmware(path, false), "");
    EXPECT_TRUE(reopened.empty());
    EXPECT_TRUE(fake->IsOpen());
    EXPECT_GE(clock.Now() - before, 2 * link->RestartPause);
    EXPECT_EQ(loader().FirmwareInstalls(), 1);
}

}  // namespace
}  // namespace zel::test
