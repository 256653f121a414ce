// Host names are looked up under the connection's deadline, with events pumped and the user's
// cancel honoured, through a stand-in for the name server (no real name service is asked).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "link/ZelInterface.h"
#include "platform/NameLookup.h"
#include "platform/TcpTransport.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/ScriptedPeer.h"

namespace zel {
namespace {

constexpr Millis kDeadline{3000};
constexpr Millis kPumpStep{250};

// A name server that stays silent until released, then answers every look-up with `answer`.
class SilentNameServer {
public:
    ~SilentNameServer() { ReleaseAndWaitForHelpers(); }

    // The resolver owns its share of the server's state, like the system's does nothing of
    // the caller's: a look-up given up on may answer long after the caller has gone.
    NameResolver Resolver() {
        return [state = state_](const std::string&, int) {
            std::unique_lock lock(state->mutex);
            ++state->calls;
            state->released.wait(lock, [&] { return state->release; });
            return state->answer;
        };
    }

    int Calls() const {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }

    // Lets every pending look-up answer (with an address, so its helper has a result to
    // store), then waits until every helper thread has let go of its share.
    bool ReleaseAndWaitForHelpers() {
        if (!state_) return true;
        {
            std::lock_guard lock(state_->mutex);
            state_->release = true;
            SocketAddress address;
            auto* in = reinterpret_cast<sockaddr_in*>(&address.storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(4001);
            in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.length = sizeof(sockaddr_in);
            state_->answer.addresses.assign(4, address);
        }
        state_->released.notify_all();
        std::weak_ptr<State> watch = state_;
        state_.reset();
        for (int i = 0; i < 2000 && !watch.expired(); ++i) std::this_thread::sleep_for(Millis(1));
        return watch.expired();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        int calls = 0;
        NameLookupResult answer;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Virtual time moves on by a step at every pump, as the window's event loop would let it.
struct LookupBench {
    LookupBench() {
        hooks.pump = [this] {
            ++pumps;
            clock.Advance(kPumpStep);
            if (cancelAfterPumps > 0 && pumps >= cancelAfterPumps) cancel = true;
        };
        hooks.cancel = &cancel;
    }
    std::unique_ptr<TcpTransport> Connect(const std::string& host, std::string& why) {
        return TcpTransport::Connect(host, 4001, kDeadline, hooks, clock, why, server.Resolver());
    }
    Millis Elapsed() const { return std::chrono::duration_cast<Millis>(clock.Now() - start); }

    SilentNameServer server;
    VirtualClock clock;
    const SteadyTime start = clock.Now();
    std::atomic<bool> cancel{false};
    int pumps = 0;
    int cancelAfterPumps = 0;
    WaitHooks hooks;
};

TEST(TcpNameLookup, SilentLookUpEndsAtTheConnectDeadline) {
    LookupBench bench;
    std::string why;
    const auto realStart = std::chrono::steady_clock::now();
    EXPECT_EQ(bench.Connect("substation.invalid", why), nullptr);
    EXPECT_EQ(why, "name look-up timed out");
    EXPECT_GE(bench.Elapsed(), kDeadline);
    EXPECT_LT(bench.Elapsed(), kDeadline + kPumpStep + kPumpStep);
    EXPECT_GT(bench.pumps, 5);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, Millis(2000));
    EXPECT_EQ(bench.server.Calls(), 1);
    // Given up on, the look-up still answers later and its helper ends cleanly.
    EXPECT_TRUE(bench.server.ReleaseAndWaitForHelpers());
}

TEST(TcpNameLookup, CancelEndsTheLookUp) {
    for (int cancelAfter : {0, 3}) {
        SCOPED_TRACE(cancelAfter);
        LookupBench bench;
        bench.cancel = cancelAfter == 0;  // already set, or set by the user while it runs
        bench.cancelAfterPumps = cancelAfter;
        std::string why;
        EXPECT_EQ(bench.Connect("substation.invalid", why), nullptr);
        EXPECT_EQ(why, "name look-up cancelled");
        EXPECT_EQ(bench.pumps, cancelAfter);
        EXPECT_LT(bench.Elapsed(), kDeadline);
        EXPECT_TRUE(bench.server.ReleaseAndWaitForHelpers());
    }
}

TEST(TcpNameLookup, TheLinkFailsWithTheConnectText) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        LookupBench bench;
        test::CapturedLog log;
        TZelInterface link("substation.invalid", &bench.cancel);
        link.SetLog(log.Log());
        link.SetClock(bench.clock);
        link.SetPump(bench.hooks.pump);
        bench.cancelAfterPumps = cancelled ? 2 : 0;
        TransportFactory factory;
        factory.tcp = [&](const std::string& host, int port, Millis timeout, const WaitHooks& hooks,
                          Clock& clock, std::string& why) -> std::unique_ptr<Transport> {
            return TcpTransport::Connect(host, port, timeout, hooks, clock, why,
                                         bench.server.Resolver());
        };
        link.SetTransportFactory(factory);

        EXPECT_EQ(link.OpenIp(4001), "OPEN_IP_FAILED");
        EXPECT_EQ(link.Socket, nullptr);
        EXPECT_EQ(link.LinkKind, TZelInterface::kLinkSerial);
        const std::string reason = cancelled ? "name look-up cancelled" : "name look-up timed out";
        EXPECT_TRUE(log.Has(reason + " \"substation.invalid\""));
        EXPECT_TRUE(log.Has("Could not open IP connection \"substation.invalid\""));
        EXPECT_EQ(bench.Elapsed() >= link.ConnectTimeout, !cancelled);
        EXPECT_TRUE(bench.server.ReleaseAndWaitForHelpers());
    }
}

TEST(TcpNameLookup, AnswersAreConnectedToOrTheirErrorLogged) {
    sim::LoopbackListener listener;
    ASSERT_TRUE(listener.Ok());
    const int port = listener.Port();
    auto answering = [port](const std::string& host, int asked) {
        NameLookupResult result;
        if (host == "unknown.invalid") {
            result.error = "getaddrinfo: Name or service not known";
            return result;
        }
        EXPECT_EQ(asked, port);
        SocketAddress address;
        auto* in = reinterpret_cast<sockaddr_in*>(&address.storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<std::uint16_t>(asked));
        in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.length = sizeof(sockaddr_in);
        result.addresses.push_back(address);
        return result;
    };
    std::string why;
    auto client =
        TcpTransport::Connect("comserver", port, kDeadline, {}, DefaultClock(), why, answering);
    ASSERT_NE(client, nullptr) << why;
    EXPECT_TRUE(client->IsOpen());
    client.reset();

    EXPECT_EQ(TcpTransport::Connect("unknown.invalid", port, kDeadline, {}, DefaultClock(), why,
                                    answering),
              nullptr);
    EXPECT_EQ(why, "getaddrinfo: Name or service not known");
}

}  // namespace
}  // namespace zel
