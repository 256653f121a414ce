#pragma once
// Access ACLs written as the kernel keeps them in "system.posix_acl_access", so that tests
// need no ACL tool: a version (2), then one entry per line, all little-endian.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zel::test {

enum AclTag : std::uint16_t {
    kAclUserObj = 0x01,
    kAclUser = 0x02,
    kAclGroupObj = 0x04,
    kAclGroup = 0x08,
    kAclMask = 0x10,
    kAclOther = 0x20,
};

struct AclLine {
    std::uint16_t tag;
    std::uint16_t permissions;      // 0 to 7: rwx
    std::uint32_t id = 0xFFFFFFFF;  // the named user or group; none for the others
};

inline std::vector<std::byte> AclBytes(std::initializer_list<AclLine> lines,
                                       std::uint32_t version = 2) {
    std::vector<std::byte> bytes;
    const auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
    };
    put(version, 4);
    for (const AclLine& line : lines) {
        put(line.tag, 2);
        put(line.permissions, 2);
        put(line.id, 4);
    }
    return bytes;
}

}  // namespace zel::test
