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
};

// The text after the first "=" (all of it when there is none).
std::string TextAfterFirstEquals(std::string_view text);

// "name=value" as a row; a text without "=" is all key.
KeyValueRow RowFromText(std::string_view text);

// Parameters holding a password: their value is never shown.
bool IsSecretParameter(std::string_view id);

// The value cell of a parameter's row from its display text: a secret's value replaced by a
// fixed mask (a failure note after it stays).
std::string ParameterValueCell(const TZelParameter& parameter, std::string_view displayText);

}  // namespace zel
