#include "link/LoginDialogue.h"

#include "link/ZelInterface.h"
#include "model/FamilyTraits.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

bool NeedsLoginDialogue(int deviceFamily, int linkKind) {
    const FamilyTraits* family = FamilyTraitsOf(deviceFamily);
    return family != nullptr && family->LogInOnRemoteLinks &&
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
        WipeSecret(user);
        const int asked = link.WaitForPasswordPrompt();
        if (asked < 0) {
            WipeSecret(password);
            return Text("LOGIN_FAILED");
        }
        if (asked == 0) {
            WipeSecret(password);
            continue;  // "User:" again
        }
        link.SendPassword(password);
        WipeSecret(password);
        const int result = link.WaitForLoginResult();
        if (result == 1) return {};
        if (result < 0) return Text("LOGIN_FAILED");
    }
}

}  // namespace zel
