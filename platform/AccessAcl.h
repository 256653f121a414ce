#pragma once
// The access ACL of a file as the kernel keeps it: the extended attribute
// "system.posix_acl_access", a 4-byte version (2) followed by one 8-byte entry per line of the
// ACL (16-bit tag, 16-bit permissions, 32-bit user or group id, all little-endian). Where a
// file has one, the group bits of its mode are the ACL's mask, not what its owning group may
// do: a file replaced without its ACL must not take those bits for the group's.

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zel {

inline constexpr char kAccessAclAttribute[] = "system.posix_acl_access";

struct AccessAcl {
    enum class State {
        None,     // the file has no access ACL (or its file system keeps none): its mode says all
        Present,  // `bytes` holds it
        Unknown,  // it could not be read
    };
    State state = State::None;
    std::vector<std::byte> bytes;
};

// The access ACL of the file `name` in `folder` (a link at the name is not followed), while it
// is still the file `expected` describes; Unknown when it is another by now or the attribute
// cannot be read.
AccessAcl ReadAccessAcl(int folder, const std::string& name, const struct stat& expected);

// What the owning group of a file with this access ACL may do (0 to 7): its group:: entry,
// within the mask when there is one. nullopt when `acl` is not a well-formed ACL.
std::optional<unsigned> OwningGroupBits(std::span<const std::byte> acl);

// For a file saved into another owning group than its own, whose old group's members keep
// no access through it: narrows the group:: entry of `acl` to what the old owning group
// (OwningGroupBits), others (`otherBits`) and every named group (within the mask) all may
// do, so that the new group's members gain nothing. The mask and the named entries stay.
// nullopt (and `acl` unchanged) when it is not a well-formed ACL.
struct NarrowedGroup {
    unsigned bits;  // the new group:: entry
    bool masked;    // the ACL has a mask, which the mode's group bits stand for
};
std::optional<NarrowedGroup> NarrowOwningGroup(std::span<std::byte> acl, unsigned otherBits);

}  // namespace zel
