#include "dialogs/logic/NumberText.h"

#include "platform/Numbers.h"

namespace zel {

std::string NumberText(double value) { return FormatValue(value); }

double NumberFromText(std::string_view text, double fallback) {
    return ReadValue(text).value_or(fallback);
}

}  // namespace zel
