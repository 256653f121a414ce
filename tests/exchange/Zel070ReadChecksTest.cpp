/*
 * Tests the checks the reader makes before decoding a configuration image: the version reported by
 * identification, the image header's tag and version, and the image's size and layout. Each case
 * first identifies the fixture's document and then reads the image. A rejected read must leave
 * only the SYSINFO group from identification, with no sensors, actuators or name and an emptied
 * column list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"

namespace zel {
namespace {

using test::ConfigImage;
using test::Ids;

class ReadChecks070 : public ::testing::Test, public test::Family4World {
protected:
    // Identified as `type` and version from the information image, then the image read.
    bool ReadAs(const char* type, int major, int minor, const std::vector<std::uint8_t>& image,
                const ImageLayout070& layout = kStandardLayout070) {
        // Identification must succeed in every case, so any failure that follows belongs to the
        // configuration reader.
        EXPECT_TRUE(Identify(doc, type, major, minor)) << doc.LastError;
        // The fixture's column list is passed so a rejected read can be seen to clear it.
        return ReadConfiguration070(doc, ProgramXml, image, layout, &columns, Log());
    }
    // Only what the information image gave.
    void ExpectOnlySysInfo() {
        EXPECT_EQ(Ids(doc.Parameters), (std::vector<std::string>{"SYSINFO"}));
        EXPECT_FALSE(doc.Sensors);
        EXPECT_FALSE(doc.Actuators);
        EXPECT_EQ(doc.Name, "");
        EXPECT_TRUE(columns.empty());
    }
    // Starts with one stale entry, which ExpectOnlySysInfo expects gone after a rejected read.
    LogColumns070 columns{{"stale", "", ""}};
};

TEST_F(ReadChecks070, VersionsWithoutADeviceMask) {
    const struct {
        const char* type;
        int major;
        int minor;
        const char* advice;
    } cases[] = {{"ZEL70", 1, 3, "UPGRADE_FIRMWARE_ZEL70_TO14"},
                 {"ZEL70", 1, 0, "UPGRADE_FIRMWARE_ZEL70_TO14"},
                 {"ZEL70", 1, 4, "UPGRADE_FIRMWARE_OR_PROGRAM"},
                 {"ZEL70", 1, 10, "UPGRADE_FIRMWARE_OR_PROGRAM"},
                 {"ZEL70", 0, 3, "UPGRADE_FIRMWARE_OR_PROGRAM"},
                 {"ZEL62", 3, 0, ""}};  // major 2 and above: any mask of the type
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.major) + "." +
                     std::to_string(c.minor));
        // Reset so that each Identify leaves a single SYSINFO group, as ExpectOnlySysInfo expects.
        doc.Parameters.reset();
        const bool read =
            ReadAs(c.type, c.major, c.minor, ConfigImage(c.type, c.major, c.minor).Bytes());
        // An empty advice marks a version that must read.
        if (*c.advice == '\0') {
            EXPECT_TRUE(read) << doc.LastError;
            continue;
        }
        EXPECT_FALSE(read);
        // The version error, then the advice on its own line: ZEL70 1.0 to 1.3 get the TO14
        // advice, and the other rejected versions get the general one.
        EXPECT_EQ(doc.LastError,
                  Text("DEVICE_CONFIGURATION_VERSION_ERROR") + "\n" + Text(c.advice));
        ExpectOnlySysInfo();
    }
}

TEST_F(ReadChecks070, HeaderMustNameAModelAndTheReportedVersion) {
    const struct {
        std::uint32_t tag;
        int major;
        int minor;
        bool read;
    } cases[] = {{1062, 1, 5, false},
                 {999, 1, 4, false},
                 {1062, 2, 4, false},
                 {1062, 1, 4, true},
                 {107, 1, 4, true}};  // the tag is not the type's
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        doc.Parameters.reset();
        // A builder with only the header written, not the standard configuration.
        test::Image070Builder image;
        image.Header(c.tag, static_cast<std::uint32_t>(c.major),
                     static_cast<std::uint32_t>(c.minor));
        // Identification always reports 1.4: a header version other than that is refused, and so
        // is tag 999 even with the right version.
        EXPECT_EQ(ReadAs("ZEL62", 1, 4, image.Bytes()), c.read);
        if (c.read) continue;
        // Unlike a refused firmware version, a refused header gives no advice line.
        EXPECT_EQ(doc.LastError, Text("DEVICE_CONFIGURATION_VERSION_ERROR"));
        ExpectOnlySysInfo();
    }
}

TEST_F(ReadChecks070, OnlyAWholeImageIsDecoded) {
    std::vector<std::uint8_t> image = ConfigImage().System(system070::Name, "Station").Bytes();
    // One byte short of the layout's size.
    image.resize(kStandardLayout070.ImageSize - 1);
    EXPECT_FALSE(ReadAs("ZEL70", 1, 5, image));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_TRUE(Logged("Configuration image too short"));
    ExpectOnlySysInfo();

    // A link without a layout.
    doc.Parameters.reset();
    image.resize(kStandardLayout070.ImageSize);
    // A default layout is refused even with an image of the full size.
    EXPECT_FALSE(ReadAs("ZEL70", 1, 5, image, ImageLayout070{}));
    EXPECT_EQ(doc.LastError, Text("SYS_CONFIG_GET_FAILED"));
    ExpectOnlySysInfo();

    // Bytes after the image (the rest of the link's buffer) are not looked at.
    doc.Parameters.reset();
    // Padding with 0xEE past the image does not change the read, and the name from the system
    // items still comes through.
    image.resize(16384, 0xEE);
    EXPECT_TRUE(ReadAs("ZEL70", 1, 5, image)) << doc.LastError;
    EXPECT_EQ(doc.Name, "Station");
}

}  // namespace
}  // namespace zel
