#pragma once
// Rows of the dialogs' two-column lists (name and value). A check's display text is
// "name=value"; the row splits it at the first "=".

#include <string>
#include <string_view>

class TZelParameter;

namespace zel {

struct KeyValueRow {
    std::string Key;
    std::string Value;
    bool Heading = false;  // a group's title row, shown in bold
};

// The text after the first "=" (all of it when there is none).
std::string TextAfterFirstEquals(std::string_view text);

// "name=value" as a row; a text without "=" is all key.
KeyValueRow RowFromText(std::string_view text);

// Parameters holding a password: their value is never shown.
bool IsSecretParameter(std::string_view id);

// A parameter's check text ("name=value", perhaps a failure note after it) with a secret's
// value replaced by a fixed mask; the note stays.
std::string MaskedCheckText(const TZelParameter& parameter, std::string_view checkText);

// The value cell of a parameter's row from its check text, a secret masked.
std::string ParameterValueCell(const TZelParameter& parameter, std::string_view checkText);

}  // namespace zel
