#pragma once
// What the configuration document's device side needs from its surroundings: how to prepare
// a new link (communication log, event pump, clock; tests also hand in their transports) and
// whom to ask (log-in, yes/no questions). The app sets them once; tests set their own.

#include <functional>

#include "platform/UserPrompts.h"

class TZelInterface;

namespace zel {

struct DeviceSideHooks {
    // Runs on every link Connect creates, before it opens.
    std::function<void(TZelInterface&)> PrepareLink;
    // Null: every log-in is cancelled and every question answered no.
    UserPrompts* Prompts = nullptr;
};

void SetDeviceSideHooks(DeviceSideHooks hooks);
const DeviceSideHooks& GetDeviceSideHooks();

// The prompts of the hooks, or one that cancels and answers no.
UserPrompts& DevicePrompts();

}  // namespace zel
