#include "tests/sim/LoginGate.h"

namespace zel::sim {

// Plays the log-in dialogue in front of an inner simulated device, then passes bytes through.
// OnConnect either prompts or opens at once by mode; OnBytes collects typed lines until a right
// name and password, and Opened then starts the inner device, after which every byte goes straight
// to it.
void LoginGate::OnConnect() {
    // The inner device's sends, drops and clock all go through this gate's own link.
    inner_.Attach([this](std::span<const std::uint8_t> bytes, Millis delay) { Send(bytes, delay); },
                  [this] { Drop(); }, [this] { return Now(); });
    switch (config_.mode) {
        case Mode::Prompt:
            Send("\r\nUser:", config_.promptDelay);
            return;
        case Mode::WelcomeAtOnce:
            Send("\r\nWelcome\r\n", config_.promptDelay);
            Opened();
            return;
        case Mode::Silent:
            Opened();
            return;
        case Mode::Flood:
            Send(std::string(config_.floodBytes, 'x'), config_.promptDelay);
            Opened();
            return;
    }
}

void LoginGate::Opened() {
    open_ = true;
    inner_.OnConnect();
}

void LoginGate::OnBytes(std::span<const std::uint8_t> bytes) {
    if (open_) {
        inner_.OnBytes(bytes);
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        // LF is ignored so both CR and CR LF end a line; control and non-ASCII bytes are reported
        // and dropped.
        if (b == '\n') continue;
        if (b != '\r') {
            if (b < 0x20 || b >= 0x7F) {
                Error("control byte before the log-in was done");
                continue;
            }
            line_.push_back(static_cast<char>(b));
            if (config_.echo) Send(bytes.subspan(i, 1), Millis(0));
            continue;
        }
        if (step_ == Step::User) {
            user_ = line_;
            userNames_.push_back(line_);
            line_.clear();
            step_ = Step::Password;
            Send("\r\nPassword:", config_.promptDelay);
            continue;
        }
        ++attempts_;
        const bool right = user_ == config_.user && line_ == config_.password;
        line_.clear();
        step_ = Step::User;
        // A right log-in is still refused while refuseFirst is above zero, each such log-in using
        // up one refusal.
        if (right && config_.refuseFirst > 0) {
            --config_.refuseFirst;
        } else if (right) {
            Send("\r\nWelcome\r\n", config_.promptDelay);
            Opened();
            // Anything after the CR belongs to the device.
            if (i + 1 < bytes.size()) inner_.OnBytes(bytes.subspan(i + 1));
            return;
        }
        Send("\r\nUser:", config_.promptDelay);
    }
}

std::vector<std::string> LoginGate::Errors() const {
    // The inner device's errors are included, each with a "device: " prefix.
    std::vector<std::string> all = SimPeer::Errors();
    for (auto& e : inner_.Errors()) all.push_back("device: " + e);
    return all;
}

}  // namespace zel::sim
