// The TCP link on loopback only.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/ZelInterface.h"
#include "platform/TcpTransport.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/ScriptedPeer.h"

namespace {

using zel::Millis;
using zel::TcpTransport;
using zel::sim::LoopbackListener;
using zel::sim::PeerScript;
using zel::sim::ScriptedPeer;

class TcpLink : public TZelInterface {
public:
    explicit TcpLink(const std::string& host) : TZelInterface(host, nullptr) {
        OpenSettleTime = Millis(0);
    }
    using TZelInterface::ReadByte;
    using TZelInterface::WaitResult;
};

// IsDottedAddress accepts exactly four dot-separated numeric parts. Three or five parts, a
// trailing letter, a host name, the empty string and an IPv6 form are all refused.
TEST(TcpTransport, DottedAddressOrHostName) {
    struct Case {
        const char* name;
        bool address;
    } cases[] = {
        {"192.168.0.10", true}, {"127.0.0.1", true},  {"10.0.0", false},
        {"1.2.3.4.5", false},   {"COMSERVER", false}, {"host.example.com", false},
        {"1.2.3.4a", false},    {"", false},          {"::1", false},
    };
    // Streaming the name makes a failing row say which input it was.
    for (const Case& c : cases)
        EXPECT_EQ(TcpTransport::IsDottedAddress(c.name), c.address) << c.name;
}

// Runs once with a numeric address and once with a name that must be resolved. Both must reach the
// same loopback peer and log the host as given.
TEST(TcpTransport, ConnectSendReceiveAndPeerClose) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        LoopbackListener listener;
        ASSERT_TRUE(listener.Ok());
        // The peer waits for the framed hello, answers after 40 ms, waits for "bye" and then drops
        // the connection, so the link sees data, then a pause, then a loss.
        ScriptedPeer peer(PeerScript()
                              .Expect("\x02hello\x03")
                              .Send("Welcome\r\n", Millis(40))
                              .Expect("bye")
                              .Drop());
        listener.Serve(peer);
        zel::test::CapturedLog log;
        TcpLink link(host);
        link.SetLog(log.Log());
        int pumps = 0;
        link.SetPump([&] { ++pumps; });
        // OpenIp returns an empty string on success and a message key such as "OPEN_IP_FAILED"
        // otherwise.
        ASSERT_EQ(link.OpenIp(listener.Port()), "") << host;
        EXPECT_EQ(link.LinkKind, TZelInterface::kLinkTcp);
        // Seven bytes, STX then "hello" then ETX, match the peer's first expectation.
        ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("\x02hello\x03"), 7));
        std::string got;
        std::uint8_t b = 0;
        // Stops after the nine bytes of "Welcome\r\n" or at the first result other than Ready, so
        // a lost link or a time-out leaves a short string.
        while (got.size() < 9 && link.ReadByte(b, Millis(2000)) == TcpLink::WaitResult::Ready)
            got.push_back(static_cast<char>(b));
        EXPECT_EQ(got, "Welcome\r\n");
        // The reply comes 40 ms after the request, so ReadByte had to wait and run the pump at
        // least once meanwhile.
        EXPECT_GT(pumps, 0);
        ASSERT_TRUE(link.Write(reinterpret_cast<const std::uint8_t*>("bye"), 3));
        // After "bye" the peer drops, so the read reports LinkLost rather than running into its
        // 2000 ms limit.
        EXPECT_EQ(link.ReadByte(b, Millis(2000)), TcpLink::WaitResult::LinkLost);
        EXPECT_TRUE(listener.WaitDone(Millis(1000))) << peer.Error();
        // Writing on the lost connection fails and produces the "Could not write to ip port" line
        // checked below.
        EXPECT_FALSE(link.Write(reinterpret_cast<const std::uint8_t*>("x"), 1));
        link.Close();
        EXPECT_TRUE(log.Has(std::string("IP connection open \"") + host + "\""));
        EXPECT_TRUE(log.Has("Could not write to ip port"));
        EXPECT_TRUE(log.Has("IP connection closed"));
    }
}

// A port just released by a listener refuses the handshake. OpenIp must then fail within a second
// and leave no socket and no link kind behind.
TEST(TcpTransport, RefusedConnection) {
    int port = 0;
    {
        LoopbackListener closed;  // bound, then released: nobody listens there
        ASSERT_TRUE(closed.Ok());
        port = closed.Port();
    }
    zel::test::CapturedLog log;
    TcpLink link("127.0.0.1");
    link.SetLog(log.Log());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenIp(port), "OPEN_IP_FAILED");
    EXPECT_LT(std::chrono::steady_clock::now() - start, Millis(1000));
    EXPECT_EQ(link.Socket, nullptr);
    EXPECT_EQ(link.LinkKind, 0);
    EXPECT_TRUE(log.Has("Could not open IP connection \"127.0.0.1\""));
    // Port 0 is refused as well.
    EXPECT_EQ(link.OpenIp(0), "OPEN_IP_FAILED");  // not a port
}

// Fills the accept queue of a listener that never accepts until a new handshake goes unanswered.
// It then checks that OpenIp gives up at ConnectTimeout and pumps while it waits.
TEST(TcpTransport, ConnectTimesOutAgainstAFullListener) {
    // A listener that never accepts, with its queue filled: further handshakes go unanswered.
    LoopbackListener listener(0);
    ASSERT_TRUE(listener.Ok());
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(static_cast<std::uint16_t>(listener.Port()));
    std::vector<int> fillers;
    bool full = false;
    // Each filler starts a non-blocking connect, with at most 64 tries. A connect not writable
    // within 50 ms had its handshake left unanswered, so the queue counts as full.
    for (int i = 0; i < 64 && !full; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        fillers.push_back(fd);
        ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        pollfd p{fd, POLLOUT, 0};
        full = ::poll(&p, 1, 50) == 0;
    }
    // If all 64 connects completed, the time-out cannot be provoked here, so the fillers are
    // closed and the test is skipped.
    if (!full) {
        for (int fd : fillers) ::close(fd);
        GTEST_SKIP() << "this kernel answers every handshake";
    }
    zel::test::CapturedLog log;
    TcpLink link("127.0.0.1");
    link.SetLog(log.Log());
    link.ConnectTimeout = Millis(150);
    int pumps = 0;
    std::atomic<bool> cancel{true};  // the connect wait does not look at the flag
    link.AbortFlag = &cancel;
    link.SetPump([&] { ++pumps; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.OpenIp(listener.Port()), "OPEN_IP_FAILED");
    const auto took = std::chrono::steady_clock::now() - start;
    // The time-out is 150 ms, with 10 ms of slack below. The upper bound catches a wait that runs
    // past the time-out.
    EXPECT_GE(took, Millis(140));
    EXPECT_LT(took, Millis(1000));
    // More than five pump calls in about 150 ms show the connect wait polls in slices and pumps
    // between them.
    EXPECT_GT(pumps, 5);
    EXPECT_TRUE(log.Has("connect: timed out \"127.0.0.1\""));
    for (int fd : fillers) ::close(fd);
}

// Accepts one connection on a listener and hands back the socket.
int AcceptOne(LoopbackListener& listener) {
    // Waits up to two seconds for a pending connection. It returns -1 on time-out or poll error,
    // otherwise whatever accept4 returns, which can also be -1.
    pollfd p{listener.Fd(), POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return -1;
    return ::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
}

// Checks that Write keeps sending until every byte is out, and that its deadline ends a write the
// peer never drains.
TEST(TcpTransport, SendLoopsUntilEveryByteIsOut) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Ok());
    std::string why;
    auto client = TcpTransport::Connect("127.0.0.1", listener.Port(), Millis(1000), {},
                                        zel::DefaultClock(), why);
    ASSERT_NE(client, nullptr) << why;
    int server = AcceptOne(listener);
    ASSERT_GE(server, 0);
    // A 4096-byte send buffer makes the 1 MiB write go out in many partial sends.
    int small = 4096;
    ::setsockopt(client->Fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    std::vector<std::uint8_t> data(1024 * 1024);
    // The i*7+3 pattern makes a lost, repeated or reordered chunk change the received bytes.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<std::uint8_t> got;
    // The reader drains the server side concurrently. Without it the write would stall once the
    // socket buffers fill.
    std::thread reader([&] {
        std::uint8_t buf[1024];
        while (got.size() < data.size()) {
            ssize_t n = ::read(server, buf, sizeof buf);
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
    });
    EXPECT_TRUE(client->Write(data, Millis(10000)));
    reader.join();
    EXPECT_EQ(got, data);

    // Nobody reads any more: the deadline ends the write and it says so.
    int tiny = 4096;
    ::setsockopt(server, SOL_SOCKET, SO_RCVBUF, &tiny, sizeof tiny);
    // Nobody reads, and 8 MiB far exceeds what the shrunk buffers hold. The 100 ms deadline must
    // therefore end the write with false, well within a second.
    std::vector<std::uint8_t> big(8 * 1024 * 1024, 0x55);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->Write(big, Millis(100)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, Millis(1000));
    ::close(server);
}

}  // namespace
