#pragma once
// What the configuration document's device side needs from its surroundings: how to prepare
// a new link (communication log, event pump, clock; tests also hand in their transports) and
// whom to ask (log-in, yes/no questions). The app sets them once; tests set their own.

#include <functional>

#include "platform/UserPrompts.h"

class TZelInterface;

namespace zel {

class CommunicationLog;

struct DeviceSideHooks {
    // Runs on every link Connect creates, before it opens.
    std::function<void(TZelInterface&)> PrepareLink;
    // The communication log of every link Connect creates, from its first line on (the
    // family's banner); null: ProgramLog().
    CommunicationLog* Log = nullptr;
    // Null: every log-in is cancelled and every question answered no.
    UserPrompts* Prompts = nullptr;
};

void SetDeviceSideHooks(DeviceSideHooks hooks);
const DeviceSideHooks& GetDeviceSideHooks();

// The prompts of the hooks, or one that cancels and answers no.
UserPrompts& DevicePrompts();

// The program's communication log, at DataPaths::LogFile() as that stands at the call (tests
// point the folders elsewhere).
CommunicationLog& ProgramLog();

// The log of the hooks, or the program's.
CommunicationLog& DeviceLog();

}  // namespace zel
