#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/AccessAcl.h"
#include "tests/platform/AclBytes.h"

namespace zel {
namespace {

using test::AclBytes;

// What a file's owning group keeps when its ACL cannot go with it: its own entry, within the
// mask, never the mask alone; nothing from an ACL that is not one.
TEST(AccessAcl, TheOwningGroupKeepsItsOwnEntryWithinTheMask) {
    const struct {
        const char* what;
        std::vector<std::byte> acl;
        std::optional<unsigned> bits;
    } cases[] = {
        {"a named user, group::---, mask::rw-",
         AclBytes({{test::kAclUserObj, 6},
                   {test::kAclUser, 6, 12345},
                   {test::kAclGroupObj, 0},
                   {test::kAclMask, 6},
                   {test::kAclOther, 0}}),
         0},
        {"group::rw- within mask::r--",
         AclBytes({{test::kAclUserObj, 7},
                   {test::kAclGroupObj, 6},
                   {test::kAclGroup, 7, 100},
                   {test::kAclMask, 4},
                   {test::kAclOther, 4}}),
         4},
        {"group::r-x within mask::rwx",
         AclBytes({{test::kAclUserObj, 6},
                   {test::kAclGroupObj, 5},
                   {test::kAclMask, 7},
                   {test::kAclOther, 0}}),
         5},
        {"no mask",
         AclBytes({{test::kAclUserObj, 6}, {test::kAclGroupObj, 6}, {test::kAclOther, 4}}), 6},
        {"nothing", {}, std::nullopt},
        {"a header alone, without group::", AclBytes({}), std::nullopt},
        {"another version", AclBytes({{test::kAclGroupObj, 6}}, 1), std::nullopt},
        {"a cut entry",
         [] {
             std::vector<std::byte> acl = AclBytes({{test::kAclGroupObj, 6}, {test::kAclMask, 6}});
             acl.pop_back();
             return acl;
         }(),
         std::nullopt},
        {"a cut header", std::vector<std::byte>(3, std::byte{2}), std::nullopt},
        {"group:: given twice", AclBytes({{test::kAclGroupObj, 0}, {test::kAclGroupObj, 7}}),
         std::nullopt},
        {"mask given twice",
         AclBytes({{test::kAclGroupObj, 6}, {test::kAclMask, 6}, {test::kAclMask, 0}}),
         std::nullopt},
        {"permissions past rwx", AclBytes({{test::kAclGroupObj, 0x16}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OwningGroupBits(c.acl), c.bits);
    }
}

}  // namespace
}  // namespace zel
