#pragma once
// A SimServer serving on its own thread for the length of a test, as zelsim serves it for a
// person; the device may be inspected once Stop returned.

#include <atomic>
#include <memory>
#include <thread>

#include "tests/sim/SimServer.h"

namespace zel::sim {

class ServedInThread {
public:
    explicit ServedInThread(std::unique_ptr<SimServer> s) : server(std::move(s)) {
        thread_ = std::thread([this] { server->Run(stop_); });
    }
    ~ServedInThread() { Stop(); }
    ServedInThread(const ServedInThread&) = delete;
    ServedInThread& operator=(const ServedInThread&) = delete;

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::unique_ptr<SimServer> server;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zel::sim
