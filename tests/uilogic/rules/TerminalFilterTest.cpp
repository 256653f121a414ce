/*
 * Tests TerminalEchoFilter, which decides for each byte from the device whether to show it, drop
 * it or clear the window. It decides from the byte last typed and from whether a line end was just
 * seen. Screen replays the typed bytes and then the received ones, applying each Action to a
 * string as the window would. The table then compares that string with what should be shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/logic/rules/TerminalFilter.h"

namespace zel {
namespace {

// What the window shows after the user typed `typed` (one character) and the device then
// sent `received`: typed characters appear as typed, CR and LF as a new line ('\n').
std::string Screen(const std::string& typed, const std::string& received) {
    TerminalEchoFilter filter;
    std::string screen;
    // Both CR and LF become '\n', so the cases can state lines without regard to which end byte
    // made them.
    const auto show = [&screen](char c) { screen += (c == '\r' || c == '\n') ? '\n' : c; };
    for (const char c : typed) {
        // The filter is told of each typed byte before any reply, so it can recognise the device's
        // echo of it.
        filter.Typed(static_cast<std::uint8_t>(c));
        show(c);
    }
    for (const char c : received) {
        switch (filter.Received(static_cast<std::uint8_t>(c))) {
            case TerminalEchoFilter::Action::Drop:
                break;
            case TerminalEchoFilter::Action::Clear:
                // Clear wipes everything so far, typed bytes included: "abc\fd" leaves only "d".
                screen.clear();
                break;
            case TerminalEchoFilter::Action::Show:
                show(c);
                break;
        }
    }
    return screen;
}

TEST(TerminalEchoFilterTest, ShowsWhatTheDeviceSendsByTheRules) {
    const struct {
        const char* what;
        std::string typed;
        std::string received;
        std::string shown;
    } cases[] = {
        {"echo of a typed letter shown once", "a", "a", "a"},
        {"a different letter shows both", "a", "b", "ab"},
        {"the echo is taken only once", "a", "aa", "aa"},
        {"CR LF one line", "", "x\r\ny", "x\ny"},
        {"LF CR one line", "", "x\n\ry", "x\ny"},
        {"CR CR one line", "", "x\r\ry", "x\ny"},
        {"LF LF one line", "", "x\n\ny", "x\ny"},
        {"CR x LF two lines", "", "\rx\n", "\nx\n"},
        {"CR LF CR LF two lines", "", "a\r\n\r\nb", "a\n\nb"},
        {"form feed clears", "", "abc\fd", "d"},
        {"control characters dropped, TAB kept", "", "a\x01\x07\tb\x1b\x7f", "a\tb\x7f"},
        {"Enter then the device's CR LF gives one line", "\r", "\r\n", "\n"},
        {"Enter then CR LF and an answer", "\r", "\r\nOK\r\n", "\nOK\n"},
        {"a typed letter ends the line-end pair", "x", "\n", "x\n"},
    };
    // Trace of "the echo is taken only once": typed 'a' is shown, the first received 'a' is
    // dropped as its echo, and the second is shown, giving "aa".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Screen(c.typed, c.received), c.shown);
    }
}

TEST(TerminalEchoFilterTest, KeepsItsStateBetweenBytes) {
    TerminalEchoFilter filter;
    filter.Typed('k');
    EXPECT_EQ(filter.LastTyped(), 'k');
    EXPECT_FALSE(filter.LineEndSeen());
    EXPECT_EQ(filter.Received('\r'), TerminalEchoFilter::Action::Show);
    // Any received byte forgets the typed one, so only the very next byte can be taken as its
    // echo.
    EXPECT_EQ(filter.LastTyped(), 0);
    EXPECT_TRUE(filter.LineEndSeen());
    // A dropped control character changes nothing.
    EXPECT_EQ(filter.Received(3), TerminalEchoFilter::Action::Drop);
    EXPECT_TRUE(filter.LineEndSeen());
    // The dropped control byte between them did not break the pair, so this LF completes the CR's
    // line end and is dropped. It also ends the pair, so a following CR starts a new line.
    EXPECT_EQ(filter.Received('\n'), TerminalEchoFilter::Action::Drop);
    EXPECT_FALSE(filter.LineEndSeen());
}

}  // namespace
}  // namespace zel
