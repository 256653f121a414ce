// The simulated Hayes modem on its own, driven byte by byte as a terminal would drive a modem:
// commands and their results, dialling, the call, the escape and the ways a call ends.

#include <gtest/gtest.h>

#include <string>

#include "tests/sim/HayesModemSim.h"
#include "tests/sim/ModemPortFake.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::HayesModemSim;
using Result = HayesModemSim::DialResult;

// A device that keeps what reached it and answers every chunk with "<chunk>".
class EchoDevice final : public sim::SimPeer {
public:
    // Counts each call the modem puts through to the device.
    void OnConnect() override { ++connects; }
    // Keeps every chunk in `got` and answers it in angle brackets 1 ms later. A test can then see
    // both that data arrived and that the reply came back through the modem.
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        const std::string text(bytes.begin(), bytes.end());
        got += text;
        Send("<" + text + ">", Millis(1));
    }
    std::string got;
    int connects = 0;
};

// Wires a modem simulator to EchoDevice on one side and to a fake serial port on the other, all in
// virtual time. The members are declared in construction order, because the modem needs the device
// and the port needs the clock and the modem.
class ModemBench {
public:
    explicit ModemBench(HayesModemSim::Knobs knobs = Quick(),
                        sim::ModemPortFake::Lines lines = sim::ModemPortFake::Lines::Modem)
        : modem(device, std::move(knobs)), port(clock, modem, lines) {}

    // A 100 ms guard time and a 50 ms dial delay keep the escape and dial tests short. The other
    // knobs keep their defaults.
    static HayesModemSim::Knobs Quick() {
        HayesModemSim::Knobs k;
        k.guardTime = Millis(100);
        k.dialDelay = Millis(50);
        return k;
    }

    void Type(const std::string& text) {
        port.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                   Millis(1000));
    }
    // What the modem says within `during` of virtual time.
    std::string Listen(Millis during = Millis(20)) {
        std::string out;
        const SteadyTime end = clock.Now() + during;
        // Polls in steps of up to 5 ms until `during` has passed. A negative read means the port
        // lost its line; it is marked "<lost>" and ends the listening.
        while (clock.Now() < end) {
            port.WaitReadable(Millis(5));
            std::uint8_t buffer[256];
            const auto n = port.Read(buffer);
            if (n < 0) {
                out += "<lost>";
                break;
            }
            out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        }
        return out;
    }
    std::string Command(const std::string& line) {
        Type(line + "\r");
        return Listen();
    }
    void Quiet(Millis duration) { clock.Advance(duration); }
    // Echo off, a call made; what followed the CONNECT line.
    std::string Connect() {
        // Echo is still on when ATE0 arrives, so the line itself is echoed before OK.
        EXPECT_EQ(Command("ATE0"), "ATE0\r\r\nOK\r\n");
        Type("ATDT5551234\r");
        const std::string said = Listen(Millis(100));
        constexpr std::string_view kConnect = "\r\nCONNECT 9600\r\n";
        EXPECT_TRUE(said.starts_with(kConnect)) << said;
        EXPECT_TRUE(modem.Online());
        // std::min keeps substr in range when less than the CONNECT line came back; the EXPECT
        // above has already flagged that case.
        return said.substr(std::min(said.size(), kConnect.size()));
    }

    VirtualClock clock;
    EchoDevice device;
    HayesModemSim modem;
    sim::ModemPortFake port;
};

TEST(HayesModemSim, CommandsAreEchoedAndAnswered) {
    ModemBench b;
    EXPECT_EQ(b.Command("AT"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(b.Command("at e0 v1"), "at e0 v1\r\r\nOK\r\n");  // echo ends after this line
    EXPECT_EQ(b.Command("AT"), "\r\nOK\r\n");
    // The register's value comes back as three digits, followed by OK.
    EXPECT_EQ(b.Command("ATS12?"), "\r\n005\r\n\r\nOK\r\n");
    EXPECT_EQ(b.Command("ATS12=2"), "\r\nOK\r\n");
    EXPECT_EQ(b.Command("AT&C1&D2&K0L1M0X4"), "\r\nOK\r\n");
    struct Refused {
        const char* line;
    } refused[] = {{"ATQ2"}, {"ATK"}, {"AT&Z"}, {"ATS300=1"}, {"AT+CGMI"}};
    // Echo is off by now, so each of these lines gets only the ERROR result.
    for (const Refused& r : refused) EXPECT_EQ(b.Command(r.line), "\r\nERROR\r\n") << r.line;
    // After ATV0, results are digits ended by a CR alone. OK is 0, and the refused ATX9 gets 4,
    // the numeric form of ERROR.
    EXPECT_EQ(b.Command("ATV0"), "0\r");
    EXPECT_EQ(b.Command("ATX9"), "4\r");
    EXPECT_EQ(b.Command("ATZ"), "\r\nOK\r\n");  // power-on settings: words and echo again
    EXPECT_EQ(b.Command("ATQ1"), "ATQ1\r");     // quiet: no result at all
    // A line that is no command is ignored.
    EXPECT_EQ(b.Command("HELLO"), "HELLO\r");
    // HELLO is recorded as ignored rather than as a command, so the last command stays ATQ1.
    EXPECT_EQ(b.modem.Ignored(), std::vector<std::string>{"HELLO"});
    EXPECT_EQ(b.modem.Commands().back(), "ATQ1");
    // What a dialler must never send is recorded.
    EXPECT_TRUE(b.modem.Errors().empty());
    // Quiet mode suppresses any result here; what matters is the control byte being recorded as an
    // error.
    b.Command("AT\x01");
    EXPECT_EQ(b.modem.Errors(), std::vector<std::string>{"control byte \\x01 in a command line"});
}

struct ResultCase {
    Result result;
    int level;  // ATX
    const char* said;
    bool online;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.said << " at X" << c.level; }

class ModemSimDialResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ModemSimDialResults, ComeAfterTheDialDelay) {
    const ResultCase& c = GetParam();
    auto knobs = ModemBench::Quick();
    knobs.result = c.result;
    ModemBench b(knobs);
    ASSERT_EQ(b.Command("ATE0X" + std::to_string(c.level)),
              "ATE0X" + std::to_string(c.level) + "\r\r\nOK\r\n");
    // The 50 ms dial delay puts the result between the two 40 ms listens. Before it, the modem is
    // off hook and says nothing.
    b.Type("ATDT0301234\r");
    EXPECT_EQ(b.Listen(Millis(40)), "");  // still dialling
    EXPECT_TRUE(b.modem.OffHook());
    EXPECT_EQ(b.Listen(Millis(40)), std::string(c.said));
    EXPECT_EQ(b.modem.Online(), c.online);
    // Only a connected call or a silent dial leaves the modem off hook.
    EXPECT_EQ(b.modem.OffHook(), c.online || c.result == Result::Silent);
    EXPECT_EQ(b.device.connects, c.online ? 1 : 0);
    EXPECT_EQ(b.modem.Dialled(), std::vector<std::string>{"T0301234"});
    EXPECT_TRUE(b.modem.Errors().empty());
}

// At X4 each result has its own word. At X0, CONNECT loses its speed. At X2 a busy line, and at X3
// a missing dial tone, are both reported as NO CARRIER.
INSTANTIATE_TEST_SUITE_P(
    HayesModemSim, ModemSimDialResults,
    ::testing::Values(ResultCase{Result::Connect, 4, "\r\nCONNECT 9600\r\n", true},
                      ResultCase{Result::Connect, 0, "\r\nCONNECT\r\n", true},
                      ResultCase{Result::Busy, 4, "\r\nBUSY\r\n", false},
                      ResultCase{Result::Busy, 2, "\r\nNO CARRIER\r\n", false},
                      ResultCase{Result::NoDialtone, 4, "\r\nNO DIALTONE\r\n", false},
                      ResultCase{Result::NoDialtone, 3, "\r\nNO CARRIER\r\n", false},
                      ResultCase{Result::NoAnswer, 4, "\r\nNO ANSWER\r\n", false},
                      ResultCase{Result::NoCarrier, 4, "\r\nNO CARRIER\r\n", false},
                      ResultCase{Result::Error, 4, "\r\nERROR\r\n", false},
                      ResultCase{Result::Silent, 4, "", false}),
    PrintedName{});

TEST(HayesModemSim, AnyCharacterEndsTheDialling) {
    auto knobs = ModemBench::Quick();
    knobs.result = Result::Silent;
    ModemBench b(knobs);
    b.Command("ATE0");
    b.Type("ATDT123\r");
    // The silent dial says nothing even after 5000 ms, and the modem stays off hook until the next
    // character arrives.
    EXPECT_EQ(b.Listen(Millis(5000)), "");
    EXPECT_TRUE(b.modem.OffHook());
    b.Type("\r");
    EXPECT_EQ(b.Listen(), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(b.modem.OffHook());
    EXPECT_EQ(b.Command("AT"), "\r\nOK\r\n");  // the CR was taken by the abort, not as a line
    // Scripted dials come first, then the knob's result.
    b.modem.ScriptDials({Result::Busy});
    b.Type("ATDT1\r");
    EXPECT_EQ(b.Listen(Millis(100)), "\r\nBUSY\r\n");
    b.Type("ATDT1\r");
    // After the one scripted BUSY, dialling falls back to the knob's Silent result, so nothing is
    // said.
    EXPECT_EQ(b.Listen(Millis(100)), "");
}

TEST(HayesModemSim, ACallPassesBytesUntilTheEscape) {
    ModemBench b;
    b.Connect();
    b.Type("hello");
    EXPECT_EQ(b.Listen(), "<hello>");
    // "+++" straight after data is data.
    b.Type("+++");
    // Quiet only lets virtual time pass; the echoed "<+++>" is still waiting to be read.
    b.Quiet(Millis(300));
    EXPECT_EQ(b.Listen(), "<+++>");
    // Two pluses and then silence: data as well, handed on once the guard time is over.
    b.Quiet(Millis(150));
    b.Type("++");
    // The 150 ms listen covers the 100 ms guard time, after which the held "++" goes on to the
    // device.
    EXPECT_EQ(b.Listen(Millis(150)), "<++>");
    // Silence, "+++", silence: the modem listens for commands, the call stays up.
    b.Quiet(Millis(150));
    b.Type("+++");
    // Within 50 ms the guard time has not yet passed. OK follows in the next listen, once it has.
    EXPECT_EQ(b.Listen(Millis(50)), "");
    EXPECT_EQ(b.Listen(Millis(100)), "\r\nOK\r\n");
    EXPECT_EQ(b.modem.Escapes(), 1);
    EXPECT_TRUE(b.modem.Dcd());
    // ATO returns to the call with the same CONNECT line, and data flows again.
    EXPECT_EQ(b.Command("ATO"), "\r\nCONNECT 9600\r\n");
    b.Type("back");
    EXPECT_EQ(b.Listen(), "<back>");
    b.Quiet(Millis(150));
    b.Type("+++");
    // The second escape is recognized the same way, this time within a single 150 ms listen.
    EXPECT_EQ(b.Listen(Millis(150)), "\r\nOK\r\n");
    EXPECT_EQ(b.Command("ATH"), "\r\nOK\r\n");
    EXPECT_FALSE(b.modem.OffHook());
    EXPECT_FALSE(b.modem.Dcd());
    EXPECT_EQ(b.modem.HangUps(), 1);
    // The device saw "hello", the three pluses sent as data, the two held pluses and "back". No
    // escape sequence reached it.
    EXPECT_EQ(b.device.got, "hello+++++back");
    EXPECT_TRUE(b.modem.Errors().empty());
}

TEST(HayesModemSim, DtrAndAClosedLineEndTheCallAsSet) {
    {
        ModemBench b;
        b.Connect();
        b.modem.SetDtr(false);  // &D2: hang up
        EXPECT_FALSE(b.modem.OffHook());
        b.modem.SetDtr(true);
        // With DTR raised again, the modem takes commands.
        EXPECT_EQ(b.Command("AT"), "\r\nOK\r\n");
    }
    {
        ModemBench b(ModemBench::Quick(), sim::ModemPortFake::Lines::None);
        b.Connect();
        b.port.Close();  // a pseudo-terminal closed by the program
        // Without modem lines, closing the port is what hangs up the call.
        EXPECT_FALSE(b.modem.OffHook());
        EXPECT_EQ(b.modem.HangUps(), 1);
    }
    {
        ModemBench b;
        ASSERT_EQ(b.Command("AT&D0"), "AT&D0\r\r\nOK\r\n");
        b.Connect();
        b.modem.SetDtr(false);  // &D0: DTR is not looked at
        EXPECT_TRUE(b.modem.Online());
    }
}

TEST(HayesModemSim, TheFarEndHangingUpSaysNoCarrier) {
    {
        ModemBench b;
        b.Connect();
        // The far end hangs up. NO CARRIER is reported, and bytes typed afterwards reach no one.
        b.modem.DropCarrier();
        EXPECT_EQ(b.Listen(), "\r\nNO CARRIER\r\n");
        EXPECT_FALSE(b.modem.Dcd());
        b.Type("lost");
        EXPECT_EQ(b.Listen(), "");
        EXPECT_EQ(b.device.got, "");
    }
    {
        // No DCD on a pseudo-terminal: the line itself goes.
        auto knobs = ModemBench::Quick();
        knobs.closeLineOnCarrierLoss = true;
        ModemBench b(knobs, sim::ModemPortFake::Lines::None);
        b.Connect();
        b.modem.DropCarrier();
        // With closeLineOnCarrierLoss and no modem lines, the port read fails, so Listen ends with
        // "<lost>".
        EXPECT_TRUE(b.Listen().ends_with("<lost>"));
    }
}

TEST(HayesModemSim, StrictAboutWhatADiallerSends) {
    auto knobs = ModemBench::Quick();
    // Bytes sent within 30 ms after CONNECT are dropped and recorded as an error.
    knobs.carrierSettle = Millis(30);
    ModemBench b(knobs);
    b.Command("ATE0");
    // "&" and "F" are each recorded as an error, yet the dial string is dialled as sent.
    b.Type("ATDT12&F\r");
    EXPECT_EQ(b.Listen(Millis(60)), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(b.modem.Dialled(), std::vector<std::string>{"T12&F"});
    // This text goes out before the carrier has settled, so the device gets nothing.
    b.Type("too early");
    EXPECT_EQ(b.Listen(), "");
    b.Quiet(Millis(30));
    b.Type("later");
    EXPECT_EQ(b.Listen(), "<later>");
    const auto errors = b.modem.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'&'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'F'"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "bytes sent before the carrier settled");
    // A semicolon returns to command state and the rest of the line runs as commands.
    ModemBench c;
    // The semicolon ends the dial without going off hook. E0 then runs, so the next AT is not
    // echoed.
    EXPECT_EQ(c.Command("ATDT123;E0"), "ATDT123;E0\r\r\nOK\r\n");
    EXPECT_FALSE(c.modem.OffHook());
    EXPECT_EQ(c.Command("AT"), "\r\nOK\r\n");
}

TEST(HayesModemSim, EachCallMeetsAFreshLogInGate) {
    auto knobs = ModemBench::Quick();
    // The login gate uses its default configuration except for echo, so the typed user name and
    // password are not echoed back.
    knobs.login = sim::LoginGate::Config{};
    knobs.login->echo = false;
    ModemBench b(knobs);
    // Connect returns what followed the CONNECT line, which here is the gate's User prompt.
    EXPECT_EQ(b.Connect(), "\r\nUser:");
    b.Type("tech\r");
    EXPECT_EQ(b.Listen(), "\r\nPassword:");
    b.Type("s3cret-pw\r");
    EXPECT_EQ(b.Listen(), "\r\nWelcome\r\n");
    b.Type("x");
    EXPECT_EQ(b.Listen(), "<x>");
    // Dropping DTR ends the call, as in the DTR test above.
    b.modem.SetDtr(false);
    b.modem.SetDtr(true);
    b.Type("ATDT1\r");
    // The new call meets the User prompt again instead of passing bytes straight to the device.
    EXPECT_EQ(b.Listen(Millis(100)), "\r\nCONNECT 9600\r\n\r\nUser:");
    EXPECT_TRUE(b.modem.Errors().empty());
    EXPECT_EQ(b.modem.Connects(), 2);
}

}  // namespace
}  // namespace zel::test
