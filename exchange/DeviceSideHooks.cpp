/*
 * Keeps the one DeviceSideHooks instance in a function-local static and answers for its log and
 * prompts, falling back to ProgramLog and to a NoPrompts that declines every log-in and question
 * when the hooks leave them null.
 */
#include "exchange/DeviceSideHooks.h"

#include <string>
#include <string_view>

#include "link/CommunicationLog.h"
#include "platform/DataPaths.h"

namespace zel {

namespace {

DeviceSideHooks& Hooks() {
    static DeviceSideHooks hooks;
    return hooks;
}

class NoPrompts final : public UserPrompts {
public:
    bool AskLogin(std::string&, std::string&) override { return false; }
    bool AskYesNo(std::string_view) override { return false; }
};

}  // namespace

void SetDeviceSideHooks(DeviceSideHooks hooks) { Hooks() = std::move(hooks); }

const DeviceSideHooks& GetDeviceSideHooks() { return Hooks(); }

UserPrompts& DevicePrompts() {
    static NoPrompts none;
    return Hooks().Prompts != nullptr ? *Hooks().Prompts : none;
}

CommunicationLog& ProgramLog() {
    static CommunicationLog log;
    // The path is set again on every call, so a change to DataPaths::LogFile() between calls
    // reaches the same log object.
    log.SetPath(DataPaths::LogFile());
    return log;
}

CommunicationLog& DeviceLog() { return Hooks().Log != nullptr ? *Hooks().Log : ProgramLog(); }

}  // namespace zel
