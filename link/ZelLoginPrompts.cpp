// The text log-in that family 1 and 4 devices put in front of their protocol on TCP and modem
// links: wait for "User:", "Password:" and "Welcome", and send the answers. Neither the name
// nor the password, nor the device's echo of them, ever reaches the log.

#include <algorithm>
#include <string_view>

#include "link/ZelInterface.h"

using zel::Millis;

namespace {

// Longest prompt text gathered; one byte of RxBuffer stays for the closing NUL.
constexpr int kPromptBufferLimit = TZelInterface::kRxBufferSize - 1;

// One answer to a prompt: the text, then CR, with pending input kept (it may hold the next
// prompt).
void SendAnswer(TZelInterface& link, std::string_view text) {
    static constexpr std::uint8_t kCr = 13;
    link.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), true);
    link.Write(std::span(&kCr, 1), true);
}

}  // namespace

int TZelInterface::WaitForPrompt(PromptWait wait) {
    struct Rule {
        Millis idle;
        int firstResult;  // "User:"
        std::string_view second;
        int secondResult;
        int failResult;  // time-out, full buffer, cancel, lost link
    };
    static constexpr std::string_view kUser = "User:";
    const Rule rule = wait == PromptWait::User       ? Rule{Millis(50000), 1, "Welcome", 0, 0}
                      : wait == PromptWait::Password ? Rule{Millis(10000), 0, "Password:", 1, -1}
                                                     : Rule{Millis(30000), 0, "Welcome", 1, -1};
    auto logMatch = [this](std::string_view text) {
        if (text == kUser)
            Log("User prompt received");
        else if (text == "Password:")
            Log("Password prompt received");
        else
            Log("Welcome message received");
    };

    RxCount = 0;
    RxBuffer[0] = 0;
    zel::SteadyTime lastByte = GetClock().Now();
    bool timedOut = false;
    for (;;) {
        std::uint8_t byte = 0;
        const WaitResult result = ReadByte(byte, lastByte + rule.idle);
        if (result == WaitResult::Cancelled) return rule.failResult;
        if (result == WaitResult::LinkLost) {
            Log("Connection lost");
            return rule.failResult;
        }
        if (result == WaitResult::TimedOut) {
            timedOut = true;
            break;
        }
        lastByte = std::max(lastByte, LastArrival());
        if (RxCount >= kPromptBufferLimit) break;
        RxBuffer[static_cast<std::size_t>(RxCount++)] = byte;
        RxBuffer[static_cast<std::size_t>(RxCount)] = 0;
        const std::string_view gathered(reinterpret_cast<const char*>(RxBuffer.data()),
                                        static_cast<std::size_t>(RxCount));
        if (gathered.find(kUser) != std::string_view::npos) {
            logMatch(kUser);
            return rule.firstResult;
        }
        if (gathered.find(rule.second) != std::string_view::npos) {
            logMatch(rule.second);
            return rule.secondResult;
        }
    }
    if (timedOut) Log("Comport receive timeout");
    if (wait == PromptWait::User) {
        // Nothing has been typed yet, so what the device said can be shown as it came.
        Log("Assuming Bootloader or Com Direct active", RxBuffer.data(), RxCount, false);
    } else if (wait == PromptWait::Password) {
        // The gathered bytes may hold the echo of the user name: not logged.
        Log("Assuming Bootloader or Com Direct active");
    } else {
        Log("Login failed");
    }
    return rule.failResult;
}

bool TZelInterface::WaitForUserPrompt() { return WaitForPrompt(PromptWait::User) == 1; }

int TZelInterface::WaitForPasswordPrompt() { return WaitForPrompt(PromptWait::Password); }

int TZelInterface::WaitForLoginResult() { return WaitForPrompt(PromptWait::Result); }

void TZelInterface::SendUserName(std::string_view userName) {
    SendAnswer(*this, userName);
    Log("User name send");
}

void TZelInterface::SendPassword(std::string_view password) {
    SendAnswer(*this, password);
    Log("Password send");
}
