// Dialling through a Hayes modem: the modem list, the link's OpenModem and CloseModem, and a
// call that ends under a running family operation, all against the simulated modem on the
// in-memory transport and the virtual clock.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "link/ModemLink.h"
#include "link/Zel717Interface.h"
#include "model/ZelSettingsXml.h"
#include "platform/SerialTransport.h"
#include "tests/link/FakeSys.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/HayesModemSim.h"
#include "tests/sim/ModemPortFake.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::HayesModemSim;
using Lines = sim::ModemPortFake::Lines;
using Result = HayesModemSim::DialResult;

// The modem name in the settings; the port factory is asked for it under /dev, as
// "/dev/ttyMODEM0".
constexpr const char* kModem = "ttyMODEM0";
// Digits only, so the dial string is the number unchanged, and the modem hears "ATDT0301234".
constexpr const char* kNumber = "0301234";

// A device that says nothing: the modem only has to connect.
class QuietDevice final : public sim::SimPeer {
public:
    // Drops everything the modem passes through; these tests need only the modem's own answers.
    void OnBytes(std::span<const std::uint8_t>) override {}
};

// The settings' modem, the modem on the in-memory line, and the links made to it.
class ModemWorld {
public:
    explicit ModemWorld(sim::SimPeer& device, Lines lines = Lines::Modem)
        : modem(device, Knobs()), lines_(lines) {
        // Points the global SettingsXml at this world's settings, whose modem is kModem. guard is
        // declared first, so it is built before that change and destroyed after settings.
        settings.Settings = std::make_unique<TZelSettings>();
        settings.Settings->Modem = kModem;
        SettingsXml = &settings;
    }

    static HayesModemSim::Knobs Knobs() {
        HayesModemSim::Knobs k;
        // Each dial takes 200 ms of virtual time before the modem gives its result.
        k.dialDelay = Millis(200);
        return k;
    }

    // How a link reaches this world: the clock, the log, the modem's port.
    void Prepare(TZelInterface& link) {
        link.SetLog(log.Log());
        link.SetClock(clock);
        // No settling wait after opening, so elapsed times measure only the exchange with the
        // modem.
        link.OpenSettleTime = Millis(0);
        TransportFactory factory;
        // Every open is recorded and must ask for 115200 baud. A non-empty portRefusal makes the
        // open fail with that text as the reason.
        factory.modem = [this](const std::string& path, int baud,
                               std::string& why) -> std::unique_ptr<Transport> {
            opened.push_back(path);
            EXPECT_EQ(baud, 115200);
            if (!portRefusal.empty()) {
                why = portRefusal;
                return nullptr;
            }
            // Each open gets a new port on the same simulated modem, so calls, commands and
            // hang-ups add up across reopens.
            return std::make_unique<sim::ModemPortFake>(clock, modem, lines_);
        };
        link.SetTransportFactory(std::move(factory));
    }

    Millis Elapsed(SteadyTime since) const {
        return std::chrono::duration_cast<Millis>(clock.Now() - since);
    }

    sim::GlobalsGuard guard;
    TZelSettingsXml settings;
    VirtualClock clock;
    CapturedLog log;
    HayesModemSim modem;
    std::vector<std::string> opened;
    std::string portRefusal;  // the port does not open, for this reason

private:
    // Whether the fake port offers modem-control lines; without them a hang-up goes by the "ATH"
    // command, as the cancel test checks.
    Lines lines_;
};

// --- The results of a dial. ---

enum class Port { Modem, DeadModem, Missing, Held };

struct ResultRow {
    const char* name;
    Port port;
    Result result;
    std::optional<std::string> words;  // the modem's own wording of a failure
    std::string status;                // logged with the modem's name; empty: connected
    // Rows that give no message, such as an unknown result word or a port that fails to open,
    // expect this generic key.
    std::string message = "DIAL_MODEM_FAILED";  // what the user reads
};

// Lets gtest name each instance by the row's name.
void PrintTo(const ResultRow& c, std::ostream* os) { *os << c.name; }

class DialResults : public ::testing::TestWithParam<ResultRow> {};

TEST_P(DialResults, AreLoggedWithTheModemsName) {
    const ResultRow& c = GetParam();
    QuietDevice device;
    ModemWorld world(device);
    world.modem.GetKnobs().result = c.result;
    world.modem.GetKnobs().failureWords = c.words;
    // The refusal text becomes the status line, as in the "a port that does not open" row.
    if (c.port == Port::Missing) world.portRefusal = "No such file or directory";
    if (c.port == Port::Held)
        world.portRefusal = std::string(SerialTransport::kInUse) + ": Device or resource busy";
    TZelInterface link(kModem, nullptr);
    world.Prepare(link);
    if (c.port == Port::DeadModem) {
        // A port where nothing answers: the modem is switched off.
        TransportFactory dead;
        dead.modem = [&world](const std::string&, int, std::string&) {
            return std::unique_ptr<Transport>(std::make_unique<sim::FakeTransport>(world.clock));
        };
        link.SetTransportFactory(std::move(dead));
    }
    const SteadyTime start = world.clock.Now();

    const std::string text = link.OpenModem(kNumber);

    if (c.status.empty()) {
        EXPECT_EQ(text, "");
        EXPECT_EQ(link.LinkKind, TZelInterface::kLinkModem);
        EXPECT_TRUE(world.log.Has("Modem connection open \"0301234\""));
        // A plain "AT", then "ATE0V1&C1&D2" (echo off, verbose results and the line settings),
        // then the tone dial of the number.
        EXPECT_EQ(world.modem.Commands(),
                  (std::vector<std::string>{"AT", "ATE0V1&C1&D2", "ATDT0301234"}));
        EXPECT_TRUE(world.modem.Online());
    } else {
        EXPECT_EQ(text, c.message);
        // A failed dial leaves the link as a plain serial link with no handle.
        EXPECT_EQ(link.LinkKind, TZelInterface::kLinkSerial);
        EXPECT_EQ(link.ComHandle, nullptr);
        const std::vector<std::string> lines = world.log.Lines();
        // Exactly two lines: the status with the modem's name in quotes, then the failure with the
        // number. For example, busy gives "Line is busy \"ttyMODEM0\"".
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.status + " \"" + kModem + "\"");
        EXPECT_EQ(lines[1], "Could not open modem connection \"0301234\"");
        EXPECT_FALSE(world.modem.OffHook());
    }
    // Every result ends the wait at once; only silence waits the whole minute.
    if (c.result == Result::Silent && c.port == Port::Modem) {
        EXPECT_GE(world.Elapsed(start), Millis(60000));
        EXPECT_EQ(world.modem.DtrDrops(), 1);  // hung up
    } else {
        EXPECT_LT(world.Elapsed(start), Millis(7000));
    }
    EXPECT_TRUE(world.modem.Errors().empty());
    link.Close();
    // Close after a failed dial leaves the modem on-hook as well.
    EXPECT_FALSE(world.modem.OffHook());
}

// A row whose status is empty connects. In "another word" the modem answers "DELAYED", which is
// logged as an unknown reason with the generic message.
INSTANTIATE_TEST_SUITE_P(
    ModemLink, DialResults,
    ::testing::Values(
        ResultRow{"connect", Port::Modem, Result::Connect, {}, "", ""},
        // Each result of the dial has its own words in the log and its own message.
        ResultRow{"busy", Port::Modem, Result::Busy, {}, "Line is busy", "DIAL_MODEM_BUSY"},
        ResultRow{"no dialtone", Port::Modem, Result::NoDialtone, {},
                  "Disconnected: No dial tone", "DIAL_MODEM_NO_DIALTONE"},
        ResultRow{"no dial tone worded apart", Port::Modem, Result::NoDialtone, "NO DIAL TONE",
                  "Disconnected: No dial tone", "DIAL_MODEM_NO_DIALTONE"},
        ResultRow{"no answer", Port::Modem, Result::NoAnswer, {},
                  "Error: Disconnected, Modem does not answer", "DIAL_MODEM_NO_ANSWER"},
        ResultRow{"no carrier", Port::Modem, Result::NoCarrier, {},
                  "Error: Disconnected, No carrier", "DIAL_MODEM_NO_CARRIER"},
        ResultRow{"error after the dial", Port::Modem, Result::Error, {},
                  "Error: Modem refused the dial command", "DIAL_MODEM_ERROR"},
        ResultRow{"another word", Port::Modem, Result::Busy, "DELAYED",
                  "Error: Disconnected, Unknown reason"},
        ResultRow{"silence", Port::Modem, Result::Silent, {},
                  "Error: Disconnected, No result from the modem", "DIAL_MODEM_NO_RESPONSE"},
        ResultRow{"no modem on the port", Port::DeadModem, Result::Connect, {},
                  "Error: Modem not available", "DIAL_MODEM_NOT_AVAILABLE"},
        ResultRow{"a port that does not open",
                  Port::Missing,
                  Result::Connect,
                  {},
                  "No such file or directory"},
        // Not the modem's failure: the user is told who holds the port, and why.
        ResultRow{"a port another program holds", Port::Held, Result::Connect, {},
                  "in use by another program: Device or resource busy",
                  "OPEN_COM_IN_USE: Device or resource busy."}),
    PrintedName{});

// --- Phone numbers. ---

TEST(ModemLink, NumbersAreCheckedBeforeTheModemHearsThem) {
    struct Case {
        const char* number;
        const char* dialString;  // null: refused
    } cases[] = {
        {"030 1234-56", "030123456"},
        {"(030) 12 34", "0301234"},
        {"+49,,30#12*3", "+49,,30#12*3"},
        {"9w0301234", "9W0301234"},
        {"p12t34", "P12T34"},
        {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
        {"12345678901234567890123456789012345678901", nullptr},
        {"0301234;H", nullptr},
        {"0301234\r", nullptr},
        {"0301234\rATZ", nullptr},
        {"123&F", nullptr},
        {"12AB", nullptr},
        {"O", nullptr},
        {"", nullptr},
        {" - ", nullptr},
        {"12\t34", nullptr},
    };
    // Spaces, hyphens and parentheses are dropped, so "(030) 12 34" dials "0301234". "+", ",", "#"
    // and "*" are kept, and "w", "p" and "t" are upper-cased. 40 characters pass and 41 are
    // refused, as are ";", "&", CR, tab, other letters, an empty number and one made only of
    // separators.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const auto dial = DialStringFor(c.number);
        if (c.dialString != nullptr) {
            EXPECT_EQ(dial, std::optional<std::string>(c.dialString));
            continue;
        }
        // A refused number fails before any port is opened, so the modem never hears it.
        EXPECT_FALSE(dial);
        QuietDevice device;
        ModemWorld world(device);
        TZelInterface link(kModem, nullptr);
        world.Prepare(link);
        EXPECT_EQ(link.OpenModem(c.number), "DIAL_MODEM_FAILED");
        EXPECT_TRUE(world.opened.empty());  // not even opened
        // The invalid number is logged with the modem's name, not with the number.
        EXPECT_TRUE(world.log.Has("Error: Disconnected, Invalid phone number \"ttyMODEM0\""));
        const std::string number = c.number;  // an empty number is logged without quotes
        EXPECT_TRUE(world.log.Has("Could not open modem connection" +
                                  (number.empty() ? "" : " \"" + number + "\"")));
    }
}

// --- Ending the dialling early. ---

TEST(ModemLink, CancelAndTheTimeLimitAbortTheDiallingAndHangUp) {
    struct Case {
        const char* name;
        Lines lines;
        bool cancel;
    } cases[] = {
        {"cancel, modem lines", Lines::Modem, true},
        {"cancel, no modem lines", Lines::None, true},
        {"time limit, modem lines", Lines::Modem, false},
        {"time limit, no modem lines", Lines::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietDevice device;
        ModemWorld world(device, c.lines);
        world.modem.GetKnobs().result = Result::Silent;
        std::atomic<bool> cancel{false};
        TZelInterface link(kModem, &cancel);
        world.Prepare(link);
        // One minute for the modem's result, which the silent modem never gives.
        link.ModemSettings.dialWait = Millis(60000);
        // The dialling time starts at the first pump call that finds the modem off-hook, so the
        // limits below are measured from the dial, not from the open.
        SteadyTime dialling{};
        link.SetPump([&] {
            if (!world.modem.OffHook()) return;
            if (dialling == SteadyTime{}) dialling = world.clock.Now();
            // Cancel comes 3 s into the dial, and the link must act on it within 5 s.
            if (c.cancel && world.Elapsed(dialling) >= Millis(3000)) cancel = true;
        });

        // A cancel ends as a plain failure, the time limit as "no response".
        EXPECT_EQ(link.OpenModem(kNumber),
                  c.cancel ? "DIAL_MODEM_FAILED" : "DIAL_MODEM_NO_RESPONSE");

        const Millis waited = world.Elapsed(dialling);
        if (c.cancel) {
            EXPECT_LT(waited, Millis(3000 + 5000));
            // The user knows why: only the failed connection is logged.
            EXPECT_EQ(world.log.Lines(),
                      std::vector<std::string>{"Could not open modem connection \"0301234\""});
        } else {
            // The time limit is kept to within 5 s after the full minute.
            EXPECT_GE(waited, Millis(60000));
            EXPECT_LT(waited, Millis(60000 + 5000));
            EXPECT_TRUE(
                world.log.Has("Error: Disconnected, No result from the modem \"ttyMODEM0\""));
        }
        EXPECT_FALSE(world.modem.OffHook());
        // With modem-control lines the call is put down by one DTR drop; without them the last
        // command to the modem is "ATH".
        if (c.lines == Lines::Modem) {
            EXPECT_EQ(world.modem.DtrDrops(), 1);
        } else {
            EXPECT_EQ(world.modem.Commands().back(), "ATH");
        }
        EXPECT_TRUE(world.modem.Errors().empty());
    }
}

// --- Opening twice, dialling again. ---

TEST(ModemLink, OnlyAConnectedCallCountsAsOpen) {
    QuietDevice device;
    ModemWorld world(device);
    // The first dial finds the line busy, and the second connects.
    world.modem.ScriptDials({Result::Busy, Result::Connect});
    TZelInterface link(kModem, nullptr);
    world.Prepare(link);
    EXPECT_EQ(link.OpenModem(kNumber), "DIAL_MODEM_BUSY");
    EXPECT_EQ(link.OpenModem(kNumber), "");  // dials again after the failure
    // The call is already up, so this returns success without opening or dialling, as the counts
    // below show.
    EXPECT_EQ(link.OpenModem(kNumber), "");  // connected: nothing more is dialled
    // The terminal page reads on the window thread: a read with nothing there never waits.
    std::uint8_t byte = 0;
    const SteadyTime before = world.clock.Now();
    // Returns 0 at once, and the virtual clock has not moved.
    EXPECT_EQ(link.Read(&byte, 1), 0);
    EXPECT_EQ(world.clock.Now(), before);
    EXPECT_EQ(world.modem.Dialled().size(), 2u);
    // Two opens, one for each dial; the third call reused the connected port.
    EXPECT_EQ(world.opened, (std::vector<std::string>{"/dev/ttyMODEM0", "/dev/ttyMODEM0"}));
    // A call whose carrier went is not open either.
    world.modem.DropCarrier();
    // The tick lets the modem act on the dropped carrier before the link is asked again.
    world.modem.OnTick();
    // The dropped call does not count as open, so the number is dialled a third time.
    EXPECT_EQ(link.OpenModem(kNumber), "");
    EXPECT_EQ(world.modem.Dialled().size(), 3u);
    link.Close();
    EXPECT_TRUE(world.log.Has("Modem connection closed"));
    // Close releases both the modem link and the port handle.
    EXPECT_EQ(link.ModemLink, nullptr);
    EXPECT_EQ(link.ComHandle, nullptr);
    EXPECT_FALSE(world.modem.OffHook());
    EXPECT_TRUE(world.modem.Errors().empty());
}

// --- The call ending under a family operation. ---

class FamilyOverModem : public ::testing::Test {
protected:
    // Family 2 connected through the modem and logged in.
    std::unique_ptr<TZel717Interface> Connect(ModemWorld& world) {
        auto link = std::make_unique<TZel717Interface>(kModem, &cancel);
        world.Prepare(*link);
        // A failed connect fails the test, but the link is still returned.
        EXPECT_EQ(link->OpenModem(kNumber), "");
        return link;
    }
    sim::Family2Sim device{sim::Family2Sim::Zel717()};
    std::atomic<bool> cancel{false};
    // Receives the lines of each command's reply.
    std::vector<std::string> list;
};

TEST_F(FamilyOverModem, ALostCarrierEndsTheRunningOperationAtOnce) {
    struct Case {
        const char* name;
        Lines lines;
        bool lineCloses;
    } cases[] = {
        {"DCD drops", Lines::Modem, false},
        {"the line hangs up", Lines::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModemWorld world(device, c.lines);
        // In the second case the modem closes the line itself on carrier loss, because that port
        // has no DCD to watch.
        world.modem.GetKnobs().closeLineOnCarrierLoss = c.lineCloses;
        auto link = Connect(world);
        // A first command succeeds, showing the call is up before the fault is armed.
        ASSERT_TRUE(link->ExecuteCommand("SYTE", "", list, 2));
        device.GetFaults().dropAfterLines = 0;  // the next line: the far end hangs up

        const SteadyTime start = world.clock.Now();
        EXPECT_FALSE(link->ExecuteCommand("SYTE", "", list, 2));
        // The loss is noticed from the line, well before any reply time limit.
        EXPECT_LT(world.Elapsed(start), Millis(100));
        EXPECT_TRUE(link->LinkLost());
        EXPECT_TRUE(world.log.Has("Connection lost"));
        std::string key;
        int major = 0;
        int minor = 0;
        // After the loss, later operations fail at once too.
        EXPECT_EQ(link->GetDeviceType(key, major, minor), "SYS_INFO_GET_FAILED");
        EXPECT_LT(world.Elapsed(start), Millis(100));
        link->Close();
        EXPECT_TRUE(world.modem.Errors().empty());
        EXPECT_TRUE(device.Errors().empty());
        // The device is a fixture member shared by both cases, so its fault is disarmed before the
        // next case.
        device.GetFaults().dropAfterLines = -1;
    }
}

TEST_F(FamilyOverModem, NoCarrierLeftUnreadEndsTheCallAtTheNextCommand) {
    // No DCD and a line that stays: the modem's "NO CARRIER" is all there is to go by.
    ModemWorld world(device, Lines::None);
    auto link = Connect(world);
    ASSERT_TRUE(link->ExecuteCommand("SYTE", "", list, 2));
    // Carrier is dropped while no command runs; the tick and the 50 ms advance let the modem's "NO
    // CARRIER" reach the port unread.
    world.modem.DropCarrier();  // between two operations
    world.modem.OnTick();
    world.clock.Advance(Millis(50));
    // The device's count before the command, to show that nothing reaches it.
    const std::size_t lines = device.Received().size();
    const SteadyTime start = world.clock.Now();
    EXPECT_FALSE(link->ExecuteCommand("SYID", "", list, 2));
    EXPECT_LT(world.Elapsed(start), Millis(100));
    EXPECT_TRUE(world.modem.Ignored().empty());  // nothing went out
    EXPECT_EQ(device.Received().size(), lines);
    // The refused command is logged as a write failure.
    EXPECT_TRUE(world.log.Has("Could not write to comport"));
    link->Close();
    // The call is already down, so Close sends "ATH" without any escape.
    EXPECT_EQ(world.modem.Commands().back(), "ATH");
    EXPECT_EQ(world.modem.Escapes(), 0);
    EXPECT_TRUE(world.modem.Errors().empty());
}

TEST_F(FamilyOverModem, NoCarrierInsideDeviceDataIsData) {
    ModemWorld world(device, Lines::None);
    auto link = Connect(world);
    // The first SYTE reply's payload is replaced by the words "NO CARRIER", so they arrive as
    // device data inside a live call.
    device.AddFault("SYTE", sim::TextLineSim::Fault::ReplacePayload, 1, "NO CARRIER");
    EXPECT_TRUE(link->ExecuteCommand("SYTE", "", list, 1));
    // Taken as data: the command succeeds with those words as its one line, and the call stays up
    // for the next command.
    EXPECT_EQ(list, std::vector<std::string>{"NO CARRIER"});
    EXPECT_TRUE(link->ExecuteCommand("SYID", "", list, 2));
    EXPECT_EQ(list.front(), "ZEL717");
    EXPECT_TRUE(world.modem.Online());
    // Hung up by the escape and "ATH": the port has no modem-control lines.
    link->Close();
    // One escape back to command mode, then "ATH".
    EXPECT_EQ(world.modem.Escapes(), 1);
    EXPECT_EQ(world.modem.Commands().back(), "ATH");
    EXPECT_FALSE(world.modem.OffHook());
    EXPECT_TRUE(world.modem.Errors().empty());
    EXPECT_TRUE(device.Errors().empty());
}

// --- The modem list. ---

TEST(ModemLink, TheListComesFromThePortsAndTheSettingsWithoutTouchingThem) {
    sim::GlobalsGuard guard;
    TZelSettingsXml settings;
    settings.Settings = std::make_unique<TZelSettings>();
    SettingsXml = &settings;
    FakeSys sys;
    // ttyS0 and ttyUSB1 are listed and tty1 is left out; the by-id entry is listed by its full
    // path.
    sys.Tty("ttyS0", true, "4");
    sys.Tty("ttyUSB1", true);
    sys.Tty("tty1", false);
    sys.ById("usb-Modem_Co_56k-if00");
    int opens = 0;
    TModemLink::Setup setup;
    setup.sysRoot = sys.sys().string();
    setup.devRoot = sys.dev().string();
    // Counts opens, because building the list must never open a port.
    setup.open = [&opens](const std::string&, int, std::string&) -> std::unique_ptr<Transport> {
        ++opens;
        return nullptr;
    };
    const std::string byId = (sys.dev() / "serial" / "by-id" / "usb-Modem_Co_56k-if00").string();
    struct Case {
        const char* settingsModem;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"ttyS0", "ttyUSB1", byId}},
        {"/dev/pts/7", {"ttyS0", "ttyUSB1", byId, "/dev/pts/7"}},
        {"TTYUSB1", {"ttyS0", "ttyUSB1", byId}},  // already listed
    };
    // A settings modem not already among the ports is appended. "TTYUSB1" matches "ttyUSB1"
    // ignoring case, so it is not added twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsModem);
        settings.Settings->Modem = c.settingsModem;
        TModemLink modems(setup);
        EXPECT_TRUE(modems.InitTapi());
        // With true the list is cleared before filling, so "kept" goes; with false the names are
        // appended, which doubles the size.
        std::vector<std::string> names{"kept"};
        modems.GetDeviceNames(names, true);
        EXPECT_EQ(names, c.names);
        modems.GetDeviceNames(names, false);
        EXPECT_EQ(names.size(), 2 * c.names.size());
        // After Shutdown the list is empty, and a second Shutdown is allowed.
        modems.Shutdown();
        modems.GetDeviceNames(names, true);
        EXPECT_TRUE(names.empty());
        modems.Shutdown();  // again: harmless
    }
    EXPECT_EQ(opens, 0);
}

TEST(ModemLink, NamesAreMatchedIgnoringCaseAndAStaleCallFailsOnce) {
    QuietDevice device;
    ModemWorld world(device);
    TModemLink::Setup setup;
    // Nothing to scan there, so only the settings' modem, kModem, is known.
    setup.sysRoot = setup.devRoot = "/nonexistent";
    // The modem link waits on the world's virtual clock.
    setup.clock = &world.clock;
    setup.open = [&world](const std::string&, int, std::string&) -> std::unique_ptr<Transport> {
        return std::make_unique<sim::ModemPortFake>(world.clock, world.modem);
    };
    TModemLink modems(setup);
    modems.InitTapi();
    std::string text;

    // An unknown name fails with kErrorNoDevice. GetCommHandle words the same miss differently,
    // with "Error:" and a full stop.
    EXPECT_FALSE(modems.Dial("ttyOTHER", kNumber));
    EXPECT_EQ(modems.ErrorCode, TModemLink::kErrorNoDevice);
    EXPECT_EQ(modems.ErrorText, "Modem Device: ttyOTHER not found");
    EXPECT_EQ(modems.GetCommHandle("ttyOTHER", text), nullptr);
    EXPECT_EQ(text, "Error: Device: ttyOTHER not found.");

    // "TTYmodem0" and "ttymodem0" both match the settings' "ttyMODEM0".
    EXPECT_TRUE(modems.Dial("TTYmodem0", kNumber));
    EXPECT_EQ(modems.ErrorCode, TModemLink::kNoError);
    auto line = modems.GetCommHandle("ttymodem0", text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(line->IsOpen());

    // Dialled again while the call is up: it is put down, and this dial fails once.
    EXPECT_FALSE(modems.Dial(kModem, kNumber));
    EXPECT_EQ(modems.ErrorCode, TModemLink::kErrorInUse);
    EXPECT_EQ(modems.ErrorText, "Error: Port already in use!");
    EXPECT_FALSE(line->IsOpen());
    EXPECT_FALSE(world.modem.OffHook());
    EXPECT_EQ(modems.GetCommHandle(kModem, text), nullptr);
    EXPECT_EQ(text, "Error: Port already in use!");

    // The failed dial put the call down, so this dial connects, for two connects in all.
    EXPECT_TRUE(modems.Dial(kModem, kNumber));
    // ClearError empties ErrorText.
    modems.ClearError();
    EXPECT_EQ(modems.ErrorText, "");
    modems.HangUp(kModem);
    EXPECT_FALSE(world.modem.OffHook());
    EXPECT_EQ(world.modem.Connects(), 2);
}

}  // namespace
}  // namespace zel::test
