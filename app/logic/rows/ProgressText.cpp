#include "app/logic/rows/ProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/MessageText.h"

namespace zel {

namespace {

constexpr int kDownloadMode = 1;
constexpr int kFirmwareMode = 6;
// Estimates beyond this many seconds (over eleven years) are shown as this.
constexpr double kLongestEstimate = 359999999.0;

// Whole kilobytes, truncated toward zero as the integer part of the quotient.
long long Kilobytes(double bytes) {
    const double kb = std::trunc(bytes * 0.0009765625);
    return static_cast<long long>(std::clamp(kb, -1e15, 1e15));
}

std::string ClockText(long long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, " %lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60,
                  seconds % 60);
    return text;
}

}  // namespace

ProgressTexts ProgressText(double done, double total, std::chrono::seconds elapsed, int mode) {
    ProgressTexts texts;
    if (!(done > 0)) return texts;
    texts.Moving = true;
    // A size not known, or smaller than what has moved (a Ymodem file's last block is padded
    // past the size its header announced), is corrected to what has moved: the amount never
    // passes 100 %.
    const double shownTotal = std::max(total, done);
    const std::string amount = " (" + std::to_string(Kilobytes(done)) + " KB " + Text("FROM") +
                               " " + std::to_string(Kilobytes(shownTotal)) + " KB)";
    const double seconds = static_cast<double>(elapsed.count());
    if (!(total > 0)) {
        // No size, no estimate.
    } else if (done >= shownTotal) {
        texts.Remaining = Text("TIME_REMAINING") + ClockText(0);
    } else if (seconds >= 1) {
        // Only a rate measured over at least a second says anything; until then no estimate.
        const double left = std::trunc(shownTotal / done * seconds - seconds);
        const long long remaining = std::isfinite(left) && left > 0
                                        ? static_cast<long long>(std::min(left, kLongestEstimate))
                                        : 0;
        texts.Remaining = Text("TIME_REMAINING") + ClockText(remaining);
    }
    if (mode == kDownloadMode) {
        texts.Status = Text("SAVING") + amount;
    } else if (mode == kFirmwareMode) {
        texts.Status = Text("UPGRADING") + amount;
        texts.DisableCancel = true;
    }
    return texts;
}

std::optional<int> ProgressPercent(double done, double total) {
    if (!(total > 0)) return std::nullopt;
    const double share = std::clamp(done, 0.0, total) / total * 100.0;
    return static_cast<int>(share);
}

}  // namespace zel
