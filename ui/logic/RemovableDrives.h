#pragma once
// The volumes of removable disks that are mounted now: card readers and USB sticks, and the
// SD-card slot of a laptop. A disk counts when the kernel calls it removable
// ("<sys>/block/<disk>/removable" is 1) or when it is an MMC disk whose device type is "SD"
// (an internal slot is not removable to the kernel; an eMMC chip says "MMC"). A reader without
// a card has nothing mounted and so offers nothing.
//
// The sysfs root and the mount table are parameters, so tests describe a machine of their own.

#include <string>
#include <vector>

namespace zel {

struct RemovableVolume {
    std::string MountPoint;  // "/media/user/CARD"
    std::string Device;      // "/dev/sdb1", the volume read raw when the card has no log file
    std::string Disk;        // "sdb"

    bool operator==(const RemovableVolume&) const = default;
};

class RemovableDrives {
public:
    explicit RemovableDrives(std::string sysRoot = "/sys",
                             std::string mountTable = "/proc/self/mountinfo");

    // The mounted volumes of removable disks, in the order of the mount table, each device once.
    std::vector<RemovableVolume> Volumes() const;
    // Whether `disk` ("sdb", "mmcblk0") holds removable media.
    bool IsRemovableDisk(const std::string& disk) const;
    // Whether `volume` is still one of Volumes() (the card may have been pulled meanwhile).
    bool IsRemovableDrive(const RemovableVolume& volume) const;

private:
    // The disk a block device ("sdb1" or "sdb") belongs to; empty when sysfs does not know it.
    std::string DiskOf(const std::string& blockName) const;

    std::string sysRoot_;
    std::string mountTable_;
};

// One line of a mount table (proc(5) "mountinfo"): the mount point and the mounted source, with
// the table's octal escapes undone. False for a line that is not of that form.
bool ParseMountInfoLine(const std::string& line, std::string& mountPoint, std::string& source);

}  // namespace zel
