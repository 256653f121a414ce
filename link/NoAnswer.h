#pragma once
// The failure text of a request the device never answered: three waits for it and not a byte.
// The operation's own text says what failed; the reason says why, as the log does ("No answer
// received"), so that the user looks at the link and the device rather than at the
// configuration.

#include <string>
#include <string_view>

namespace zel {

// The text of `failKey`, followed by the text of "DEVICE_DID_NOT_ANSWER" when `deviceSilent`.
std::string RequestFailureText(std::string_view failKey, bool deviceSilent);

}  // namespace zel
