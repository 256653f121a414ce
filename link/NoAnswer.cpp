/*
 * Builds a failed request's text from its key, appending the device-silence reason only when
 * asked.
 */
#include "link/NoAnswer.h"

#include "platform/MessageText.h"

namespace zel {

std::string RequestFailureText(std::string_view failKey, bool deviceSilent) {
    std::string text = Text(failKey);
    if (deviceSilent) text += " " + Text("DEVICE_DID_NOT_ANSWER");
    return text;
}

}  // namespace zel
