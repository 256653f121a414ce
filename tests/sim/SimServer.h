#pragma once
// Serves a device simulator the way a user tries the program without a device: on a
// pseudo-terminal (opened by the program as a serial port) or on a loopback TCP port, one
// session after another, until asked to stop. Unlike SimPeerRunner it runs on the caller's
// thread and keeps serving after a client leaves, so a read and a later write both reach the
// same simulated device.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/DelayedOutput.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class SimServer {
public:
    // Events worth telling the person running the server (connections, log-ins).
    using Notice = std::function<void(const std::string&)>;

    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Opens a pseudo-terminal; Address() is the path of its slave side.
    static std::unique_ptr<SimServer> OnPty(SimPeer& device, PtyEnd end = PtyEnd::HeldOpen);
    // Listens on 127.0.0.1:port (0 picks a free port); Address() is "127.0.0.1:<port>". Each
    // connection passes a fresh log-in gate first when `login` is given.
    static std::unique_ptr<SimServer> OnLoopbackTcp(SimPeer& device, int port,
                                                    std::optional<LoginGate::Config> login);

    const std::string& Address() const { return address_; }
    int Port() const { return port_; }
    void SetNotice(Notice notice) { notice_ = std::move(notice); }

    // Serves until `stop` is set (checked at least every few milliseconds).
    void Run(const std::atomic<bool>& stop);

private:
    explicit SimServer(SimPeer& device) : device_(device) {}
    void Connected();
    void Disconnected();
    bool AcceptOne(const std::atomic<bool>& stop);
    void Tell(const std::string& text) const {
        if (notice_) notice_(text);
    }

    SimPeer& device_;
    std::optional<LoginGate::Config> login_;
    std::unique_ptr<LoginGate> gate_;
    int fd_ = -1;
    int keepFd_ = -1;
    int listenFd_ = -1;
    bool watchLine_ = false;  // PtyEnd::ProgramOnly
    std::string address_;
    int port_ = 0;
    DelayedOutput output_;
    bool hangUp_ = false;
    Notice notice_;
};

}  // namespace zel::sim
