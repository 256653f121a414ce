#pragma once
// Arithmetic of sample and output intervals (seconds) shared by calculations and actuators.

#include <string>

namespace zel {

// Whether the floating-point remainder of value / base is 0; a remainder by 0 counts as 0.
bool IsWholeMultiple(double value, double base);

// "h:mm:s" of a number of seconds: hours, two-digit minutes, and the seconds with up to two
// decimals (the user's decimal separator, no leading zero); below 1 s the fraction is dropped.
// 65 gives 0:01:5, 40000 gives 11:06:40.
std::string DurationText(double seconds);

}  // namespace zel
