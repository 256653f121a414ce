// Damaged and cut family 1 images and system-information blocks against the decoders: a real
// image of each model with random bytes changed (table counts above all), and single fields
// changed, read the way a device read does. Never a read outside the image (the asan build
// watches) and never a crash; an image read and written back is stable: read, write, read,
// write gives the same image twice, or the first write is refused with nothing sent. Fixed
// seeds keep every run the same.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemInfo.h"
#include "exchange/Zel935xxSystemSections.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "tests/exchange/Family1World.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::Family1Sim;
using Bytes = std::vector<std::uint8_t>;

struct FuzzedModel {
    const char* name;
    Family1Sim::Model model;
    const char* type;
};
void PrintTo(const FuzzedModel& c, std::ostream* os) { *os << c.name; }

class ImageFuzz : public ::testing::TestWithParam<FuzzedModel> {
protected:
    // The device holding the rich configuration, written by the document itself.
    Bytes WriteCanonical(Family1Bench& bench) {
        const FuzzedModel& c = GetParam();
        EXPECT_TRUE(bench.doc.SetDeviceType(c.type, 1, 4));
        FillRichConfiguration(bench.doc);
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
        EXPECT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
        return bench.device.ConfigImage();
    }
    TZel935xxImageLayout Layout() const { return ChooseLayout935xx(GetParam().type, 1, 4).Layout; }
};

enum class Outcome { ReadRefused, WriteRefused, Stable };

void PrintTo(Outcome outcome, std::ostream* out) {
    *out << (outcome == Outcome::ReadRefused    ? "read refused"
             : outcome == Outcome::WriteRefused ? "write refused"
                                                : "stable");
}

// The device starts with `image`: read, write, read, write. A refused read or a refused first
// write sends nothing; an accepted first write gives an image that the second round repeats
// byte for byte.
Outcome ReadWriteTwice(Family1Bench& bench, const Bytes& image) {
    const std::size_t size =
        ChooseLayout935xx(bench.doc.DeviceType, bench.doc.Major, bench.doc.Minor).Layout.ImageSize;
    bench.device.ConfigImage() = image;
    const int writes = bench.device.Count(code935xx::NewConfig);
    if (!bench.doc.ReadConfigurationFromDevice(ProgramXml)) {
        EXPECT_FALSE(bench.doc.LastError.empty());
        return Outcome::ReadRefused;
    }
    if (!bench.doc.WriteConfigurationToDevice(ProgramXml)) {
        EXPECT_FALSE(bench.doc.LastError.empty());
        EXPECT_EQ(bench.device.Count(code935xx::NewConfig), writes) << "refused, yet sent";
        EXPECT_EQ(bench.device.ConfigImage(), image);
        return Outcome::WriteRefused;
    }
    const Bytes first = bench.DeviceImage(size);
    EXPECT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    const Bytes second = bench.DeviceImage(size);
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        if (first[i] != second[i]) {
            ADD_FAILURE() << "the image changed at byte " << i << ": " << int(first[i]) << " -> "
                          << int(second[i]);
            break;
        }
    }
    EXPECT_EQ(first.size(), second.size());
    return Outcome::Stable;
}

Bytes Damaged(const Bytes& image, std::mt19937& random) {
    Bytes out = image;
    auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::size_t changes = 1 + below(12);
    for (std::size_t i = 0; i < changes; ++i) {
        // The header holds the table counts: it gets most of the damage.
        const std::size_t at = below(3) == 0 ? below(out.size()) : below(94);
        static constexpr std::uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0x10};
        out[at] = below(2) == 0 ? kValues[below(6)] : static_cast<std::uint8_t>(below(256));
    }
    return out;
}

TEST_P(ImageFuzz, DamagedImagesAreStableOrRefusedWithoutHarm) {
    Family1Bench bench(GetParam().model);
    const Bytes canonical = WriteCanonical(bench);
    ASSERT_FALSE(HasFailure());

    std::mt19937 random(1234);
    int stable = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bytes image = Damaged(canonical, random);
        if (round % 10 == 9)
            image.resize(std::uniform_int_distribution<std::size_t>(0, canonical.size())(random));
        if (ReadWriteTwice(bench, image) == Outcome::Stable) ++stable;
        if (HasFailure()) break;
    }
    EXPECT_GT(stable, 20);
}

// One field of the canonical image changed at a time.
struct FieldChange {
    const char* name;
    std::function<void(Bytes&, const TZel935xxImageLayout&)> change;
    Outcome expected;
};

void PutF32(Bytes& image, const TZel935xxImageLayout& layout, std::size_t offset, float value) {
    ASSERT_TRUE(WriteF32(image, offset, value, ImageByteOrder(layout.BigEndian)));
}
std::size_t AnalogEntry(const TZel935xxImageLayout& layout, int terminal) {
    return layout.AnalogInputTableOffset + kAnalogInputRecordSize935xx * terminal;
}
// The rich configuration's analog output 1 (range 4 to 20) is on channel 2.
std::size_t Scale(const TZel935xxImageLayout& layout, int channel) {
    return layout.AnalogOutputScaleTableOffset + kAnalogOutputScaleRecordSize935xx * channel;
}

const FieldChange kFieldChanges[] = {
    // Sensor 0's analog output 1 is on terminal 5: the table names an id without a driver input.
    {"AnalogIdWithoutDriverInput",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         image[AnalogEntry(layout, 5) + 1] = 7;
     },
     Outcome::Stable},
    {"AnalogIdOfTheOtherInput",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         image[AnalogEntry(layout, 5) + 1] = 2;
     },
     Outcome::Stable},
    {"AnalogTerminalOutOfRange",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         image[layout.SensorOutputTableOffset + 1] = 0x0F;  // sensor output 0
     },
     Outcome::Stable},
    {"ScaleFactorSubnormal",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), std::numeric_limits<float>::denorm_min());
     },
     Outcome::Stable},
    {"ScaleFactorTiny",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), 1e-36F);
     },
     Outcome::Stable},
    {"ScaleFactorInfinite",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), std::numeric_limits<float>::infinity());
     },
     Outcome::Stable},
    {"ScaleFactorNaN",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), std::numeric_limits<float>::quiet_NaN());
     },
     Outcome::Stable},
    {"ScaleFactorZero",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), 0.0F);
     },
     Outcome::Stable},
    {"ScaleFactorHuge",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2), 3e38F);
     },
     Outcome::Stable},
    {"ScaleOffsetNaN",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2) + 4, std::numeric_limits<float>::quiet_NaN());
     },
     Outcome::WriteRefused},
    {"ScaleOffsetHuge",
     [](Bytes& image, const TZel935xxImageLayout& layout) {
         PutF32(image, layout, Scale(layout, 2) + 4, -3e38F);
     },
     Outcome::WriteRefused},
};

TEST_P(ImageFuzz, OneFieldChangedIsStableOrRefusedWithoutHarm) {
    Family1Bench bench(GetParam().model);
    const Bytes canonical = WriteCanonical(bench);
    ASSERT_FALSE(HasFailure());
    for (const FieldChange& c : kFieldChanges) {
        SCOPED_TRACE(c.name);
        Bytes image = canonical;
        c.change(image, Layout());
        EXPECT_EQ(ReadWriteTwice(bench, image), c.expected);
    }
}

TEST_P(ImageFuzz, DecodersTakeAnyCutAndAnyBytes) {
    const FuzzedModel& c = GetParam();
    Family1World world;
    const TZelDeviceMask* mask = nullptr;
    for (const TZelDeviceMask& m : world.program.DeviceMaskItems())
        if (m.DeviceType == c.type) mask = &m;
    ASSERT_NE(mask, nullptr);
    const TZel935xxImageLayout layout = ChooseLayout935xx(c.type, 1, 4).Layout;
    const ItemContext935xx context{layout, *mask};

    std::mt19937 random(99);
    for (int round = 0; round < 200; ++round) {
        // Exactly sized, so that the asan build sees a read past the end.
        const std::size_t size = round % 2 == 0 ? layout.ImageSize
                                                : std::uniform_int_distribution<std::size_t>(
                                                      0, layout.ImageSize)(random);
        Bytes image(size);
        const int fill = round % 4;
        for (auto& b : image)
            b = fill == 0   ? static_cast<std::uint8_t>(random())
                : fill == 1 ? 0xFF
                : fill == 2 ? 0x00
                            : static_cast<std::uint8_t>(random() % 4);
        SystemSectionsRead935xx sections;
        const bool whole = DecodeSystemSections935xx(image, layout, sections);
        if (size == layout.ImageSize) {
            EXPECT_TRUE(whole);
        }
        TZelConfigXml doc;
        ReadSensors935xx(doc, image, context);
        ReadCalculations935xx(doc, image, context);
        ReadActuators935xx(doc, image, context);
        ReadAlarms935xx(doc, image, context);
        ReadDriverParameters935xx(doc, image, context);

        Bytes block(std::uniform_int_distribution<std::size_t>(0, 512)(random));
        for (auto& b : block) b = static_cast<std::uint8_t>(random());
        SystemInfoRead935xx info;
        EXPECT_EQ(DecodeSystemInfo935xx(block, info), block.size() >= kSystemInfoDataSize935xx);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ImageFuzz,
    ::testing::Values(FuzzedModel{"ZEL93III", Family1Sim::Zel93III(1, 4), "ZEL93III"},
                      FuzzedModel{"ZEL93II", Family1Sim::Zel93II(1, 4), "ZEL93II"},
                      FuzzedModel{"ZEL520", Family1Sim::Zel520(1, 4), "ZEL520"}),
    test::PrintedName());

}  // namespace
}  // namespace zel::test
