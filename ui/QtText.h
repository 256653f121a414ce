#pragma once
// Texts between the core (UTF-8 std::string) and Qt.

#include <QString>
#include <string>
#include <string_view>

namespace zel {

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string S(const QString& text) { return text.toStdString(); }

// The text of a message key in the current language.
QString KeyText(std::string_view key);

}  // namespace zel
