/*
 * Checks the text helpers for tag cells. FormatValueStatus turns a status into message text
 * according to the device family. RateText and ActualValueText format numbers, and both are run
 * under a '.' and a ',' decimal separator.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/logic/rows/TagCells.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// The separator of the user's locale, restored after each test.
class TagCells : public testing::Test {
protected:
    void TearDown() override { zel::SetDecimalSeparator('.'); }
};

// Expected texts go through the same message table as the code under test, so they hold in any
// language.
std::string T(const char* key) { return zel::Text(key); }

TEST_F(TagCells, StatusTextsFollowTheFamily) {
    struct Case {
        unsigned status;
        int family;
        std::string text;
    };
    // In families 1 and 2 a single flag gives its text alone. Mixed flags are prefixed with the
    // decimal status, so 0x24 gives "36; " followed by the most serious text. Family 4 matches
    // whole letters, so 'I' | 0x100 matches nothing and reads as OK.
    const Case cases[] = {
        {0x24, 1, "36; " + T("STS_ABOVE_BOUNDARY")},
        {0x04, 1, T("STS_ABOVE_BOUNDARY")},
        {0x01, 1, T("STS_NO_DATA")},
        {0x25, 1, T("STS_NO_DATA")},  // no data says it all
        {0x0A, 1, "10; " + T("STS_BELOW_BOUNDARY")},
        {0x60, 1, "96; " + T("STS_LOGGED")},
        {0x40, 3, T("STS_DATA_SENT")},
        {0x00, 1, T("STS_OK")},
        {0xA0, 2, "160; " + T("STS_NO_DATA")},  // worst first
        {0x30, 2, "48; " + T("STS_ABOVE_BOUNDARY")},
        {0x40, 2, T("STS_DATA_INVALID")},
        {0x01, 2, T("STS_OK")},
        {'I', 4, T("STS_DATA_INVALID")},
        {'T', 4, T("STS_SENSOR_TIMEOUT")},
        {'O', 4, T("STS_NO_DATA")},
        {'A', 4, T("STS_DATA_ALARM")},
        {'I' | 0x100, 4, T("STS_OK")},  // a letter compared as a whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " family " << c.family);
        EXPECT_EQ(zel::FormatValueStatus(c.status, c.family), c.text);
    }
}

// RateText shows seconds as h:mm without rounding up, so 86399.9 gives "23:59". Fractions switch
// to h:mm:ss with up to two decimals, so 0.125 gives "0:00:0.13". ActualValueText drops trailing
// zeros and never shows "-0".
TEST_F(TagCells, RatesAndValuesWithEitherSeparator) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        zel::SetDecimalSeparator(separator);
        const std::string point(1, separator);
        EXPECT_EQ(zel::RateText(90, true), "0:01");
        EXPECT_EQ(zel::RateText(3600, true), "1:00");
        EXPECT_EQ(zel::RateText(86399.9, false), "23:59");
        EXPECT_EQ(zel::RateText(12.5, true), "0:00:12" + point + "5");
        EXPECT_EQ(zel::RateText(0.125, false), "0:00:0" + point + "13");
        EXPECT_EQ(zel::RateText(0, true), T("NONE"));
        EXPECT_EQ(zel::RateText(0, false), "0:00:0");
        EXPECT_EQ(zel::ActualValueText(3.14159, 2), "3" + point + "14");
        EXPECT_EQ(zel::ActualValueText(3.14159, 0), "3");
        EXPECT_EQ(zel::ActualValueText(2.5, 6), "2" + point + "5");
        EXPECT_EQ(zel::ActualValueText(-0.001, 2), "0");
    }
}

}  // namespace
