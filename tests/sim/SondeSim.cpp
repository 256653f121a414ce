/*
 * Splits the program's bytes into commands and answers each one 1 ms later: a lone ESC or "6" is a
 * command by itself, and any other bytes collect until CR.
 */
#include "tests/sim/SondeSim.h"

namespace zel::sim {

void SondeSim::OnBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        // ESC and the menu keys come alone; text commands end with CR.
        if (pending_.empty() && (byte == 0x1B || (byte >= '0' && byte <= '9'))) {
            if (byte == 0x1B || byte == '6') {
                Command(std::string(1, static_cast<char>(byte)));
                continue;
            }
        }
        pending_.push_back(static_cast<char>(byte));
        if (byte == '\r') {
            Command(pending_);
            pending_.clear();
        }
    }
}

void SondeSim::Command(const std::string& command) {
    commands_.push_back(command);
    // A silent sonde still records every command.
    if (silent_) return;
    if (command == "6") {
        Send(menuList_, Millis(1));
    } else if (command == "Para\r") {
        Send("Para\r\n" + numbers_ + "\r\n# ", Millis(1));
    } else {
        Send(std::string("\r\n# "), Millis(1));
    }
}

}  // namespace zel::sim
