// The server behind tools/zelsim: one simulated device serves several sessions in turn, each
// behind its own log-in, so a program can read in one session and write in the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "link/LoginDialogue.h"
#include "link/Zel935xxInterface.h"
#include "platform/Numbers.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family1TrafficLog.h"
#include "tests/sim/SimServer.h"

namespace zel::test {
namespace {

// Runs the server loop on its own thread until stop_ is set. The destructor stops and joins, so a
// failed ASSERT that leaves a test early still ends the thread.
class ServerThread {
public:
    explicit ServerThread(sim::SimServer& server)
        : thread_([this, &server] { server.Run(stop_); }) {}
    ~ServerThread() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    // Declared before thread_, so the flag is initialised before the thread that reads it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Port 0 lets the system pick a free port, which Port reports. One scripted log-in is given for
// each of the two sessions.
TEST(SimServer, TcpServesSessionsInTurnEachWithItsOwnLogIn) {
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel520(1, 2));
    device.ConfigImage() = std::vector<std::uint8_t>(3601, 0x5A);
    sim::LoginGate::Config gate;
    gate.user = "anna";
    gate.password = "pw-1";
    auto server = sim::SimServer::OnLoopbackTcp(device, 0, gate);
    ASSERT_GT(server->Port(), 0);
    EXPECT_EQ(server->Address(), "127.0.0.1:" + std::to_string(server->Port()));
    ServerThread running(*server);

    ScriptedPrompts prompts;
    prompts.AddLogin(std::pair<std::string, std::string>{"anna", "pw-1"});
    // Each session runs its own log-in dialogue, so a second answer must be queued.
    prompts.AddLogin(std::pair<std::string, std::string>{"anna", "pw-1"});
    for (int session = 0; session < 2; ++session) {
        TZel935XXInterface link("127.0.0.1", &cancel);
        link.SetLog(log.Log());
        link.OpenSettleTime = Millis(0);
        ASSERT_EQ(link.OpenIp(server->Port()), "");
        ASSERT_EQ(RunLoginDialogue(link, prompts), "") << "session " << session;
        ASSERT_EQ(link.GetSysConfig(), "");
        // Session 0 sees the original 0x5A image and writes back 0x33. Session 1 must then read
        // 0x33, so the write outlived the first session.
        EXPECT_EQ(link.DataBuffer[0], session == 0 ? 0x5A : 0x33);
        if (session == 0) {
            std::fill(link.DataBuffer.begin(), link.DataBuffer.begin() + 3601, 0x33);
            // A reset the device acknowledges: no fixed pause on the real clock.
            EXPECT_EQ(link.UpdateSysConfig(3601, true), "");
        }
        link.Close();
    }
    // Stopped before checking the device, so the server thread no longer touches it.
    running.Stop();
    EXPECT_TRUE(prompts.AllUsed());
    for (const auto& e : device.Errors()) ADD_FAILURE() << e;
    // Only session 0 wrote the image, so exactly one commit is expected.
    EXPECT_EQ(device.ConfigCommits(), 1);
}

// The second session opens the same pty path after the first has closed it, so the server must
// keep serving across closes.
TEST(SimServer, PtyKeepsServingAfterTheProgramClosesThePort) {
    CapturedLog log;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel93II(1, 0));
    device.ConfigImage() = std::vector<std::uint8_t>(11018, 0x11);
    auto server = sim::SimServer::OnPty(device);
    ASSERT_FALSE(server->Address().empty());
    ServerThread running(*server);
    for (int session = 0; session < 2; ++session) {
        TZel935XXInterface link(server->Address(), &cancel);
        link.SetLog(log.Log());
        link.OpenSettleTime = Millis(0);
        // The baud rate given here is the one passed to OpenComPort for the pty.
        ASSERT_EQ(link.OpenComPort(19200), "");
        std::string type;
        int major = 0, minor = 0;
        EXPECT_EQ(link.GetDeviceType(type, major, minor), "") << "session " << session;
        EXPECT_EQ(type, "ZEL93II");
        link.Close();
    }
    running.Stop();
    for (const auto& e : device.Errors()) ADD_FAILURE() << e;
}

// Alternating 'P' and 'W' bytes would show as "PWPW" in a text dump or "5057" in a hex dump. The
// raw device log must contain neither, nor the user name or password.
TEST(SimServer, TrafficLogShowsFramesAndAnswersButNoSecrets) {
    CapturedLog programLog;
    CapturedLog deviceLog;
    std::atomic<bool> cancel{false};
    sim::Family1Sim device(sim::Family1Sim::Zel520(1, 2));
    // An image whose every byte would show in a dump: "PW" over and over.
    device.ConfigImage() = std::vector<std::uint8_t>(3601, 0);
    for (std::size_t i = 0; i < 3601; ++i) device.ConfigImage()[i] = "PW"[i % 2];
    // The traffic log wraps the device and writes to deviceLog, and the server is given the
    // wrapper instead of the device itself.
    sim::Family1TrafficLog traffic(device, deviceLog.Log());
    sim::LoginGate::Config gate;
    gate.user = "anna";
    gate.password = "pw-secret";
    auto server = sim::SimServer::OnLoopbackTcp(traffic, 0, gate);
    ServerThread running(*server);

    ScriptedPrompts prompts;
    prompts.AddLogin(std::pair<std::string, std::string>{"anna", "pw-secret"});
    {
        TZel935XXInterface link("127.0.0.1", &cancel);
        link.SetLog(programLog.Log());
        link.OpenSettleTime = Millis(0);
        ASSERT_EQ(link.OpenIp(server->Port()), "");
        ASSERT_EQ(RunLoginDialogue(link, prompts), "");
        ASSERT_EQ(link.GetSysConfig(), "");
        link.Close();
    }
    running.Stop();
    for (const auto& e : device.Errors()) ADD_FAILURE() << e;

    const auto lines = deviceLog.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Session open");
    EXPECT_TRUE(deviceLog.Has("Frame received, code " + std::to_string(code935xx::GimmeConfig)));
    // Image blocks by length, coded answers (here DONE) as they are.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // "Answer sent, " is 13 characters long, so the substring up to the next space is the
        // logged block length. A value above 512 means an image block was logged by its length,
        // not its contents.
        return line.starts_with("Answer sent, ") &&
               ReadInt(line.substr(13, line.find(' ', 13) - 13)) > 512;
    }));
    EXPECT_TRUE(deviceLog.Has("Answer sent \"010604\""));
    const std::string raw = deviceLog.Raw();
    for (const char* secret : {"pw-secret", "anna", "PWPW", "5057"})
        EXPECT_EQ(raw.find(secret), std::string::npos) << secret << "\n" << raw;
}

}  // namespace
}  // namespace zel::test
