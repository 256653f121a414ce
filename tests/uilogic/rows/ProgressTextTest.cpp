/*
 * Tests of zel::ProgressText and zel::ProgressPercent. A lookup that wraps each text key in angle
 * brackets lets the expected strings show which keys are used. Each case gives the bytes done, the
 * total, the seconds elapsed and a mode, and checks the Moving flag, the status, the
 * remaining-time text and whether cancel is disabled. The percent test checks the unknown and
 * clamped ends of the range.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/logic/rows/ProgressText.h"
#include "platform/MessageText.h"

namespace {

using std::chrono::seconds;

// Texts in angle brackets, so each key shows where it lands.
class ProgressTextTest : public testing::Test {
protected:
    // For example, "SAVING" comes back as "<SAVING>".
    zel::ScopedTextLookup texts{[](std::string_view key) { return "<" + std::string(key) + ">"; }};
};

TEST_F(ProgressTextTest, TextsOfEachStep) {
    struct Case {
        const char* name;
        double done, total;
        int elapsed, mode;
        bool moving;
        std::optional<std::string> status;
        std::string remaining;
        bool disableCancel;
    };
    // In these cases, mode 1 shows SAVING and mode 6 shows UPGRADING and also disables cancel.
    // Mode 3 sets no status. When done is 0 or -1 nothing is moving, and there is no status or
    // estimate.
    const Case cases[] = {
        {"nothing done yet", 0, 4096, 30, 1, false, std::nullopt, "", false},
        {"no link", -1, -1, 30, 6, false, std::nullopt, "", false},
        {"half way after 10 s", 51200, 102400, 10, 1, true, "<SAVING> (50 KB <FROM> 100 KB)",
         "<TIME_REMAINING> 0:00:10", false},
        // The total is corrected to what has moved: never past 100 %. Without a size there
        // is no estimate.
        {"size unknown", 3000, -1, 10, 1, true, "<SAVING> (2 KB <FROM> 2 KB)", "", false},
        {"size zero", 3000, 0, 10, 6, true, "<UPGRADING> (2 KB <FROM> 2 KB)", "", true},
        {"more than announced", 8192, 4096, 20, 1, true, "<SAVING> (8 KB <FROM> 8 KB)",
         "<TIME_REMAINING> 0:00:00", false},
        {"a padded last block", 11264, 10300, 0, 1, true, "<SAVING> (11 KB <FROM> 11 KB)",
         "<TIME_REMAINING> 0:00:00", false},
        {"firmware, hours left", 1024, 1024 * 1024, 60, 6, true,
         "<UPGRADING> (1 KB <FROM> 1024 KB)", "<TIME_REMAINING> 17:03:00", true},
        {"other operation keeps its status", 100, 200, 7, 3, true, std::nullopt,
         "<TIME_REMAINING> 0:00:07", false},
        // Less than a second measured: no estimate yet, not a false 0:00:00.
        {"KB truncated, no estimate yet", 2047, 3071, 0, 1, true, "<SAVING> (1 KB <FROM> 2 KB)",
         "", false},
        {"a third after one second", 1024, 3072, 1, 1, true, "<SAVING> (1 KB <FROM> 3 KB)",
         "<TIME_REMAINING> 0:00:02", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked examples: 51200 of 102400 bytes is 50 of 100 KB, and half the work took 10 s, so
        // 0:00:10 remains. 1 KB of 1024 KB in 60 s leaves 1023 KB at 1 KB a minute, which is 1023
        // minutes or 17:03:00. 2047 and 3071 bytes truncate to 1 and 2 KB.
        const zel::ProgressTexts texts =
            zel::ProgressText(c.done, c.total, seconds(c.elapsed), c.mode);
        EXPECT_EQ(texts.Moving, c.moving);
        EXPECT_EQ(texts.Status, c.status);
        EXPECT_EQ(texts.Remaining, c.remaining);
        EXPECT_EQ(texts.DisableCancel, c.disableCancel);
    }
}

TEST_F(ProgressTextTest, AnEstimateBeyondAnyScaleIsCapped) {
    // One byte of 1e300 in an hour would need a remaining time far beyond any clock format, so the
    // text is held at 99999:59:59. The total is also held, at 1000000000000000 KB, instead of
    // 1e300 / 1024.
    const zel::ProgressTexts texts = zel::ProgressText(1, 1e300, seconds(3600), 1);
    EXPECT_EQ(texts.Remaining, "<TIME_REMAINING> 99999:59:59");
    EXPECT_EQ(texts.Status, "<SAVING> (0 KB <FROM> 1000000000000000 KB)");
}

TEST(ProgressPercent, UnknownUntilTheSizeIsKnown) {
    // A total of 0 or less gives no percent at all.
    EXPECT_EQ(zel::ProgressPercent(100, -1), std::nullopt);
    EXPECT_EQ(zel::ProgressPercent(100, 0), std::nullopt);
    EXPECT_EQ(zel::ProgressPercent(-1, 400), 0);
    EXPECT_EQ(zel::ProgressPercent(0, 400), 0);
    // 399 of 400 truncates to 99 rather than rounding up to 100. Below, 800 of 400 is clamped to
    // 100, as -1 done is clamped to 0 above.
    EXPECT_EQ(zel::ProgressPercent(399, 400), 99);
    EXPECT_EQ(zel::ProgressPercent(800, 400), 100);
}

}  // namespace
