/*
 * Volumes reads the mount table line by line and uses ParseMountInfoLine to take each line's mount
 * point and source. It keeps only sources under /dev/, maps each one through DiskOf to its whole
 * disk in sysfs, and filters the disks with IsRemovableDisk. The two paths given to the
 * constructor are the only state. IsRemovableDrive rebuilds the whole list on every call.
 */
#include "ui/logic/RemovableDrives.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace zel {

namespace {

namespace fs = std::filesystem;

// "\040" and the other octal escapes of the mount table.
std::string Unescape(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A digit 0–3 leads, so the value stays within a byte; "\040" gives 0*64 + 4*8 + 0 = 32, a
        // space. A backslash not followed by three octal digits is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            // Together with the loop's ++i, this steps past the backslash and all three digits.
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// The first line of a small sysfs file, without its line end; empty when it cannot be read.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // getline already drops the '\n'. When the file cannot be opened, the line stays empty and
    // never equals "1" or "SD".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A plain kernel device name: no path tricks can come in through the mount table.
bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Rejecting '/', space and control characters keeps the name from leaving <sys>/block.
        if (c == '/' || static_cast<unsigned char>(c) < 0x21) return false;
    }
    return true;
}

}  // namespace

bool ParseMountInfoLine(const std::string& line, std::string& mountPoint, std::string& source) {
    std::istringstream fields(line);
    std::vector<std::string> before;
    std::string field;
    // id, parent, major:minor, root, mount point, options, optional fields..., "-"
    while (fields >> field && field != "-") before.push_back(field);
    // If the loop ended without reaching "-", the line had no separator. Six fields before it are
    // the least a valid line has.
    if (field != "-" || before.size() < 6) return false;
    std::string type;
    // The filesystem type follows "-" and is read only to reach the source. In "36 35 98:0 /mnt1
    // /mnt2 rw master:1 - ext3 /dev/root rw", before[4] is "/mnt2" and the source is "/dev/root".
    if (!(fields >> type >> source)) return false;
    mountPoint = Unescape(before[4]);
    source = Unescape(source);
    return true;
}

RemovableDrives::RemovableDrives(std::string sysRoot, std::string mountTable)
    : sysRoot_(std::move(sysRoot)), mountTable_(std::move(mountTable)) {}

std::string RemovableDrives::DiskOf(const std::string& blockName) const {
    if (!PlainName(blockName)) return {};
    std::error_code error;
    const fs::path block = fs::path(sysRoot_) / "block";
    // A whole disk such as "sdb" sits directly under <sys>/block.
    if (fs::exists(block / blockName, error)) return blockName;
    // A partition such as "sdb1" sits at <sys>/block/sdb/sdb1 with a "partition" file, so the
    // enclosing directory "sdb" is returned. If the directory cannot be listed, the error overload
    // yields no entries and the result is empty.
    for (const fs::directory_entry& disk : fs::directory_iterator(block, error)) {
        if (fs::exists(disk.path() / blockName / "partition", error))
            return disk.path().filename().string();
    }
    return {};
}

bool RemovableDrives::IsRemovableDisk(const std::string& disk) const {
    if (!PlainName(disk)) return false;
    const fs::path dir = fs::path(sysRoot_) / "block" / disk;
    if (FirstLine(dir / "removable") == "1") return true;
    return disk.rfind("mmcblk", 0) == 0 && FirstLine(dir / "device" / "type") == "SD";
}

std::vector<RemovableVolume> RemovableDrives::Volumes() const {
    std::vector<RemovableVolume> volumes;
    std::ifstream table(mountTable_);
    std::string line;
    while (std::getline(table, line)) {
        std::string mountPoint;
        std::string source;
        if (!ParseMountInfoLine(line, mountPoint, source)) continue;
        // Sources such as tmpfs or network shares are skipped. For "/dev/sdb1", substr(5) leaves
        // "sdb1".
        if (source.rfind("/dev/", 0) != 0) continue;
        const std::string name = source.substr(5);
        const std::string disk = DiskOf(name);
        if (disk.empty() || !IsRemovableDisk(disk)) continue;
        // When one device is mounted at several points, only its first mount in table order is
        // kept.
        bool known = false;
        for (const RemovableVolume& volume : volumes) known |= volume.Device == source;
        if (!known) volumes.push_back({mountPoint, source, disk});
    }
    return volumes;
}

bool RemovableDrives::IsRemovableDrive(const RemovableVolume& volume) const {
    for (const RemovableVolume& mounted : Volumes()) {
        // All three fields must match, so the same card remounted at another point does not count.
        if (mounted == volume) return true;
    }
    return false;
}

}  // namespace zel
