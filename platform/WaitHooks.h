#pragma once
// What a long wait calls between polls: the app pumps its event loop, and a set cancel flag
// ends the wait with the operation's own failure text.

#include <atomic>
#include <functional>

namespace zel {

struct WaitHooks {
    std::function<void()> pump;
    const std::atomic<bool>* cancel = nullptr;

    void Pump() const {
        if (pump) pump();
    }
    bool Cancelled() const { return cancel != nullptr && cancel->load(); }
};

}  // namespace zel
