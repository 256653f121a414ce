#pragma once
// tools/zelsim started as a person trying the program would start it, for the tests that talk
// to it: its banner, its serial port, and lines exchanged there.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SerialTransport.h"
#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {

// The zelsim program built beside the running test program.
inline std::string ZelsimPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zelsim").string();
}

// One zelsim process; its standard output comes back through a pipe.
class Zelsim {
public:
    // With `withStderr` what it prints there comes back too (the reason of a refusal).
    Zelsim(const std::vector<std::string>& args, const TempFolder& folder,
           bool withStderr = false) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        out_ = fds[0];
        process_ = std::make_unique<sim::LrzszProcess>(ZelsimPath(), args, folder.Path(), fds[1],
                                                       withStderr);
        ::close(fds[1]);
    }
    ~Zelsim() {
        if (out_ >= 0) ::close(out_);
    }

    // The first line it prints, or empty after a few seconds without one.
    std::string Banner() {
        std::string line;
        return ReadUntil(line, true) ? line : std::string();
    }
    int Stop() {
        process_->Signal(SIGTERM);
        return Wait();
    }
    int Wait() { return process_->Wait(std::chrono::milliseconds(5000)); }
    // Everything it printed until it closed its output, or after a few seconds.
    std::string Output() {
        std::string text;
        ReadUntil(text, false);
        return text;
    }

private:
    // Reads its output into `text` for a few seconds at most: up to the end of the first line
    // (not kept) when `oneLine`, else until it closes its output. Whether that end came.
    bool ReadUntil(std::string& text, bool oneLine) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char c = 0;
            if (::read(out_, &c, 1) != 1) return !oneLine;
            if (oneLine && c == '\n') return true;
            text += c;
        }
        return false;
    }

    int out_ = -1;
    std::unique_ptr<sim::LrzszProcess> process_;
};

// The port named at the end of the banner.
inline std::string PortOf(const std::string& banner) {
    const auto at = banner.rfind(" on ");
    return at == std::string::npos ? std::string() : banner.substr(at + 4);
}

// That port, opened as a serial port.
inline std::unique_ptr<SerialTransport> OpenPort(const std::string& banner) {
    const std::string port = PortOf(banner);
    if (port.empty()) return nullptr;
    std::string why;
    return SerialTransport::Open(port, 9600, why);
}

// Sends a line and its CR; what came back until it ends with `until` (the device's prompt by
// default), or after a few seconds.
inline std::string Exchange(Transport& port, const std::string& line,
                            std::string_view until = ">") {
    const std::string bytes = line + "\r";
    port.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               Millis(1000));
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!answer.ends_with(until) && std::chrono::steady_clock::now() < deadline) {
        if (!port.WaitReadable(Millis(10))) continue;
        std::uint8_t buffer[512];
        const auto n = port.Read(buffer);
        if (n < 0) break;
        answer.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return answer;
}

}  // namespace zel::test
