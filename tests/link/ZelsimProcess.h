#pragma once
// tools/zelsim started as a person trying the program would start it: its banner read from
// standard output, the serial port it names opened, stopped with SIGTERM.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/SerialTransport.h"
#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {

inline std::string ZelsimPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zelsim").string();
}

// One zelsim process; its standard output comes back through a pipe.
class Zelsim {
public:
    Zelsim(const std::vector<std::string>& args, const TempFolder& folder) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        out_ = fds[0];
        process_ = std::make_unique<sim::LrzszProcess>(ZelsimPath(), args, folder.Path(), fds[1]);
        ::close(fds[1]);
    }
    ~Zelsim() {
        if (out_ >= 0) ::close(out_);
    }
    Zelsim(const Zelsim&) = delete;
    Zelsim& operator=(const Zelsim&) = delete;

    // The first line it prints, or empty after a few seconds without one.
    std::string Banner() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char c = 0;
            if (::read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }
    int Stop() {
        process_->Signal(SIGTERM);
        return Wait();
    }
    int Wait() { return process_->Wait(std::chrono::milliseconds(5000)); }

private:
    int out_ = -1;
    std::unique_ptr<sim::LrzszProcess> process_;
};

// The serial port named at the end of the banner.
inline std::unique_ptr<SerialTransport> OpenZelsimPort(const std::string& banner) {
    const auto at = banner.rfind(" on ");
    if (at == std::string::npos) return nullptr;
    std::string why;
    return SerialTransport::Open(banner.substr(at + 4), 9600, why);
}

}  // namespace zel::test
