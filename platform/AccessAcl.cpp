#include "platform/AccessAcl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/UniqueFd.h"

namespace zel {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kEntryBytes = 8;
constexpr std::uint32_t kAclVersion = 2;
constexpr unsigned kGroupObjTag = 0x04;
constexpr unsigned kGroupTag = 0x08;
constexpr unsigned kMaskTag = 0x10;
constexpr unsigned kPermissionBits = 07;
// The kernel keeps no larger attribute value.
constexpr std::size_t kMaxAclBytes = 64 * 1024;

unsigned Read16(std::span<const std::byte> bytes, std::size_t at) {
    return std::to_integer<unsigned>(bytes[at]) | (std::to_integer<unsigned>(bytes[at + 1]) << 8);
}

std::uint32_t Read32(std::span<const std::byte> bytes, std::size_t at) {
    return Read16(bytes, at) | (static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16);
}

AccessAcl UnknownAcl() { return {AccessAcl::State::Unknown, {}}; }

// The entries of a well-formed ACL that say what groups may do.
struct GroupEntries {
    unsigned group = 0;
    std::size_t groupAt = 0;  // the group:: entry's offset
    std::optional<unsigned> mask;
    unsigned everyNamedGroup = kPermissionBits;  // what all named groups may, mask aside
};

std::optional<GroupEntries> ReadGroupEntries(std::span<const std::byte> acl) {
    if (acl.size() < kHeaderBytes || (acl.size() - kHeaderBytes) % kEntryBytes != 0)
        return std::nullopt;
    if (Read32(acl, 0) != kAclVersion) return std::nullopt;
    GroupEntries entries;
    bool groupSeen = false;
    for (std::size_t at = kHeaderBytes; at < acl.size(); at += kEntryBytes) {
        const unsigned tag = Read16(acl, at);
        const unsigned permissions = Read16(acl, at + 2);
        if ((permissions & ~kPermissionBits) != 0) return std::nullopt;
        if (tag == kGroupTag) entries.everyNamedGroup &= permissions;
        if (tag == kGroupObjTag) {
            if (groupSeen) return std::nullopt;  // given twice: no ACL the kernel keeps
            groupSeen = true;
            entries.group = permissions;
            entries.groupAt = at;
        }
        if (tag == kMaskTag) {
            if (entries.mask) return std::nullopt;
            entries.mask = permissions;
        }
    }
    if (!groupSeen) return std::nullopt;
    return entries;
}

// Reads the attribute through `get` (which takes a buffer and its size, as getxattr does):
// asks for its size first, and again when it grew in between.
template <typename Get>
AccessAcl ReadAclAttribute(const Get& get) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) {
            // No ACL, or a file system that keeps none: the mode is the whole truth.
            if (errno == ENODATA || errno == ENOTSUP || errno == ENOSYS) return {};
            return UnknownAcl();
        }
        if (static_cast<std::size_t>(size) > kMaxAclBytes) return UnknownAcl();
        std::vector<std::byte> bytes(static_cast<std::size_t>(size));
        const ssize_t got = get(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return {AccessAcl::State::Present, std::move(bytes)};
        }
        if (errno == ENODATA) return {};
        if (errno != ERANGE) return UnknownAcl();
    }
    return UnknownAcl();
}

}  // namespace

AccessAcl ReadAccessAcl(int folder, const std::string& name, const struct stat& expected) {
    UniqueFd fd(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A file its user may write but not read: its attribute is read through its name in
    // /proc, which needs no permission on the file.
    const bool byPath = !fd && (errno == EACCES || errno == EPERM);
    if (byPath) fd.Reset(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!fd || ::fstat(fd.Get(), &now) != 0 || now.st_dev != expected.st_dev ||
        now.st_ino != expected.st_ino)
        return UnknownAcl();
    if (!byPath) {
        return ReadAclAttribute([&fd](void* buffer, std::size_t size) {
            return ::fgetxattr(fd.Get(), kAccessAclAttribute, buffer, size);
        });
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd.Get());
    return ReadAclAttribute([&path](void* buffer, std::size_t size) {
        return ::getxattr(path.c_str(), kAccessAclAttribute, buffer, size);
    });
}

std::optional<unsigned> OwningGroupBits(std::span<const std::byte> acl) {
    const std::optional<GroupEntries> entries = ReadGroupEntries(acl);
    if (!entries) return std::nullopt;
    return entries->group & entries->mask.value_or(kPermissionBits);
}

std::optional<NarrowedGroup> NarrowOwningGroup(std::span<std::byte> acl, unsigned otherBits) {
    const std::optional<GroupEntries> entries = ReadGroupEntries(acl);
    if (!entries) return std::nullopt;
    // Each entry within the mask: the mask applies to all of them alike.
    const unsigned bits = entries->group & entries->everyNamedGroup &
                          entries->mask.value_or(kPermissionBits) & otherBits & kPermissionBits;
    // Little-endian, as the kernel keeps it; the high byte of a permission is always 0.
    acl[entries->groupAt + 2] = static_cast<std::byte>(bits);
    acl[entries->groupAt + 3] = std::byte{0};
    return NarrowedGroup{bits, entries->mask.has_value()};
}

}  // namespace zel
