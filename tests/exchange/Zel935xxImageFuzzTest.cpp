// Damaged and cut family 1 images and system-information blocks against the decoders: a real
// image of each model with random bytes changed (table counts above all), read the way a
// device read does. Never a read outside the image (the asan build watches) and never a crash;
// a read that is accepted gives a document that can be written again or is refused cleanly.
// Fixed seeds keep every run the same.

#include <gtest/gtest.h>

#include <random>

#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemInfo.h"
#include "exchange/Zel935xxSystemSections.h"
#include "tests/exchange/Family1World.h"

namespace zel::test {
namespace {

using sim::Family1Sim;
using Bytes = std::vector<std::uint8_t>;

struct ModelCase {
    const char* name;
    Family1Sim::Model model;
    const char* type;
};

class ImageFuzz : public ::testing::TestWithParam<ModelCase> {};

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

TEST_P(ImageFuzz, DamagedImagesAreReadOrRefusedWithoutHarm) {
    const ModelCase& c = GetParam();
    Family1Bench bench(c.model);
    ASSERT_TRUE(bench.doc.SetDeviceType(c.type, 1, 4));
    FillRichConfiguration(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice()) << bench.doc.LastError;
    const Bytes canonical = bench.device.ConfigImage();

    std::mt19937 random(1234);
    int accepted = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bench.device.ConfigImage() = Damaged(canonical, random);
        if (round % 10 == 9) {
            bench.device.ConfigImage().resize(
                std::uniform_int_distribution<std::size_t>(0, canonical.size())(random));
        }
        if (!bench.doc.ReadConfigurationFromDevice()) {
            ASSERT_FALSE(bench.doc.LastError.empty());
            continue;
        }
        ++accepted;
        if (!bench.doc.WriteConfigurationToDevice()) {
            ASSERT_FALSE(bench.doc.LastError.empty());
        }
    }
    EXPECT_GT(accepted, 20);
}

TEST_P(ImageFuzz, DecodersTakeAnyCutAndAnyBytes) {
    const ModelCase& c = GetParam();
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
    ::testing::Values(ModelCase{"ZEL93III", Family1Sim::Zel93III(1, 4), "ZEL93III"},
                      ModelCase{"ZEL93II", Family1Sim::Zel93II(1, 4), "ZEL93II"},
                      ModelCase{"ZEL520", Family1Sim::Zel520(1, 4), "ZEL520"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zel::test
