#pragma once
// What the Ymodem sender and receiver tests share: a link over an in-memory wire in virtual
// time, its pump and cancel flag, and the lines it logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/YModem.h"
#include "link/YModemSender.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {

// Bytes that show a shift or a lost block: no period below 251 bytes.
inline std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Sends the bytes as one file named `name` with the link's Ymodem sender.
inline bool SendBytesByYmodem(TZelInterface& link, const std::vector<std::uint8_t>& data,
                              std::string_view name) {
    YModem state(link);
    std::size_t at = 0;
    const YModemSource source = [&](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
        const std::size_t n = std::min(buffer.size(), data.size() - at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.begin());
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    return YmodemSendFile(state, name, source, static_cast<std::uint32_t>(data.size()));
}

class YModemFixture : public ::testing::Test {
protected:
    bool Logged(std::string_view line) const { return log.Has(std::string(line)); }
    // Sends the bytes as one file named `name` with the link's Ymodem sender.
    bool SendBytes(const std::vector<std::uint8_t>& data, std::string_view name) {
        return SendBytesByYmodem(link, data, name);
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    // Runs between polls of every wait, as the window's event loop would.
    std::function<void()> pump;
    CapturedLog log;
    TZelInterface link{"ttyS0", &cancel};
    sim::FakeTransport& wire = Attach();

private:
    sim::FakeTransport& Attach() {
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        sim::FakeTransport& attached = *transport;
        link.SetClock(clock);
        link.SetLog(log.Log());
        link.SetPump([this] {
            if (pump) pump();
        });
        link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        return attached;
    }
};

}  // namespace zel::test
