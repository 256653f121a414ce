#pragma once
// What the log-in dialogs accept. Their texts go into device command lines: a control
// character (a CR would end the line and send the rest as a second command) is refused
// everywhere; in the family 2 passwords a '"' would end the quoted argument, and the new
// password is also split at ',' in the device's answer, so neither may hold them.

#include <string>
#include <string_view>

namespace zel {

enum class LoginField { UserName, Password, DevicePassword, NewPassword, ConfirmPassword };

// The message key that says why `text` is refused in `field`; empty when it is accepted.
std::string_view LoginTextProblemKey(LoginField field, std::string_view text);

// What one button of the family 2 password dialog does with the three texts.
struct Login717Outcome {
    enum class Action {
        Accept,  // close with OK; Password and NewPassword are the caller's texts
        Focus,   // stay open with the focus in Field, nothing said
        Refuse,  // stay open, Field focused, the text of ReasonKey shown
    };
    Action Act = Action::Accept;
    LoginField Field = LoginField::DevicePassword;
    std::string_view ReasonKey;
    std::string Password;
    std::string NewPassword;
};

// OK: the password, also as the new password (no change wanted); the new-password fields are
// not looked at.
Login717Outcome Login717Ok(std::string_view password);
// Change: the password, and the new password once it is given and confirmed exactly.
Login717Outcome Login717Change(std::string_view password, std::string_view newPassword,
                               std::string_view confirmation);

}  // namespace zel
