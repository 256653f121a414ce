#pragma once
// A communication log in a temporary folder that the link tests read back.

#include <chrono>
#include <string>
#include <vector>

#include "link/CommunicationLog.h"
#include "platform/DataPaths.h"
#include "platform/Transport.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {

// A log in a temporary folder; Lines() gives each line without its stamp and CR LF.
class CapturedLog {
public:
    CapturedLog() : log_(dir_.File(std::string(DataPaths::LogName))) {}
    CommunicationLog& Log() { return log_; }
    std::string Raw() const { return ReadWholeFile(log_.Path()); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string raw = Raw();
        std::size_t pos = 0;
        while (pos < raw.size()) {
            std::size_t end = raw.find("\r\n", pos);
            if (end == std::string::npos) end = raw.size();
            std::string line = raw.substr(pos, end - pos);
            lines.push_back(line.size() >= 20 ? line.substr(20) : line);
            pos = end + 2;
        }
        return lines;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }

private:
    TempFolder dir_;
    CommunicationLog log_;
};

// Writes the bytes to a real port (pty, socket); what comes back until `want` bytes came or
// a second passed.
inline std::string ExchangeOnPort(Transport& port, const std::string& bytes, std::size_t want) {
    port.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               Millis(1000));
    std::string heard;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (heard.size() < want && std::chrono::steady_clock::now() < deadline) {
        if (!port.WaitReadable(Millis(10))) continue;
        std::uint8_t buffer[1024];
        const auto n = port.Read(buffer);
        if (n < 0) break;
        heard.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return heard;
}

}  // namespace zel::test
