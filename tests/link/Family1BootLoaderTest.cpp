// The firmware side of the family 1 simulator driven by hand: the boot loader's commands and
// answers, its fault knobs, the hex text and the Ymodem file it takes, and the application's
// own upgrade. It must follow the wire rules the upgrade tests of the link rely on, and
// complain about anything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/YModem.h"
#include "link/YModemSender.h"
#include "link/ZelInterface.h"
#include "platform/SerialTransport.h"
#include "tests/link/HexFileKinds.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/TextSimWire.h"
#include "tests/link/YModemFixture.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family1TrafficLog.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/HexText.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/TestTools.h"

namespace zel::sim {
namespace {

using Loader = Family1BootLoader;
using Reply = Family1BootLoader::Reply;
using State = Family1BootLoader::State;

const std::string kEsc = "\x1b";
const std::string kAckFrame = "\x01\x03\x04";
const std::string kNakFrame("\x01\x04\x04", 3);
const std::string kDoneFrame = "\x01\x06\x04";
const std::string kBreak("\x01\x01\x04", 3);
const std::string kGotoBootLoader = "\x01\x88\x04";
const std::string kUpgradeFirmware = "\x01\x80\x04";
// Four data bytes and the end record, as a hex file on disk.
const std::string kSmallHex = ":0400000001020304F2\n:00000001FF\n";

std::string Text(std::string_view text) { return std::string(text); }

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The in-memory line lent to a program's link for one transfer, so the program's own Ymodem
// sender runs over the wire the test talks on.
class LentWire final : public Transport {
public:
    explicit LentWire(Transport& wire) : wire_(wire) {}
    bool IsOpen() const override { return wire_.IsOpen(); }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override {
        return wire_.Write(data, timeout);
    }
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override { return wire_.Read(buffer); }
    bool WaitReadable(Millis slice) override { return wire_.WaitReadable(slice); }
    void Purge() override { wire_.Purge(); }
    void Close() override {}

private:
    Transport& wire_;
};

class Family1BootLoaderTest : public ::testing::Test {
protected:
    explicit Family1BootLoaderTest(Family1Sim::Model model = Family1Sim::Zel520(1, 0))
        : sim(model) {}

    void TearDown() override {
        if (errorsExpected) return;
        for (const auto& e : sim.Errors()) ADD_FAILURE() << "simulator: " << e;
    }
    Loader& loader() { return sim.BootLoader(); }
    // Goes into the boot loader as the program does, through the restart.
    void EnterBootLoader() {
        ASSERT_EQ(wire.Say(kGotoBootLoader), kAckFrame + Text(Loader::kRestart));
        ASSERT_EQ(loader().GetState(), State::Prompt);
    }
    // ERASE and HEX FILE UPLOAD, both accepted.
    void StartUpload() {
        ASSERT_EQ(wire.Say("1"), Loader::kEraseDone);
        ASSERT_EQ(wire.Say("2"), Loader::kUploadReady);
    }
    // The application answers frames again.
    bool ApplicationRuns() { return wire.Say(kBreak) == kAckFrame; }
    // Sends `data` as the file `name` with the program's Ymodem sender; the receiver's 'C' is
    // still to come.
    bool SendByYmodem(const std::vector<std::uint8_t>& data, std::string_view name) {
        std::atomic<bool> cancel{false};
        test::CapturedLog log;
        TZelInterface link("ttyS0", &cancel, log.Log());
        link.SetClock(wire.clock);
        link.AttachTransport(std::make_unique<LentWire>(wire.link), TZelInterface::kLinkSerial);
        return test::SendBytesByYmodem(link, data, name);
    }
    void Write(const std::string& bytes) {
        wire.link.Write(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            Millis(100));
    }

    Family1Sim sim;
    TextSimWire wire{sim};
    bool errorsExpected = false;  // the test looks at the errors itself
};

TEST_F(Family1BootLoaderTest, HexUpgradeFromGotoToRun) {
    EnterBootLoader();
    EXPECT_EQ(wire.Say(kEsc), Loader::kPrompt);
    StartUpload();
    loader().ExpectFile(Bytes(kSmallHex));
    EXPECT_EQ(wire.Say(kSmallHex), Loader::kUploadTaken);
    EXPECT_EQ(wire.Say("\r\n"), "");  // what the program sends behind the file
    EXPECT_EQ(wire.Say("4"), Loader::kCopyDone);
    EXPECT_EQ(wire.Say("3"), "");
    EXPECT_EQ(loader().GetState(), State::Application);
    EXPECT_TRUE(ApplicationRuns());
    EXPECT_EQ(loader().Commands(),
              "\x1b"
              "1243");
    EXPECT_EQ(loader().Firmware(), Bytes(kSmallHex));
    EXPECT_EQ(loader().FirmwareInstalls(), 1);
    EXPECT_EQ(loader().BootLoaderStarts(), 1);
    EXPECT_EQ(loader().ProgramStarts(), 1);
}

// One row: a knob, then what the program sends and what the boot loader answers, step by step.
struct KnobCase {
    const char* name;
    std::function<void(Loader::Faults&)> knob;
    std::vector<std::pair<std::string, std::string>> steps;
    bool installed = false;
};
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }

class BootLoaderKnobs : public Family1BootLoaderTest,
                        public ::testing::WithParamInterface<KnobCase> {};

TEST_P(BootLoaderKnobs, AnswerAsSet) {
    const KnobCase& c = GetParam();
    c.knob(loader().GetFaults());
    EnterBootLoader();
    for (const auto& [sent, answer] : c.steps) {
        SCOPED_TRACE(sent);
        EXPECT_EQ(wire.Say(sent), answer);
    }
    EXPECT_EQ(wire.Say("3"), "");
    EXPECT_TRUE(ApplicationRuns());
    EXPECT_EQ(loader().FirmwareInstalls(), c.installed ? 1 : 0);
}

const std::string kErase = "1", kUpload = "2", kCopy = "4";

INSTANTIATE_TEST_SUITE_P(
    Table, BootLoaderKnobs,
    ::testing::Values(KnobCase{"EraseRefused",
                               [](Loader::Faults& f) { f.erase = Reply::Refused; },
                               {{kErase, Text(Loader::kEraseRefused)}}},
                      KnobCase{"EraseSilent",
                               [](Loader::Faults& f) { f.erase = Reply::Silent; },
                               {{kErase, ""}, {kEsc, Text(Loader::kPrompt)}}},
                      KnobCase{"UploadRefused",
                               [](Loader::Faults& f) { f.uploadStart = Reply::Refused; },
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadRefused)}}},
                      KnobCase{"EarlyChecksumError",
                               [](Loader::Faults& f) { f.checksumErrorAtByte = 5; },
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadReady)},
                                {kSmallHex, Text(Loader::kChecksumError)},
                                {kSmallHex, ""},  // the rest of the stream is dropped
                                {kEsc, Text(Loader::kPrompt)}}},
                      KnobCase{"FileRefused",
                               [](Loader::Faults& f) { f.uploadEnd = Reply::Refused; },
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadReady)},
                                {kSmallHex, Text(Loader::kDataError)},
                                {"\r\n", ""},
                                {kEsc, Text(Loader::kPrompt)}}},
                      KnobCase{"FileUnanswered",
                               [](Loader::Faults& f) { f.uploadEnd = Reply::Silent; },
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadReady)},
                                {kSmallHex, ""},
                                {"\r\n", ""},
                                {kEsc, Text(Loader::kPrompt)}}},
                      KnobCase{"CopyRefused",
                               [](Loader::Faults& f) { f.copy = Reply::Refused; },
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadReady)},
                                {kSmallHex, Text(Loader::kUploadTaken)},
                                {"\r\n", ""},
                                {kCopy, Text(Loader::kCopyNoFile)}}},
                      KnobCase{"NoKnob",
                               [](Loader::Faults&) {},
                               {{kErase, Text(Loader::kEraseDone)},
                                {kUpload, Text(Loader::kUploadReady)},
                                {kSmallHex, Text(Loader::kUploadTaken)},
                                {"\r\n", ""},
                                {kCopy, Text(Loader::kCopyDone)}},
                               true}),
    test::PrintedName());

TEST_F(Family1BootLoaderTest, FileUnansweredLeavesNothingToCopyAndSaysSo) {
    // Copying then is a program fault, which the simulator reports.
    errorsExpected = true;
    loader().GetFaults().uploadEnd = Reply::Silent;
    EnterBootLoader();
    StartUpload();
    wire.Say(kSmallHex + "\r\n");
    EXPECT_EQ(wire.Say(kCopy), Loader::kCopyNoFile);
    const auto errors = sim.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "COPY HEX FILE without a whole file uploaded");
}

TEST_F(Family1BootLoaderTest, StrictAboutWhatItDoesNotExpect) {
    errorsExpected = true;
    EnterBootLoader();
    wire.Say(kBreak);                   // a frame into the boot loader
    wire.Say(kUpload);                  // upload without ERASE
    wire.Say(kCopy);                    // copy with nothing uploaded
    wire.Say("1");                      // (accepted)
    wire.Say("2");                      // (accepted)
    wire.Say(":0400000001020304F3\n");  // a wrong checksum, answered "*CS"
    wire.Say(kEsc);
    StartUpload();
    wire.Say(":0400000001020304F2\n");
    wire.Say(kEsc);  // the text ended without its end record
    const std::vector<std::string> expected = {"unexpected byte 0x01 at the boot loader's prompt",
                                               "unexpected byte 0x01 at the boot loader's prompt",
                                               "unexpected byte 0x04 at the boot loader's prompt",
                                               "HEX FILE UPLOAD without an ERASE before it",
                                               "COPY HEX FILE without a whole file uploaded",
                                               "hex record 1 has a wrong checksum",
                                               "the hex text ended without its end record"};
    EXPECT_EQ(sim.Errors(), expected);
}

TEST_F(Family1BootLoaderTest, HearsNothingWhileItRestarts) {
    errorsExpected = true;
    loader().GetPauses().programStart = Millis(500);
    Write(kGotoBootLoader);
    Write(kEsc);  // before the boot loader is up: lost
    EXPECT_EQ(wire.Heard(), kAckFrame + Text(Loader::kRestart));
    Write("3");
    Write(kBreak);  // before the application is up: lost
    EXPECT_EQ(wire.Heard(), "");
    EXPECT_TRUE(ApplicationRuns());
    EXPECT_EQ(sim.Errors(), std::vector<std::string>(2, "bytes while the device restarts"));
    EXPECT_EQ(loader().Commands(), "3");
}

TEST_F(Family1BootLoaderTest, UpgradeFirmwareIsForTheZel93IIIOnly) {
    errorsExpected = true;
    EXPECT_EQ(wire.Say(kUpgradeFirmware), kNakFrame);
    ASSERT_EQ(sim.Errors().size(), 1u);
}

TEST_F(Family1BootLoaderTest, RunProgramFromAFailedUpgradeIsTakenByTheApplication) {
    EXPECT_EQ(wire.Say("3"), "");
    EXPECT_EQ(loader().StrayRunPrograms(), 1);
    EXPECT_TRUE(ApplicationRuns());
}

// The hex files are srec_cat's; what reaches the boot loader is the file as read in text mode.
class BootLoaderHexFiles : public Family1BootLoaderTest,
                           public ::testing::WithParamInterface<test::HexFileKind> {
protected:
    void SetUp() override { ZEL_NEEDS_TEST_TOOLS("srec_cat"); }
};

TEST_P(BootLoaderHexFiles, TakesTheTextInChunksAndChecksIt) {
    const auto [format, lineEnd] = GetParam();
    std::string why;
    // About 40000 bytes with LF line ends (S-record files cannot have exactly that many); a
    // CR LF file gets one more byte for each of its lines.
    const std::size_t size = format == HexFormat::IntelHex ? 40000 : 39999;
    auto file = MakeHexFileOfSize(format, size, LineEnd::Lf, why);
    ASSERT_TRUE(file) << why;
    if (lineEnd == LineEnd::CrLf) {
        std::string crlf;
        for (char c : *file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        file = crlf;
    }
    const auto lines = static_cast<std::size_t>(std::count(file->begin(), file->end(), '\n'));
    EXPECT_EQ(file->size(), lineEnd == LineEnd::Lf ? size : size + lines);
    const std::vector<std::uint8_t> text = TextModeView(Bytes(*file));
    EXPECT_EQ(text.size(), size);

    loader().ExpectFile(Bytes(*file));
    EnterBootLoader();
    StartUpload();
    const std::string sent(text.begin(), text.end());
    for (std::size_t at = 0; at < sent.size(); at += 16384) {
        Write(sent.substr(at, 16384));
        EXPECT_EQ(wire.Heard(), at + 16384 < sent.size() ? "" : Text(Loader::kUploadTaken));
    }
    EXPECT_EQ(wire.Say("\r\n"), "");
    EXPECT_EQ(wire.Say(kCopy), Loader::kCopyDone);
    EXPECT_EQ(loader().UploadWrites(), (std::vector<std::size_t>{16384, 16384, size - 32768, 2}));
    EXPECT_EQ(loader().Firmware(), text);
}

TEST_P(BootLoaderHexFiles, AFileThatArrivesChangedIsAnError) {
    errorsExpected = true;
    const auto [format, lineEnd] = GetParam();
    std::string why;
    const auto file = MakeHexFile(format, Bytes(std::string(200, 'x')), lineEnd, why);
    ASSERT_TRUE(file) << why;
    loader().ExpectFile(Bytes(*file));
    EnterBootLoader();
    StartUpload();
    // Every record stays whole, so only the comparison with the file can tell: with CR LF
    // line ends the file is sent as a program that does not read in text mode would send it,
    // with LF line ends its second record is left out.
    std::string sent = *file;
    if (lineEnd == LineEnd::Lf) {
        const auto second = sent.find('\n') + 1;
        sent.erase(second, sent.find('\n', second) + 1 - second);
    }
    EXPECT_EQ(wire.Say(sent), Loader::kUploadTaken);
    wire.Say("\r\n");
    EXPECT_EQ(wire.Say(kCopy), Loader::kCopyNoFile);
    ASSERT_EQ(sim.Errors().size(), 2u);
    EXPECT_EQ(sim.Errors()[0].rfind("the file arrived changed", 0), 0u) << sim.Errors()[0];
    EXPECT_EQ(loader().FirmwareInstalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, BootLoaderHexFiles, test::AllHexFileKinds(), test::PrintedName());

class Family1BootLoaderZel93III : public Family1BootLoaderTest {
protected:
    Family1BootLoaderZel93III() : Family1BootLoaderTest(Family1Sim::Zel93III(2, 5)) {}

    std::vector<std::uint8_t> Firmware() const {
        std::vector<std::uint8_t> data(3000);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
        return data;
    }
};

TEST_F(Family1BootLoaderZel93III, BootLoaderTakesTheFileByYmodem) {
    loader().ExpectFile(Firmware());
    EnterBootLoader();
    ASSERT_EQ(wire.Say("1"), Loader::kEraseDone);
    Write("2");  // answered, then the receiver asks for the file
    ASSERT_TRUE(SendByYmodem(Firmware(), "Firmware.BIN"));
    EXPECT_EQ(wire.Heard(), Loader::kUploadTaken);
    EXPECT_EQ(wire.Say(kCopy), Loader::kCopyDone);
    EXPECT_EQ(wire.Say("3"), "");
    EXPECT_TRUE(ApplicationRuns());
    EXPECT_EQ(loader().Firmware(), Firmware());
    EXPECT_EQ(loader().LastFileName(), "firmware.bin");
}

TEST_F(Family1BootLoaderZel93III, ApplicationTakesTheFileThenTheBootLoaderPutsItIn) {
    loader().ExpectFile(Firmware());
    Write(kUpgradeFirmware);
    ASSERT_TRUE(SendByYmodem(Firmware(), "fw.bin"));
    EXPECT_EQ(wire.Heard(), kDoneFrame);
    EXPECT_EQ(loader().FirmwareInstalls(), 0);
    EXPECT_EQ(wire.Say(kGotoBootLoader), kAckFrame + Text(Loader::kRestart));
    EXPECT_EQ(loader().GetState(), State::Application);
    EXPECT_EQ(loader().Firmware(), Firmware());
    EXPECT_TRUE(ApplicationRuns());
}

TEST_F(Family1BootLoaderZel93III, ApplicationKnobs) {
    loader().GetFaults().upgradeFirmware = Reply::Refused;
    EXPECT_EQ(wire.Say(kUpgradeFirmware), kNakFrame);
    loader().GetFaults().upgradeFirmware = Reply::Silent;
    EXPECT_EQ(wire.Say(kUpgradeFirmware), "");
    EXPECT_TRUE(ApplicationRuns());

    loader().GetFaults().upgradeFirmware = Reply::Normal;
    loader().GetFaults().loseDone = 1;
    Write(kUpgradeFirmware);
    ASSERT_TRUE(SendByYmodem(Firmware(), "fw.bin"));
    EXPECT_EQ(wire.Heard(), "");  // the DONE is lost
    EXPECT_TRUE(ApplicationRuns());
}

TEST_F(Family1BootLoaderZel93III, AChangedFileIsAnErrorAndNotPutIn) {
    errorsExpected = true;
    std::vector<std::uint8_t> other = Firmware();
    other[100] ^= 1;
    loader().ExpectFile(other);
    Write(kUpgradeFirmware);
    ASSERT_TRUE(SendByYmodem(Firmware(), "fw.bin"));
    EXPECT_EQ(wire.Heard(), kNakFrame);
    EXPECT_EQ(wire.Say(kGotoBootLoader), kAckFrame + Text(Loader::kRestart));
    EXPECT_EQ(loader().GetState(), State::Prompt);
    ASSERT_EQ(sim.Errors().size(), 1u);
    EXPECT_EQ(sim.Errors()[0].rfind("the file arrived changed", 0), 0u);
}

TEST(Family1BootLoaderLog, TheTrafficLogNamesTheCommands) {
    test::CapturedLog log;
    Family1Sim sim(Family1Sim::Zel520());
    Family1TrafficLog traffic(sim, log.Log());
    TextSimWire wire(traffic);
    wire.Say(kGotoBootLoader);
    wire.Say(kEsc);
    wire.Say("1");
    EXPECT_TRUE(log.Has("Frame received, code 136"));
    EXPECT_TRUE(log.Has("Boot loader command ESC"));
    EXPECT_TRUE(log.Has("Boot loader command 1"));
    EXPECT_TRUE(log.Has("Answer sent, 7 bytes"));  // "FE\tOK\r\n"
    EXPECT_TRUE(sim.Errors().empty());
}

// Over a real pseudo-terminal the boot loader outlives the program closing and reopening its
// port around the restart.
TEST(Family1BootLoaderPty, KeepsServingAcrossCloseAndReopen) {
    Family1Sim sim(Family1Sim::Zel520(1, 0));
    sim.BootLoader().GetPauses().restart = Millis(5);
    auto runner = SimPeerRunner::OnPty(sim);
    using test::ExchangeOnPort;
    std::string why;
    auto port = SerialTransport::Open(runner->SlaveName(), 9600, why);
    ASSERT_TRUE(port) << why;
    // The restart's chatter comes before the program closes its port.
    EXPECT_EQ(ExchangeOnPort(*port, kGotoBootLoader, 3 + Loader::kRestart.size()),
              kAckFrame + Text(Loader::kRestart));
    port->Close();
    port.reset();
    port = SerialTransport::Open(runner->SlaveName(), 9600, why);
    ASSERT_TRUE(port) << why;
    EXPECT_EQ(ExchangeOnPort(*port, kEsc, 3), Loader::kPrompt);
    EXPECT_EQ(ExchangeOnPort(*port, "1", 7), Loader::kEraseDone);
    EXPECT_EQ(ExchangeOnPort(*port, "3", 0), "");
    // Opening a pty flushes what the other end has not read yet; the device must see the '3'
    // before the port is opened again.
    for (int slice = 0; slice < 200; ++slice) {
        if (runner->Locked([&] { return sim.BootLoader().ProgramStarts(); }) == 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    port->Close();
    port = SerialTransport::Open(runner->SlaveName(), 9600, why);
    ASSERT_TRUE(port) << why;
    EXPECT_EQ(ExchangeOnPort(*port, kBreak, 3), kAckFrame);
    runner->Stop();
    EXPECT_TRUE(sim.Errors().empty()) << sim.Errors()[0];
    EXPECT_EQ(sim.BootLoader().Commands(),
              "\x1b"
              "13");
}

}  // namespace
}  // namespace zel::sim
