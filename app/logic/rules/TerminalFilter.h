#pragma once
// What the terminal window shows of the bytes a device sends: the echo of a character the user
// just typed is shown only once (it was shown as typed), a pair of line ends (CR LF, LF CR, CR
// CR, LF LF) starts one new line, a form feed clears the window, and control characters other
// than TAB, CR and LF are not shown. The state lives as long as the window and is kept across
// visits of the terminal page.

#include <cstdint>

namespace zel {

class TerminalEchoFilter {
public:
    enum class Action {
        Drop,   // nothing to show
        Clear,  // empty the window
        Show,   // append the byte (CR and LF as a new line)
    };

    // The user typed `byte` (it went to the device and is shown locally). A typed CR or LF
    // counts as a shown line end, so the device's CR LF echo of Enter gives one new line.
    void Typed(std::uint8_t byte);
    // A byte from the device.
    Action Received(std::uint8_t byte);

    std::uint8_t LastTyped() const { return lastTyped_; }
    bool LineEndSeen() const { return lineEndSeen_; }

private:
    std::uint8_t lastTyped_ = 0;  // typed and not yet seen back from the device
    bool lineEndSeen_ = false;    // the last shown character was a line end
};

}  // namespace zel
