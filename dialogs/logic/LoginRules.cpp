/*
 * Checks the texts typed into the log-in dialogs and decides what each button of the family 2
 * password dialog does. LoginTextProblemKey finds the first reason a text is refused. Login717Ok
 * and Login717Change apply it to their fields in a fixed order, then return either an action with
 * the field to focus and a message key, or the passwords to use.
 */
#include "dialogs/logic/LoginRules.h"

#include <algorithm>

namespace zel {

namespace {

constexpr std::string_view kControlCharacterKey = "LOGIN_CONTROL_CHARACTER";
constexpr std::string_view kQuoteKey = "PASSWORD_QUOTE";
constexpr std::string_view kCommaKey = "NEW_PASSWORD_COMMA";

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are not counted as control characters.
    return byte < 0x20 || byte == 0x7F;
}

Login717Outcome Stay(Login717Outcome::Action act, LoginField field,
                     std::string_view reasonKey = {}) {
    Login717Outcome outcome;
    outcome.Act = act;
    outcome.Field = field;
    outcome.ReasonKey = reasonKey;
    return outcome;
}

}  // namespace

std::string_view LoginTextProblemKey(LoginField field, std::string_view text) {
    // The control-character check comes first, so it is the reason reported even when a quote or
    // comma is also present. UserName and Password get only this check.
    if (std::any_of(text.begin(), text.end(), IsControl)) return kControlCharacterKey;
    const bool devicePassword = field == LoginField::DevicePassword ||
                                field == LoginField::NewPassword ||
                                field == LoginField::ConfirmPassword;
    if (devicePassword && text.find('"') != std::string_view::npos) return kQuoteKey;
    if (field == LoginField::NewPassword && text.find(',') != std::string_view::npos)
        return kCommaKey;
    return {};
}

Login717Outcome Login717Ok(std::string_view password) {
    if (const std::string_view key = LoginTextProblemKey(LoginField::DevicePassword, password);
        !key.empty()) {
        return Stay(Login717Outcome::Action::Refuse, LoginField::DevicePassword, key);
    }
    Login717Outcome outcome;
    outcome.Password = std::string(password);
    outcome.NewPassword = std::string(password);
    return outcome;
}

Login717Outcome Login717Change(std::string_view password, std::string_view newPassword,
                               std::string_view confirmation) {
    using Action = Login717Outcome::Action;
    if (const std::string_view key = LoginTextProblemKey(LoginField::DevicePassword, password);
        !key.empty()) {
        return Stay(Action::Refuse, LoginField::DevicePassword, key);
    }
    // An empty new password or a mismatch only moves the focus, with no message. The confirmation
    // needs no check of its own once it equals the new password.
    if (newPassword.empty()) return Stay(Action::Focus, LoginField::NewPassword);
    if (newPassword != confirmation) return Stay(Action::Focus, LoginField::ConfirmPassword);
    // The new password's content is checked only after it matches its confirmation.
    if (const std::string_view key = LoginTextProblemKey(LoginField::NewPassword, newPassword);
        !key.empty()) {
        return Stay(Action::Refuse, LoginField::NewPassword, key);
    }
    Login717Outcome outcome;
    outcome.Password = std::string(password);
    outcome.NewPassword = std::string(newPassword);
    return outcome;
}

}  // namespace zel
