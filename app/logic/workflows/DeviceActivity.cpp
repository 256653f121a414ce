#include "app/logic/workflows/DeviceActivity.h"

#include <utility>

namespace zel {

void DeviceActivity::WhenIdle(std::function<void()> step) {
    if (Busy()) {
        pending_.push_back(std::move(step));
    } else {
        step();
    }
}

void DeviceActivity::Leave() noexcept {
    if (--depth_ > 0) return;
    // A step may start another device call and queue more; those run when it returns.
    std::vector<std::function<void()>> steps = std::move(pending_);
    pending_.clear();
    for (auto& step : steps) step();
}

}  // namespace zel
