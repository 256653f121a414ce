#pragma once
// The texts of one transfer-progress step: how much has moved of how much, and the time left
// at the rate seen so far.

#include <chrono>
#include <optional>
#include <string>

namespace zel {

struct ProgressTexts {
    // False while nothing has moved yet: the labels stay as they are and the clock of the
    // estimate restarts.
    bool Moving = false;
    // The new status text; none for operations whose status the progress does not change.
    std::optional<std::string> Status;
    // The remaining time, "TIME_REMAINING" and " h:mm:ss"; empty while the estimate has no
    // data yet (less than a second measured, or the size not known).
    std::string Remaining;
    // The running transfer can no longer be cancelled (a firmware upgrade once data moves).
    bool DisableCancel = false;
};

// `done` and `total` are the link's counters (-1 without a link); `elapsed` is the time since
// the last step that saw nothing moved; `mode` the pending operation (1 download: "SAVING",
// 6 firmware upgrade: "UPGRADING", others keep their status).
ProgressTexts ProgressText(double done, double total, std::chrono::seconds elapsed, int mode);

// The share of the transfer done, 0 to 100; nullopt while the size is not known.
std::optional<int> ProgressPercent(double done, double total);

}  // namespace zel
