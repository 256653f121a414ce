#pragma once
// What the Ymodem sender and receiver tests share: an in-memory link in virtual time, the
// transfer's wait hooks and progress, and the lines it logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "link/YModem.h"
#include "link/YModemSender.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {

// Bytes that show a shift or a lost block: no period below 251 bytes.
inline std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

class YModemFixture : public ::testing::Test {
protected:
    // The link a transfer runs on; `withProgress` false leaves progress unreported.
    YModemLink Link(bool withProgress = true) {
        return YModemLink{link, clock, hooks,
                          [this](std::string_view line) { log.emplace_back(line); },
                          withProgress ? &progress : nullptr};
    }
    bool Logged(std::string_view line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Sends the bytes as one file named `name` with the link's Ymodem sender.
    bool SendBytes(const std::vector<std::uint8_t>& data, std::string_view name) {
        const YModemLink ymodem = Link();
        YModem state(ymodem);
        std::size_t at = 0;
        const YModemSource source = [&](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
            const std::size_t n = std::min(buffer.size(), data.size() - at);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
            at += n;
            return static_cast<std::ptrdiff_t>(n);
        };
        return YmodemSendFile(state, name, source, static_cast<std::uint32_t>(data.size()));
    }

    VirtualClock clock;
    sim::FakeTransport link{clock};
    WaitHooks hooks;
    YModemProgress progress;
    std::vector<std::string> log;
};

}  // namespace zel::test
