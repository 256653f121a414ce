#include "link/LoginDialogue.h"

#include <algorithm>

#include "link/ZelInterface.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

}  // namespace

bool NeedsLoginDialogue(int deviceFamily, int linkKind) {
    return (deviceFamily == 1 || deviceFamily == 4) &&
           (linkKind == TZelInterface::kLinkModem || linkKind == TZelInterface::kLinkTcp);
}

std::string RunLoginDialogue(TZelInterface& link, UserPrompts& prompts) {
    if (!link.WaitForUserPrompt()) {
        // No prompt: the device needs no log-in. A cancel or a lost link, though, is never a
        // success.
        return link.PumpMessages() || link.LinkLost() ? Text("LOGIN_FAILED") : std::string();
    }
    for (;;) {
        std::string user;
        std::string password;
        if (!prompts.AskLogin(user, password)) return Text("LOGIN_FAILED");
        link.SendUserName(user);
        Wipe(user);
        const int asked = link.WaitForPasswordPrompt();
        if (asked < 0) {
            Wipe(password);
            return Text("LOGIN_FAILED");
        }
        if (asked == 0) {
            Wipe(password);
            continue;  // "User:" again
        }
        link.SendPassword(password);
        Wipe(password);
        const int result = link.WaitForLoginResult();
        if (result == 1) return {};
        if (result < 0) return Text("LOGIN_FAILED");
    }
}

}  // namespace zel
