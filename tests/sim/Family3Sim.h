#pragma once
// A ZEL-6912 device as the program sees it on the wire: a command immediately followed by its
// argument and CR in; the answer's lines, separated by CR LF, then CR LF and '>' out. "#CF"
// reports the ten configuration values as tagged lines ("BD 9600", "IV 10", ...); "#ID",
// "#SL", "#BD", "#IV", "#PT", "#RT", "#SA", "#EA", "#SB", "#EB" set one value each and answer
// it as one tagged line; "##S" saves the values. "#BD" answers "Baud rate set to <rate> bps"
// without a prompt, since the device talks at the new rate from then on (a later line that
// arrives at another known line speed is an error); each rate it was given is recorded. A bare
// CR is answered with a bare prompt. No echo by default.
//
// Strict: an unknown command or a value that is not a whole 32-bit number (for "#BD": a rate
// the device does not have) is recorded as an error and answered "Error".

#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/RecordStore.h"
#include "tests/sim/TextLineSim.h"

namespace zel::sim {

class Family3Sim final : public TextLineSim {
public:
    // The tags of the ten values, in the order of the "#CF" lines.
    static constexpr std::string_view kTags[10] = {"BD", "IV", "ID", "SL", "PT",
                                                   "RT", "SA", "EA", "SB", "EB"};

    Family3Sim();

    // The values by tag, each one field ("BD" -> "9600").
    RecordStore& Store() { return store_; }
    const RecordStore& Store() const { return store_; }
    std::string Value(std::string_view tag) const;
    // The values as of the last "##S" (what survives a restart).
    const RecordStore& Saved() const { return saved_; }
    int Saves() const { return saves_; }
    // Every rate "#BD" set, in order.
    const std::vector<int>& BaudRates() const { return baudRates_; }

    // State file: the saved values, one a line.
    std::string StateText() const override;
    // Takes a state file over both the values and the saved values; empty on success, else
    // why (nothing changed).
    std::string LoadState(std::string_view text) override;

private:
    void HandleLine(const std::string& line) override;
    std::string ConfigLines() const;

    RecordStore store_;
    RecordStore saved_;
    int saves_ = 0;
    std::vector<int> baudRates_;
};

}  // namespace zel::sim
