/*
 * Runs the log-in dialogue against a simulated log-in gate in front of a Family1Sim device, over
 * an in-memory TCP transport on a virtual clock, and checks what it returns, logs and asks the
 * user. Connect builds the gate, then the interface, then a FakeTransport wired to the gate and
 * handed to the interface. Delivering instead gives a fresh interface a transport that only
 * delivers scripted text. ScriptedPrompts plays the user, and each AddLogin queues one answer.
 * TearDown fails the test if an answer was left over, if the gate reported errors, or if any
 * credential text reached the raw log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "link/LoginDialogue.h"
#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"

namespace zel::test {
namespace {

using Gate = sim::LoginGate;
// TearDown searches the whole raw log for "tech" and "s3cret", so no log wording anywhere may
// contain these substrings.
const std::pair<std::string, std::string> kRight = {"tech", "s3cret-pw"};

class LoginTest : public ::testing::Test {
protected:
    void Connect(Gate::Config config) {
        gate = std::make_unique<Gate>(device, std::move(config));
        link = std::make_unique<TZel935XXInterface>("127.0.0.1", &cancel);
        link->SetClock(clock);
        link->SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        // Only a raw pointer is kept, because ownership moves to the interface below, so fake is
        // valid only while link lives.
        fake = transport.get();
        sim::AttachToFake(*transport, *gate);
        link->AttachTransport(std::move(transport), TZelInterface::kLinkTcp);
        // Taken after all set-up, so Elapsed counts only the dialogue's virtual time.
        start = clock.Now();
    }
    void TearDown() override {
        if (gate) {
            for (const auto& e : gate->Errors()) ADD_FAILURE() << e;
        }
        EXPECT_TRUE(prompts.AllUsed());
        // Nothing typed, nor its echo, is ever logged.
        const std::string raw = log.Raw();
        for (const char* secret : {"s3cret", "tech", "wrong-pw"})
            EXPECT_EQ(raw.find(secret), std::string::npos) << secret;
    }
    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock.Now() - start); }

    // A TCP interface on its own clock whose far side only delivers what `script` schedules.
    struct Bare {
        VirtualClock clock;
        std::atomic<bool> stop{false};
        TZel935XXInterface iface{"host", &stop};
    };
    std::unique_ptr<Bare> Delivering(const std::function<void(sim::FakeTransport&)>& script) {
        // The interface lives on the heap, so the pointer it holds to stop and the clock it was
        // given stay valid after the returned pointer moves.
        auto bare = std::make_unique<Bare>();
        bare->iface.SetClock(bare->clock);
        bare->iface.SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(bare->clock);
        // The script runs before the transport is attached, so every delivery is queued before the
        // interface can read anything.
        script(*transport);
        bare->iface.AttachTransport(std::move(transport), TZelInterface::kLinkTcp);
        return bare;
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;
    sim::Family1Sim device{sim::Family1Sim::Zel93III()};
    std::unique_ptr<Gate> gate;
    std::unique_ptr<TZel935XXInterface> link;
    sim::FakeTransport* fake = nullptr;
    SteadyTime start;
};

TEST_F(LoginTest, UserThenPasswordThenWelcome) {
    Connect({});
    prompts.AddLogin(kRight);
    // An empty string is success; failures come back as a message key such as "LOGIN_FAILED".
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "");
    EXPECT_TRUE(gate->Open());
    EXPECT_TRUE(log.Has("User prompt received"));
    EXPECT_TRUE(log.Has("User name send"));
    EXPECT_TRUE(log.Has("Password prompt received"));
    EXPECT_TRUE(log.Has("Password send"));
    EXPECT_TRUE(log.Has("Welcome message received"));
    // The device is reachable behind the gate.
    EXPECT_TRUE(link->SendBreak());
}

TEST_F(LoginTest, RefusedOnceThenAskedAgainSayingSo) {
    Connect({});
    prompts.AddLogin(std::pair<std::string, std::string>{"tech", "wrong-pw"});
    prompts.AddLogin(kRight);
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "");
    EXPECT_EQ(gate->Attempts(), 2);
    // The first question is plain, the second tells of the refusal.
    EXPECT_EQ(prompts.LoginsAsked(), 2);
    EXPECT_EQ(prompts.RefusalsTold(), 1);
}

TEST_F(LoginTest, UserPromptRightAfterTheNameIsARefusalToo) {
    // A device that asks for the user name again instead of the password.
    auto bare = Delivering([](sim::FakeTransport& t) {
        // The second "User:" answers the name, so it counts as a refusal, and the second queued
        // answer is used.
        t.Deliver("User:", Millis(5));
        t.Deliver("User:", Millis(50));
        t.Deliver("Password:", Millis(100));
        t.Deliver("Welcome", Millis(150));
    });
    prompts.AddLogin(kRight);
    prompts.AddLogin(kRight);
    EXPECT_EQ(RunLoginDialogue(bare->iface, prompts), "");
    EXPECT_EQ(prompts.RefusalsTold(), 1);
}

TEST_F(LoginTest, WelcomeAtOnceAsksNothing) {
    Gate::Config config;
    config.mode = Gate::Mode::WelcomeAtOnce;
    Connect(config);
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "");
    EXPECT_TRUE(log.Has("Welcome message received"));
    EXPECT_EQ(prompts.LoginsAsked(), 0);
}

TEST_F(LoginTest, SilentDeviceIsUsedWithoutLogIn) {
    Gate::Config config;
    config.mode = Gate::Mode::Silent;
    Connect(config);
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "");
    // A silent device costs 50 s of virtual time before the dialogue goes on without a log-in; the
    // upper bound allows 100 ms of slack.
    EXPECT_GE(Elapsed(), Millis(50000));
    EXPECT_LT(Elapsed(), Millis(50100));
    EXPECT_TRUE(log.Has("Comport receive timeout"));
    EXPECT_TRUE(log.Has("Assuming Bootloader or Com Direct active"));
    EXPECT_TRUE(link->SendBreak());
}

TEST_F(LoginTest, FloodFillsTheBufferAndGoesOn) {
    Gate::Config config;
    config.mode = Gate::Mode::Flood;
    Connect(config);
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "");
    // The flood never pauses, so the dialogue must stop on the amount received rather than on
    // silence; the count is pinned exactly and the run stays under a second.
    EXPECT_EQ(link->RxCount, 527);
    EXPECT_LT(Elapsed(), Millis(1000));
    EXPECT_NE(log.Raw().find("Assuming Bootloader or Com Direct active \"xxxx"), std::string::npos);
}

TEST_F(LoginTest, UserCancelsTheDialog) {
    Connect({});
    // std::nullopt is the user closing the log-in dialog, which fails the dialogue.
    prompts.AddLogin(std::nullopt);
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "LOGIN_FAILED");
}

TEST_F(LoginTest, CancelDuringTheWait) {
    // A silent device: the user cancels while the program waits for "User:".
    Gate::Config config;
    config.mode = Gate::Mode::Silent;
    Connect(config);
    // The pump is called while the link waits; cancelling after 3 s must end the dialogue within
    // 100 ms.
    link->SetPump([this] {
        if (Elapsed() > Millis(3000)) cancel = true;
    });
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "LOGIN_FAILED");
    EXPECT_LT(Elapsed(), Millis(3100));
}

TEST_F(LoginTest, LinkLostDuringTheWaitFailsTheLogIn) {
    // A link that dies before any prompt is no device without a log-in: the connect fails.
    Gate::Config config;
    config.mode = Gate::Mode::Silent;
    Connect(config);
    // The tick drops the link after 2 s; the dialogue must fail rather than fall back to using the
    // device without a log-in.
    fake->SetTick([this] {
        if (Elapsed() > Millis(2000)) fake->Disconnect();
    });
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "LOGIN_FAILED");
    EXPECT_LT(Elapsed(), Millis(2100));
    EXPECT_TRUE(log.Has("Connection lost"));
}

TEST_F(LoginTest, CancelWhileWaitingForThePasswordPrompt) {
    Gate::Config config;
    config.promptDelay = Millis(8000);  // the password prompt comes late
    Connect(config);
    prompts.AddLogin(kRight);
    link->SetPump([this] {
        if (Elapsed() > Millis(9000)) cancel = true;
    });
    EXPECT_EQ(RunLoginDialogue(*link, prompts), "LOGIN_FAILED");
}

TEST_F(LoginTest, PromptWaitsOneByOne) {
    // The three waits on hand-fed text: which text wins and what each returns.
    struct Row {
        std::string text;
        int user;      // WaitForUserPrompt (1 true, 0 false)
        int password;  // WaitForPasswordPrompt
        int result;    // WaitForLoginResult
    };
    // The first recognised word wins. In "User: Welcome" the result wait returns 0, and in
    // "Welcome User:" the user wait returns false and the result wait 1. Password and result waits
    // return 1 for their own word, 0 for "User:" and -1 for anything else, as with "noise only".
    const std::vector<Row> rows = {
        {"\r\nUser:", 1, 0, 0},     {"Password:", 0, 1, -1},    {"Welcome", 0, -1, 1},
        {"User: Welcome", 1, 0, 0}, {"Welcome User:", 0, 0, 1}, {"noise only", 0, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        for (int which = 0; which < 3; ++which) {
            // Each wait gets a fresh interface and transport, so no wait sees text that another
            // one consumed.
            auto bare = Delivering([&](sim::FakeTransport& t) { t.Deliver(row.text, Millis(5)); });
            TZel935XXInterface& iface = bare->iface;
            const int got = which == 0   ? (iface.WaitForUserPrompt() ? 1 : 0)
                            : which == 1 ? iface.WaitForPasswordPrompt()
                                         : iface.WaitForLoginResult();
            EXPECT_EQ(got, which == 0 ? row.user : which == 1 ? row.password : row.result) << which;
        }
    }
}

TEST_F(LoginTest, IdleTimeOutRestartsWithEveryByte) {
    auto bare = Delivering([](sim::FakeTransport& t) {
        // Each character of "Password:" is delivered on its own with a 9 s delay; the wait must
        // still succeed, so its idle limit restarts with every byte.
        for (char ch : std::string("Password:")) t.Deliver(std::string(1, ch), Millis(9000));
    });
    EXPECT_EQ(bare->iface.WaitForPasswordPrompt(), 1);
}

TEST(LoginNeed, FamiliesAndLinks) {
    // Only family 1 over TCP and family 4 over a modem are shown needing the dialogue; serial,
    // family 2 over TCP and family 3 over a modem need none.
    EXPECT_TRUE(NeedsLoginDialogue(1, TZelInterface::kLinkTcp));
    EXPECT_TRUE(NeedsLoginDialogue(4, TZelInterface::kLinkModem));
    EXPECT_FALSE(NeedsLoginDialogue(1, TZelInterface::kLinkSerial));
    EXPECT_FALSE(NeedsLoginDialogue(2, TZelInterface::kLinkTcp));
    EXPECT_FALSE(NeedsLoginDialogue(3, TZelInterface::kLinkModem));
}

}  // namespace
}  // namespace zel::test
