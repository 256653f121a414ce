#pragma once
// The text log-in a device reached by TCP or modem plays before its own protocol: "User:",
// the name and CR, "Password:", the password and CR, then "Welcome" (or "User:" again). Once
// passed, every byte goes to the device behind the gate. It echoes what is typed, as such
// devices do, so a test can prove that no echo reaches the log.

#include <cstddef>
#include <string>
#include <vector>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class LoginGate final : public SimPeer {
public:
    enum class Mode {
        Prompt,         // asks for name and password
        WelcomeAtOnce,  // already logged in: "Welcome" at once
        Silent,         // says nothing (boot loader, pass-through)
        Flood,          // talks without ever prompting
    };
    struct Config {
        std::string user = "tech";
        std::string password = "s3cret-pw";
        Mode mode = Mode::Prompt;
        bool echo = true;
        int refuseFirst = 0;  // correct log-ins answered "User:" again
        Millis promptDelay{5};
        std::size_t floodBytes = 600;
    };

    LoginGate(SimPeer& inner, Config config) : inner_(inner), config_(std::move(config)) {}

    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;
    std::vector<std::string> Errors() const override;

    bool Open() const { return open_; }
    int Attempts() const { return attempts_; }
    const std::vector<std::string>& UserNames() const { return userNames_; }

private:
    enum class Step { User, Password };
    void Opened();

    SimPeer& inner_;
    Config config_;
    Step step_ = Step::User;
    std::string line_;
    std::string user_;
    bool open_ = false;
    int attempts_ = 0;
    std::vector<std::string> userNames_;
};

}  // namespace zel::sim
