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
    return std::string(equals == std::string_view::npos ? text : text.substr(equals + 1));
}

KeyValueRow RowFromText(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

bool IsSecretParameter(std::string_view id) { return SameId(Trim(id), "PSWRD"); }

std::string ParameterValueCell(const TZelParameter& parameter, std::string_view displayText) {
    std::string value = TextAfterFirstEquals(displayText);
    if (!IsSecretParameter(parameter.Id) || parameter.Value.empty()) return value;
    // The display shows the value itself, then any failure note.
    if (value.starts_with(parameter.Value))
        return std::string(kSecretMask) + value.substr(parameter.Value.size());
    return std::string(kSecretMask);
}

}  // namespace zel
