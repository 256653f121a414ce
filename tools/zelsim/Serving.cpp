#include "tools/zelsim/Serving.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>

#include "tests/sim/SimServer.h"

namespace zelsim {

namespace {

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
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<zel::sim::SimServer> server;
    try {
        server = tcpPort ? zel::sim::SimServer::OnLoopbackTcp(device, *tcpPort, std::move(login))
                         : zel::sim::SimServer::OnPty(device);
    } catch (const std::exception& e) {
        std::cerr << "zelsim: " << e.what() << "\n";
        return 1;
    }
    server->SetNotice([&notice](const std::string& text) {
        std::cerr << "zelsim: " << text << "\n";
        if (notice) notice(text);
    });
    std::cout << title << " on " << server->Address() << std::endl;
    server->Run(g_stop);
    return 0;
}

}  // namespace zelsim
