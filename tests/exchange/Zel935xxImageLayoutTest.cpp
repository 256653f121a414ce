/*
 * Checks what ChooseLayout935xx gives for each family 1 model against fixed tables: the thirteen
 * table counts, the three flags, and the section offsets up to ImageSize. It also checks which
 * pass-through close code each type and firmware version gets, and what an unknown type makes of a
 * previous layout. Further cases show that choosing again with another model's layout as the
 * previous one gives the same result, and pin the family's text limits.
 */
#include <gtest/gtest.h>

#include "exchange/Zel935xxImageLayout.h"
#include "model/FamilyTraits.h"

namespace zel {
namespace {

struct ModelRow {
    const char* type;
    // Counts: tag, sensor, sensor output, calculation input, calculation output, calculation,
    // parameter, alarm, actuator, internal tag, actuator input, analog input, analog output.
    std::int32_t counts[13];
    // In order: HasTerminalExtension, LongAccessPoint, BigEndian.
    bool extension, longAccessPoint, bigEndian;
    // Hardware .. AnalogInputTable, then ImageSize.
    std::uint32_t offsets[22];
};

// ZEL93III and ZEL93II differ only by the terminal extension, which takes 8 bytes: commset is at
// 138 instead of 130, and every later offset, ImageSize included (11026 against 11018), is 8
// higher. ZEL520's short access point puts links 45 bytes after it (441 to 486) instead of 108
// (441 to 549).
const ModelRow kModels[] = {
    {"ZEL93III",
     {254, 20, 254, 60, 60, 20, 50, 30, 25, 25, 508, 9, 5},
     true,
     true,
     false,
     {94,   130,  138,  449,  557,  802,  982,  1490,  1610,  1730,  1830,
      2030, 2080, 3604, 4294, 4419, 4536, 4576, 10988, 11008, 11026, 0}},
    {"ZEL93II",
     {254, 20, 254, 60, 60, 20, 50, 30, 25, 25, 508, 9, 5},
     false,
     true,
     true,
     {94,   130,  130,  441,  549,  794,  974,  1482,  1602,  1722,  1822,
      2022, 2072, 3596, 4286, 4411, 4528, 4568, 10980, 11000, 11018, 0}},
    {"ZEL520",
     {55, 20, 60, 60, 60, 10, 50, 30, 25, 25, 60, 9, 5},
     false,
     false,
     true,
     {94,   130,  130,  441,  486,  731,  911,  1031, 1151, 1271, 1321,
      1521, 1571, 1751, 2441, 2566, 2683, 2723, 3563, 3583, 3601, 0}},
};

TEST(ImageLayout935xx, CountsFlagsOffsetsPerModel) {
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.type);
        // Version 1.0; the counts and offsets here do not depend on the version.
        const TZel935xxImageLayout l = ChooseLayout935xx(m.type, 1, 0).Layout;
        const std::int32_t counts[] = {l.TagCount,
                                       l.SensorCount,
                                       l.SensorOutputCount,
                                       l.CalculationInputCount,
                                       l.CalculationOutputCount,
                                       l.CalculationCount,
                                       l.ParameterCount,
                                       l.AlarmCount,
                                       l.ActuatorCount,
                                       l.InternalTagCount,
                                       l.ActuatorInputCount,
                                       l.AnalogInputCount,
                                       l.AnalogOutputCount};
        for (int i = 0; i < 13; ++i) EXPECT_EQ(counts[i], m.counts[i]) << "count " << i;
        EXPECT_EQ(l.HasTerminalExtension, m.extension);
        EXPECT_EQ(l.LongAccessPoint, m.longAccessPoint);
        EXPECT_EQ(l.BigEndian, m.bigEndian);
        const std::uint32_t offsets[] = {l.HardwareOffset,
                                         l.TerminalExtensionOffset,
                                         l.CommsetOffset,
                                         l.AccessPointOffset,
                                         l.LinksOffset,
                                         l.SensorTableOffset,
                                         l.SensorOutputTableOffset,
                                         l.CalculationInputTableOffset,
                                         l.CalculationOutputTableOffset,
                                         l.CalculationTableOffset,
                                         l.ParameterTableOffset,
                                         l.InternalTagTableOffset,
                                         l.ActuatorInputTableOffset,
                                         l.AlarmTableOffset,
                                         l.ActuatorTableOffset,
                                         l.AnalogInputRangeTableOffset,
                                         l.AnalogOutputScaleTableOffset,
                                         l.TagTableOffset,
                                         l.SensorDriverTableOffset,
                                         l.AnalogInputTableOffset,
                                         l.ImageSize};
        // Compares the 21 values from HardwareOffset to ImageSize in order.
        for (int i = 0; i < 21; ++i) EXPECT_EQ(offsets[i], m.offsets[i]) << "offset " << i;
        // A whole image must fit the data buffer.
        EXPECT_LE(l.ImageSize, kDataBufferSize935xx);
    }
}

// ZEL93II gets 27 before 0.8 and 26 from 0.8 on. ZEL93III gets 26 in every version. ZEL520, an
// unknown type and the lowercase "zel93iii" get 27, so the type is matched with case.
TEST(ImageLayout935xx, CloseCodePerTypeAndVersion) {
    struct Case {
        const char* type;
        int major, minor;
        std::int32_t code;
    } cases[] = {
        {"ZEL93II", 0, 7, 27},  {"ZEL93II", 0, 8, 26},  {"ZEL93II", 0, 0, 27},
        {"ZEL93II", 1, 0, 26},  {"ZEL93II", 1, 5, 26},  {"ZEL93III", 0, 0, 26},
        {"ZEL93III", 0, 7, 26}, {"ZEL93III", 2, 5, 26}, {"ZEL520", 0, 8, 27},
        {"ZEL520", 3, 0, 27},   {"ZEL717", 1, 0, 27},   {"zel93iii", 1, 0, 27},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseLayout935xx(c.type, c.major, c.minor).PassThroughCloseCode, c.code)
            << c.type << " " << c.major << "." << c.minor;
        // The free function must agree with the field of the chosen layout.
        EXPECT_EQ(PassThroughCloseCode935xx(c.type, c.major, c.minor), c.code);
    }
}

// With an unknown type the counts come from `previous` while all three flags fall back to no
// extension, short access point and big endian.
TEST(ImageLayout935xx, UnknownTypeKeepsCountsAndResetsFlags) {
    const TZel935xxImageLayout previous = ChooseLayout935xx("ZEL93III", 1, 0).Layout;
    const TZel935xxImageLayout l = ChooseLayout935xx("ZEL6912", 1, 0, previous).Layout;
    EXPECT_EQ(l.TagCount, 254);
    EXPECT_EQ(l.ActuatorInputCount, 508);
    EXPECT_FALSE(l.HasTerminalExtension);
    EXPECT_FALSE(l.LongAccessPoint);
    EXPECT_TRUE(l.BigEndian);
    // Offsets follow the flags now held: the ZEL93II plan, whose counts are the same.
    EXPECT_EQ(l.CommsetOffset, 130u);
    EXPECT_EQ(l.AccessPointOffset, 441u);
    EXPECT_EQ(l.LinksOffset, 486u);
}

// Nothing of a previous layout leaks into a known model: going ZEL520, ZEL93III, ZEL520 ends equal
// to the first choice.
TEST(ImageLayout935xx, ChoosingAgainGivesTheSameLayout) {
    const TZel935xxImageLayout first = ChooseLayout935xx("ZEL520", 1, 0).Layout;
    const TZel935xxImageLayout other = ChooseLayout935xx("ZEL93III", 1, 0, first).Layout;
    EXPECT_EQ(ChooseLayout935xx("ZEL520", 1, 0, other).Layout, first);
}

TEST(ImageLayout935xx, TextLimits) {
    EXPECT_EQ(TraitsOfFamily(kFamily935xx).Limits, (TextSizeLimits{15, 20, 16, 5, 6}));
}

}  // namespace
}  // namespace zel
