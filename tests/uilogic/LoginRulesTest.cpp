/*
 * Table checks of two kinds of login rules. LoginTextProblemKey returns a message key, empty when
 * the text is acceptable: control characters fail in every field, a double quote fails in device
 * and new passwords, and a comma fails only in new passwords. Login717Ok and Login717Change turn
 * the dialog's texts into an outcome of Accept, Focus or Refuse. Each outcome carries the field to
 * return to, a reason key and the passwords to hand on.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/logic/LoginRules.h"

namespace {

using zel::LoginField;
using Action = zel::Login717Outcome::Action;

TEST(LoginTextProblemKey, ControlCharactersEverywhereQuoteAndCommaInDevicePasswords) {
    struct Case {
        LoginField field;
        std::string text;
        const char* key;
    };
    // The control cases include CR, tab, NUL (built with length 3 so the \0 stays in the string)
    // and DEL 0x7f, while non-ASCII letters pass. "a\nb\"" reports the control character, not the
    // quote.
    const Case cases[] = {
        {LoginField::UserName, "", ""},
        {LoginField::UserName, "tech \"night\", shift", ""},
        {LoginField::UserName, "tech\r", "LOGIN_CONTROL_CHARACTER"},
        {LoginField::Password, "pa\tss", "LOGIN_CONTROL_CHARACTER"},
        {LoginField::Password, std::string("a\0b", 3), "LOGIN_CONTROL_CHARACTER"},
        {LoginField::Password, "del\x7f", "LOGIN_CONTROL_CHARACTER"},
        {LoginField::Password, "s3c\"ret,", ""},
        {LoginField::Password, "Grüße", ""},
        {LoginField::DevicePassword, "s3c\"ret", "PASSWORD_QUOTE"},
        {LoginField::DevicePassword, "a,b", ""},
        {LoginField::DevicePassword, "a\nb\"", "LOGIN_CONTROL_CHARACTER"},
        {LoginField::NewPassword, "a,b", "NEW_PASSWORD_COMMA"},
        {LoginField::NewPassword, "a\"b", "PASSWORD_QUOTE"},
        {LoginField::NewPassword, "plain-9", ""},
    };
    for (const Case& c : cases) {
        // The field is cast to int so the trace can print it.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.field) << " " << c.text);
        EXPECT_EQ(zel::LoginTextProblemKey(c.field, c.text), c.key);
    }
}

TEST(Login717, OkAndChange) {
    struct Case {
        const char* name;
        bool change;
        const char* password;
        const char* newPassword;
        const char* confirmation;
        Action act;
        LoginField field;  // when the dialog stays open
        const char* reasonKey;
        const char* handedPassword;
        const char* handedNew;
    };
    // OK hands on the old password twice and ignores the new one. Change needs a non-empty new
    // password and a confirmation that matches it exactly, case included ("new" against "New");
    // otherwise focus goes to that field with no reason key. Every outcome that is not accepted
    // hands on empty passwords.
    const Case cases[] = {
        {"OK ignores a new password",
         false,
         "old",
         "new",
         "new",
         Action::Accept,
         {},
         "",
         "old",
         "old"},
        {"OK with an empty password", false, "", "", "", Action::Accept, {}, "", "", ""},
        {"change", true, "old", "new", "new", Action::Accept, {}, "", "old", "new"},
        {"change without a new password", true, "old", "", "", Action::Focus,
         LoginField::NewPassword, "", "", ""},
        {"change, confirmation differs", true, "old", "new", "New", Action::Focus,
         LoginField::ConfirmPassword, "", "", ""},
        {"OK with a quote", false, "o\"ld", "", "", Action::Refuse, LoginField::DevicePassword,
         "PASSWORD_QUOTE", "", ""},
        {"change with a CR in the password", true, "old\r", "new", "new", Action::Refuse,
         LoginField::DevicePassword, "LOGIN_CONTROL_CHARACTER", "", ""},
        {"new password with a comma", true, "old", "n,w", "n,w", Action::Refuse,
         LoginField::NewPassword, "NEW_PASSWORD_COMMA", "", ""},
        {"new password with a quote", true, "old", "n\"w", "n\"w", Action::Refuse,
         LoginField::NewPassword, "PASSWORD_QUOTE", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zel::Login717Outcome outcome =
            c.change ? zel::Login717Change(c.password, c.newPassword, c.confirmation)
                     : zel::Login717Ok(c.password);
        EXPECT_EQ(outcome.Act, c.act);
        EXPECT_EQ(outcome.ReasonKey, c.reasonKey);
        EXPECT_EQ(outcome.Password, c.handedPassword);
        EXPECT_EQ(outcome.NewPassword, c.handedNew);
        // Field is compared only when the dialog stays open; accepted cases leave it as {} in the
        // table.
        if (c.act != Action::Accept) {
            EXPECT_EQ(outcome.Field, c.field);
        }
    }
}

}  // namespace
