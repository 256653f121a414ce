/*
 * Splits check texts of the form "name=value" into the two cells of a row, and hides the value of
 * password parameters before they are shown.
 */
#include "dialogs/logic/KeyValueRows.h"

#include "model/ZelParameter.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Stands for a secret of any length.
constexpr std::string_view kSecretMask = "********";

}  // namespace

std::string TextAfterFirstEquals(std::string_view text) {
    const std::size_t equals = text.find('=');
    // Only the first "=" splits: "a=b=c" gives "b=c".
    return std::string(equals == std::string_view::npos ? text : text.substr(equals + 1));
}

KeyValueRow RowFromText(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// The id is trimmed first, so " PSWRD " is also a secret.
bool IsSecretParameter(std::string_view id) { return SameId(Trim(id), "PSWRD"); }

std::string MaskedCheckText(const TZelParameter& parameter, std::string_view checkText) {
    const std::size_t equals = checkText.find('=');
    // Non-secret parameters, an empty password and texts without "=" pass unchanged.
    if (!IsSecretParameter(parameter.Id) || parameter.Value.empty() ||
        equals == std::string_view::npos)
        return std::string(checkText);
    // The text shows the value itself, then any failure note.
    const std::string_view value = checkText.substr(equals + 1);
    std::string masked(checkText.substr(0, equals + 1));
    masked += kSecretMask;
    // Value "abc" with text "PSWRD=abc too short" gives "PSWRD=******** too short". If the text
    // after "=" does not start with the value, the mask replaces all of it.
    if (value.starts_with(parameter.Value)) masked += value.substr(parameter.Value.size());
    return masked;
}

std::string ParameterValueCell(const TZelParameter& parameter, std::string_view checkText) {
    return TextAfterFirstEquals(MaskedCheckText(parameter, checkText));
}

}  // namespace zel
