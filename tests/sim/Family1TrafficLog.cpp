#include "tests/sim/Family1TrafficLog.h"

#include <string>

namespace zel::sim {

namespace {
// ACK, NAK, DONE and the like go out as SOH, code, EOT; anything longer may be configuration.
constexpr std::size_t kLoggedAnswerBytes = 3;
}  // namespace

void Family1TrafficLog::OnConnect() {
    log_.Write("Session open");
    framesLogged_ = device_.Received().size();
    commandsLogged_ = device_.BootLoader().Commands().size();
    device_.Attach(
        [this](std::span<const std::uint8_t> bytes, Millis delay) {
            LogNewFrames();  // the frame being answered first
            // In pass-through the device echoes what the internal port's user types.
            if (bytes.size() <= kLoggedAnswerBytes && !device_.InPassThrough())
                log_.Write("Answer sent", bytes, true);
            else
                log_.Write("Answer sent, " + std::to_string(bytes.size()) + " bytes");
            Send(bytes, delay);
        },
        [this] {
            log_.Write("Link dropped by the device");
            Drop();
        },
        [this] { return Now(); });
    device_.OnConnect();
}

void Family1TrafficLog::OnBytes(std::span<const std::uint8_t> bytes) {
    device_.OnBytes(bytes);
    LogNewFrames();
}

void Family1TrafficLog::LogNewFrames() {
    const auto& frames = device_.Received();
    for (; framesLogged_ < frames.size(); ++framesLogged_)
        log_.Write("Frame received, code " + std::to_string(frames[framesLogged_]));
    const std::string& commands = device_.BootLoader().Commands();
    for (; commandsLogged_ < commands.size(); ++commandsLogged_) {
        const char command = commands[commandsLogged_];
        log_.Write("Boot loader command " +
                   (command == '\x1b' ? std::string("ESC") : std::string(1, command)));
    }
    const auto errors = device_.Errors();
    for (; errorsLogged_ < errors.size(); ++errorsLogged_)
        log_.Write("Protocol error: " + errors[errorsLogged_]);
}

}  // namespace zel::sim
