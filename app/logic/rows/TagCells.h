#pragma once
// Texts of the tag and actual-value tables: the status of an actual value, the text of a
// sample rate and an actual value in its output's decimals.

#include <cstdint>
#include <string>

namespace zel {

// The status text of an actual value for the document's family. Family 2 and the 935xx
// families test bits in a fixed order and put "<status>; " before the text unless the status
// is exactly the bit found; family 4 reports one letter.
std::string FormatValueStatus(std::uint32_t status, int family);

// An interval in seconds as a rate: "h:mm" from a minute on (seconds not shown), else
// "0:00:" and the seconds in the "0.##" form. A sensor's interval of exactly 0 is the text of
// "NONE" (a calculation's shows "0:00:0").
std::string RateText(double seconds, bool sensorInterval);

// An actual value with at most the output's decimals, trailing zeros dropped.
std::string ActualValueText(double value, int decimals);

}  // namespace zel
