#pragma once
// The only way the core asks the user something. The app answers with its dialogs; tests
// script the answers and fail on a question they did not expect.

#include <string>
#include <string_view>

namespace zel {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Log-in name and password for a device that asks for them; false when the user cancels.
    virtual bool AskLogin(std::string& userName, std::string& password) = 0;
    // The same after the device refused the last answer (it asked for the user name again),
    // so that the user learns the name or password was wrong rather than the line dropped.
    virtual bool AskLoginAgain(std::string& userName, std::string& password) {
        return AskLogin(userName, password);
    }

    // A question with yes and no; true for yes.
    virtual bool AskYesNo(std::string_view question) = 0;

    // The password of a ZEL-717 / ZEL-8140 device before its configuration is written, and
    // the new password (equal to the password when no change is wanted); false when the user
    // cancels.
    virtual bool AskDevicePassword(std::string& /*password*/, std::string& /*newPassword*/) {
        return false;
    }
};

}  // namespace zel
