#include "app/logic/rules/TerminalFilter.h"

namespace zel {

namespace {

constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kFf = 12;
constexpr std::uint8_t kCr = 13;

bool IsLineEnd(std::uint8_t byte) { return byte == kCr || byte == kLf; }

}  // namespace

void TerminalEchoFilter::Typed(std::uint8_t byte) {
    lastTyped_ = byte;
    lineEndSeen_ = IsLineEnd(byte);
}

TerminalEchoFilter::Action TerminalEchoFilter::Received(std::uint8_t byte) {
    if (byte < 32 && byte != kTab && byte != kFf && !IsLineEnd(byte)) return Action::Drop;
    if (byte == kFf) return Action::Clear;
    if (byte == lastTyped_) {
        lastTyped_ = 0;  // the device's echo of what the user typed
        return Action::Drop;
    }
    lastTyped_ = 0;
    if (IsLineEnd(byte)) {
        if (lineEndSeen_) {
            // The second half of a pair of line ends.
            lineEndSeen_ = false;
            return Action::Drop;
        }
        lineEndSeen_ = true;
        return Action::Show;
    }
    lineEndSeen_ = false;
    return Action::Show;
}

}  // namespace zel
