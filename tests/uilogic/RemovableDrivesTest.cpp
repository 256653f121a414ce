/*
 * Checks zel::RemovableDrives against a fake sysfs block tree and mountinfo file, both written
 * into a temporary folder. SetUp writes each disk's "removable" flag, its partition markers and
 * the SD or MMC device types, then a mountinfo list of eight mounts and one unparsable line. The
 * tests expect the object to list the mounted volumes of removable disks, to judge single disk
 * names, and to reread mountinfo on each call. ParseMountInfoLine is tested on its own for the
 * fields around the "-" separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/TempFolder.h"
#include "ui/logic/RemovableDrives.h"

namespace {

using zel::RemovableVolume;

// A machine with a USB card reader holding a card, an internal SD slot with a card, an eMMC
// system disk, a SATA disk and a second card reader without a card.
class RemovableDrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Disk("sdb", "1", {"sdb1"});           // USB reader with a card
        // mmcblk0 reports removable "0", yet DisksByTheKernelsWord expects it to be removable; its
        // "SD" device type is the only difference from the eMMC mmcblk1.
        Disk("mmcblk0", "0", {"mmcblk0p1"});  // internal slot
        folder.Write("sys/block/mmcblk0/device/type", "SD\n");
        Disk("mmcblk1", "0", {"mmcblk1p1", "mmcblk1p2"});  // eMMC
        folder.Write("sys/block/mmcblk1/device/type", "MMC\n");
        Disk("sda", "0", {"sda1", "sda2"});  // SATA
        Disk("sdc", "1", {});                // reader without a card
        // The list holds system disks, pseudo file systems, a second mount of /dev/sdb1, a source
        // written with "..", and a line without fields, so the expected volumes show which of
        // these are dropped.
        folder.Write("mountinfo",
                     Line(20, "/", "/dev/mmcblk1p2", "ext4") + Line(21, "/proc", "proc", "proc") +
                         Line(22, "/home", "/dev/sda2", "ext4") +
                         Line(23, "/media/user/NO\\040NAME", "/dev/sdb1", "vfat") +
                         Line(24, "/run/user/1000", "tmpfs", "tmpfs") +
                         Line(25, "/media/user/SLOT", "/dev/mmcblk0p1", "exfat") +
                         Line(26, "/mnt/again", "/dev/sdb1", "vfat") +
                         Line(27, "/mnt/odd", "/dev/../sdb1", "vfat") + "garbage line\n");
    }

    void Disk(const std::string& disk, const std::string& removable,
              const std::vector<std::string>& partitions) {
        folder.Write("sys/block/" + disk + "/removable", removable + "\n");
        for (const std::string& partition : partitions)
            folder.Write("sys/block/" + disk + "/" + partition + "/partition", "1\n");
    }

    static std::string Line(int id, const std::string& mountPoint, const std::string& source,
                            const std::string& type) {
        // Builds a line in the kernel's mountinfo layout: mount id, parent id 1, device 8:1, root
        // "/", mount point, options, one optional field, the "-" separator, then type, source and
        // super options.
        return std::to_string(id) + " 1 8:1 / " + mountPoint + " rw,relatime shared:1 - " + type +
               " " + source + " rw\n";
    }

    zel::RemovableDrives Drives() const {
        return zel::RemovableDrives(folder.File("sys"), folder.File("mountinfo"));
    }

    zel::test::TempFolder folder;
};

TEST_F(RemovableDrivesTest, OffersTheMountedVolumesOfRemovableDisksOnly) {
    // The "\040" in the mount point comes back as a space, and neither /mnt/again nor /mnt/odd is
    // listed, though both name sdb1.
    const std::vector<RemovableVolume> expected = {
        {"/media/user/NO NAME", "/dev/sdb1", "sdb"},
        {"/media/user/SLOT", "/dev/mmcblk0p1", "mmcblk0"},
    };
    EXPECT_EQ(Drives().Volumes(), expected);
}

TEST_F(RemovableDrivesTest, DisksByTheKernelsWord) {
    const zel::RemovableDrives drives = Drives();
    const struct {
        const char* disk;
        bool removable;
    } cases[] = {{"sdb", true},  {"sdc", true},      {"mmcblk0", true}, {"mmcblk1", false},
                 {"sda", false}, {"nvme0n1", false}, {"..", false},     {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        EXPECT_EQ(drives.IsRemovableDisk(c.disk), c.removable);
    }
}

TEST_F(RemovableDrivesTest, AVolumeGoneSinceTheChoiceIsNoLongerRemovable) {
    const zel::RemovableDrives drives = Drives();
    EXPECT_TRUE(drives.IsRemovableDrive({"/media/user/SLOT", "/dev/mmcblk0p1", "mmcblk0"}));
    EXPECT_FALSE(drives.IsRemovableDrive({"/home", "/dev/sda2", "sda"}));
    // The object was built before mountinfo is rewritten here, so its changed answers show that
    // the file is read anew on each call.
    folder.Write("mountinfo", Line(20, "/", "/dev/mmcblk1p2", "ext4"));
    EXPECT_FALSE(drives.IsRemovableDrive({"/media/user/SLOT", "/dev/mmcblk0p1", "mmcblk0"}));
    EXPECT_TRUE(drives.Volumes().empty());
}

TEST(ParseMountInfoLine, FieldsAroundTheSeparator) {
    std::string mountPoint;
    std::string source;
    ASSERT_TRUE(zel::ParseMountInfoLine(
        "36 35 98:0 /mnt1 /mnt/a\\011b rw,noatime master:1 shared:2 - ext3 /dev/root rw",
        mountPoint, source));
    EXPECT_EQ(mountPoint, "/mnt/a\tb");
    EXPECT_EQ(source, "/dev/root");
    // This line has no "-" separator, so it is refused.
    EXPECT_FALSE(
        zel::ParseMountInfoLine("36 35 98:0 /mnt1 /mnt rw ext3 /dev/root", mountPoint, source));
    // Here too few fields come before the separator, so it is refused.
    EXPECT_FALSE(zel::ParseMountInfoLine("36 35 - ext3 /dev/root rw", mountPoint, source));
}

}  // namespace
