#pragma once
// The request loop of the framed protocols (families 1 and 4): a command sent until the
// wanted answer comes. The family link supplies SendCommand, ReceiveAnswer and ParseAnswer.

#include <cstdint>

#include "link/ZelInterface.h"

namespace zel {

// Sends `code` until the answer check gives `wanted`; any other answer sends it again while
// fewer than kMaxTries answers were received for it. False when a receive fails.
template <class Link>
bool RequestFramed(Link& link, std::uint32_t code, int wanted) {
    link.SendCommand(code);
    link.CommandRetries = 0;
    for (;;) {
        if (!link.ReceiveAnswer()) return false;
        if (link.ParseAnswer(false) == wanted) return true;
        if (link.CommandRetries < TZelInterface::kMaxTries) link.SendCommand(code);
    }
}

}  // namespace zel
