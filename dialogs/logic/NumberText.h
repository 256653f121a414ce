#pragma once
// Numbers in the dialogs' edits: shown "0.######" with the user's decimal separator, read
// with '.' or ','. Text that is not a number reads as the field's default (0 unless the
// dialog gives another); the item's own check then reports a bad value.

#include <string>
#include <string_view>

namespace zel {

std::string NumberText(double value);
double NumberFromText(std::string_view text, double fallback = 0);
// The same for a 32-bit field: a number beyond its range is clamped to the largest finite one.
float FloatFromText(std::string_view text, float fallback = 0);

}  // namespace zel
