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
    // "User:" again after an answer is the device's refusal; the next question says so.
    for (bool refused = false;; refused = true) {
        std::string user;
        std::string password;
        const bool answered =
            refused ? prompts.AskLoginAgain(user, password) : prompts.AskLogin(user, password);
        if (!answered) return Text("LOGIN_FAILED");
        link.SendUserName(user);
        WipeSecret(user);
        const int asked = link.WaitForPasswordPrompt();
        if (asked < 0) {
            WipeSecret(password);
            return Text("LOGIN_FAILED");
        }
        if (asked == 0) {
            WipeSecret(password);
            continue;
        }
        link.SendPassword(password);
        WipeSecret(password);
        const int result = link.WaitForLoginResult();
        if (result == 1) return {};
        if (result < 0) return Text("LOGIN_FAILED");
    }
}

}  // namespace zel
