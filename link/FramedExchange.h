#pragma once
// What the framed protocols (families 1 and 4) do alike around their own frames: writing and
// logging a built command frame, judging the gathered answer, and the request loop. The family
// link supplies SendBuffer, SendLength, SendCommand, ReceiveAnswer and ParseAnswer.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/FrameBasics.h"
#include "link/ZelInterface.h"

namespace zel {

inline void LogFramed(TZelInterface& link, std::string_view text, const LogData& data) {
    link.Log(text, data.bytes.data(), static_cast<int>(data.bytes.size()), data.hex);
}

// Keeps the frame in link.SendBuffer, writes it and logs its line. False for a refused code
// (no frame: nothing is written) and when the write failed or was refused after a cancel (no
// log line). A `restoring` frame (one that brings the device back to its normal state) goes
// out after a cancel too.
template <class Link>
bool WriteCommandFrame(Link& link, const std::optional<CommandFrame>& frame, bool keepInput,
                       bool restoring = false) {
    if (!frame || frame->bytes.size() > link.SendBuffer.size()) return false;
    std::copy(frame->bytes.begin(), frame->bytes.end(), link.SendBuffer.begin());
    link.SendLength = static_cast<std::uint32_t>(frame->bytes.size());
    const bool written = restoring ? link.WriteRestoring(frame->bytes, keepInput)
                                   : link.Write(frame->bytes, keepInput);
    if (!written) return false;
    if (!frame->logText.empty()) LogFramed(link, frame->logText, frame->logData);
    return true;
}

// The bytes of the answer gathered so far.
inline std::span<const std::uint8_t> GatheredAnswer(const TZelInterface& link) {
    return std::span<const std::uint8_t>(link.RxBuffer.data(),
                                         static_cast<std::size_t>(std::max(link.RxCount, 0)));
}

// Sends `code` until the answer check gives `wanted`; any other answer sends it again while
// fewer than kMaxTries answers were received for it. False when a receive fails, and at once
// when the user cancelled before the command went out.
template <class Link>
bool RequestFramed(Link& link, std::uint32_t code, int wanted) {
    if (!link.SendCommand(code) && link.CancelRaised()) return false;
    link.CommandRetries = 0;
    for (;;) {
        if (!link.ReceiveAnswer()) return false;
        if (link.ParseAnswer(false) == wanted) return true;
        if (link.CommandRetries < TZelInterface::kMaxTries) link.SendCommand(code);
    }
}

}  // namespace zel
