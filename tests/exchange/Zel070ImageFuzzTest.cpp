#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/Family4Images.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Damaged images: bytes of the sections changed at random (fixed seeds). Reading never reads
// past the image and either fails with a text or gives a document; writing that document
// gives an image or a refusal, and an image written once reads and writes to itself.
TEST(ImageFuzz070, DamagedImagesReadAndWriteSafely) {
    const Bytes canonical = sim::CanonicalImage070("ZEL70", 1, 5).Bytes();
    const Bytes info = sim::FullInfo070("ZEL70", 1, 5).Bytes();
    int refused = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Bytes image = canonical;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i) {
            // Mostly the counts and the records' ids, owners and kinds: the bytes that steer
            // the decoding.
            const std::size_t steering[] = {
                kStandardLayout070.SystemOffset + 52 + random() % 24,
                kStandardLayout070.ItemOffset + kItemRecordSize070 * (random() % 8) +
                    (random() % 2 == 0 ? 0 : 68),
                kStandardLayout070.OutputOffset + kOutputRecordSize070 * (random() % 8) +
                    random() % 8,
                kHeaderSize070 + random() % (image.size() - kHeaderSize070)};
            const std::size_t at = steering[random() % 4];
            image[at] = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xFF : random() % 20);
        }
        test::Family4World world;
        ASSERT_TRUE(ReadSystemInfo070(world.doc, info));
        ASSERT_TRUE(ReadConfiguration070(world.doc, ProgramXml, image, kStandardLayout070))
            << world.doc.LastError;
        ConfigurationImage070 first;
        if (!WriteConfiguration070(world.doc, ProgramXml, kStandardLayout070, first)) {
            EXPECT_TRUE(first.Bytes.empty());
            ++refused;
            continue;
        }
        TZelConfigXml again;
        ConfigXml = &again;
        ASSERT_TRUE(ReadSystemInfo070(again, info));
        ASSERT_TRUE(ReadConfiguration070(again, ProgramXml, first.Bytes, kStandardLayout070));
        ConfigurationImage070 second;
        ASSERT_TRUE(WriteConfiguration070(again, ProgramXml, kStandardLayout070, second))
            << again.LastError;
        EXPECT_EQ(second.Bytes, first.Bytes);
    }
    // The damage is varied enough that some documents cannot be written back.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
}

}  // namespace
}  // namespace zel
