#pragma once
// A multi-parameter sonde on a device's internal port, in either of its two dialects: the menu
// dialect answers the report-setup key "6" with its parameter list (entries "<key>-(*)<name>
// <unit> " for the parameters it delivers), the command dialect answers "Para" with the numbers
// of its parameters. Everything else the program sends is acknowledged with a prompt. It
// records the commands it got, one per CR or single-byte key.

#include <string>
#include <vector>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class SondeSim final : public SimPeer {
public:
    SondeSim() = default;

    void OnConnect() override { pending_.clear(); }
    void OnBytes(std::span<const std::uint8_t> bytes) override;

    // Knobs.
    void SetMenuList(std::string text) { menuList_ = std::move(text); }
    void SetParameterNumbers(std::string text) { numbers_ = std::move(text); }
    // A sonde that says nothing at all.
    void SetSilent(bool silent) { silent_ = silent; }

    // What happened.
    const std::vector<std::string>& Commands() const { return commands_; }

private:
    void Command(const std::string& command);

    std::string menuList_ = "Report setup\r\n1-(*)Temp C \r\n2-( )Depth m \r\n3-(*)Cond mS/cm \r\n";
    std::string numbers_ = "1 3";
    bool silent_ = false;
    std::string pending_;
    std::vector<std::string> commands_;
};

}  // namespace zel::sim
