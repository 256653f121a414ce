/*
 * Checks the SD card filling view over a table of shares: below 75 percent gives green, 75 to 89
 * yellow and 90 or more red. The bar position is the share clamped to 0..100, so 250 gives 100 and
 * -3 gives 0. The size text repeats the given kilobytes, here " (2621 KB)".
 */
#include <gtest/gtest.h>

#include "app/logic/rows/SdCardFilling.h"

namespace {

TEST(SdCardFillingOf, ColourBySharePositionClamped) {
    const struct {
        int percent;
        std::uint32_t colour;
        int position;
    } cases[] = {
        {0, zel::kFillingGreen, 0},    {74, zel::kFillingGreen, 74}, {75, zel::kFillingYellow, 75},
        {89, zel::kFillingYellow, 89}, {90, zel::kFillingRed, 90},   {100, zel::kFillingRed, 100},
        {250, zel::kFillingRed, 100},  {-3, zel::kFillingGreen, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const zel::SdCardFillingView view = zel::SdCardFillingOf(c.percent, 2621);
        EXPECT_EQ(view.Colour, c.colour);
        EXPECT_EQ(view.Position, c.position);
        EXPECT_EQ(view.SizeText, " (2621 KB)");
    }
}

}  // namespace
