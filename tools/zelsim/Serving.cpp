/*
 * Runs one server until SIGINT or SIGTERM sets a flag: it installs the handlers, and when
 * ModemKnobs reports --modem it puts a modem simulation in front of the device and moves the
 * log-in gate into it. It then builds a pseudo-terminal or loopback TCP server, prints the address
 * and passes the flag to Run. The modem and server are locals, so their errors are read before the
 * call returns.
 */
#include "tools/zelsim/Serving.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>

#include "tests/sim/SimServer.h"
#include "tools/zelsim/ModemFront.h"

namespace zelsim {

namespace {

// Set only by the handler; Run receives it and stops once it is true.
std::atomic<bool> g_stop{false};

extern "C" void OnStopSignal(int) { g_stop = true; }

}  // namespace

int ServeUntilSignal(zel::sim::SimPeer& device, std::optional<int> tcpPort,
                     std::optional<zel::sim::LoginGate::Config> login, const std::string& title,
                     const std::function<void(const std::string&)>& notice) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A peer closing its end then shows up as a failed write instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // With --modem the device answers behind a modem (and its log-in gate, if any, behind that).
    std::optional<zel::sim::HayesModemSim> modem;
    zel::sim::SimPeer* served = &device;
    std::string shownTitle = title;
    if (const auto* knobs = ModemKnobs()) {
        if (tcpPort) {
            std::cerr << "zelsim: --modem serves on a pseudo-terminal: give --pty\n";
            return 2;
        }
        auto withGate = *knobs;
        // The gate goes to the modem, so each call gets its own; the moved-from login is unused
        // afterwards because the TCP branch was refused above.
        withGate.login = std::move(login);
        served = &modem.emplace(device, std::move(withGate));
        shownTitle += " behind a modem";
    }

    std::unique_ptr<zel::sim::SimServer> server;
    try {
        // TCP serves the bare device with the log-in gate; the pseudo-terminal serves the modem
        // when there is one, and its end mode follows that choice.
        server = tcpPort ? zel::sim::SimServer::OnLoopbackTcp(device, *tcpPort, std::move(login))
                         : zel::sim::SimServer::OnPty(*served, modem ? zel::sim::PtyEnd::ProgramOnly
                                                                     : zel::sim::PtyEnd::HeldOpen);
    } catch (const std::exception& e) {
        std::cerr << "zelsim: " << e.what() << "\n";
        return 1;
    }
    // notice is captured by reference, which holds because Run returns before this function does.
    server->SetNotice([&notice](const std::string& text) {
        std::cerr << "zelsim: " << text << "\n";
        if (notice) notice(text);
    });
    std::cout << shownTitle << " on " << server->Address() << std::endl;
    server->Run(g_stop);
    if (modem) {
        for (const auto& e : modem->Errors()) std::cerr << "zelsim: modem: " << e << "\n";
    }
    return 0;
}

}  // namespace zelsim
