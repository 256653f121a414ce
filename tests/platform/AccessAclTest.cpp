/*
 * Tests two functions over an access ACL in the byte form that AclBytes builds. OwningGroupBits
 * gives what the owning group keeps when the ACL cannot go with the file: its group:: entry ANDed
 * with the mask, if there is one, or nullopt for any ACL it refuses. NarrowOwningGroup rewrites
 * group:: in place to what the old group, the given others bits and each named group all allow,
 * within the mask, and reports those bits and whether a mask applied. On a refused ACL it returns
 * nullopt and leaves the bytes alone.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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
        // nullopt is the expected answer for an ACL that is refused as a whole.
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
             // Dropping the last byte leaves the mask entry one byte short of the eight each entry
             // takes: two for the tag, two for the permissions, four for the id.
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

// A file saved into another owning group: that group gets what the old group, others and
// every named group all had, each within the mask; the mask and the named entries stay.
TEST(AccessAcl, ANewOwningGroupGetsWhatEveryGroupAndOthersHad) {
    using namespace test;
    // An ACL whose group:: entry is `group`, the rest as each row says.
    const auto withMask = [](unsigned group, unsigned named, unsigned mask) {
        // The named user's read (uid 100) is not among what is ANDed: in the first row 6 & 5 & 5 &
        // 7 gives 4 either way, but in the second row 7 & 3 & 7 & 7 gives 3, which a named user's
        // 4 would turn into 0.
        return AclBytes({{kAclUserObj, 6},
                         {kAclUser, 4, 100},
                         {kAclGroupObj, static_cast<std::uint16_t>(group)},
                         {kAclGroup, static_cast<std::uint16_t>(named), 200},
                         {kAclMask, static_cast<std::uint16_t>(mask)},
                         {kAclOther, 5}});
    };
    const auto noMask = [](unsigned group) {
        return AclBytes(
            {{kAclUserObj, 6}, {kAclGroupObj, static_cast<std::uint16_t>(group)}, {kAclOther, 4}});
    };
    const struct {
        const char* what;
        std::vector<std::byte> acl;
        // The others bits the new group must not exceed: the second row passes 7 although the
        // ACL's other entry is 5, and 3 rather than 1 shows that the argument, not the entry, is
        // used.
        unsigned others;
        std::optional<NarrowedGroup> narrowed;
        // Only the group:: entry changes; the mask and the named entries come out as they went in.
        std::vector<std::byte> after;
    } cases[] = {
        {"others take write and execute", withMask(6, 5, 7), 5, NarrowedGroup{4, true},
         withMask(4, 5, 7)},
        {"a named group takes read", withMask(7, 3, 7), 7, NarrowedGroup{3, true},
         withMask(3, 3, 7)},
        {"the mask takes write", withMask(7, 7, 5), 7, NarrowedGroup{5, true}, withMask(5, 7, 5)},
        {"no mask", noMask(6), 4, NarrowedGroup{4, false}, noMask(4)},
        {"group:: given twice", AclBytes({{kAclGroupObj, 6}, {kAclGroupObj, 7}}), 7, std::nullopt,
         AclBytes({{kAclGroupObj, 6}, {kAclGroupObj, 7}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because NarrowOwningGroup edits the ACL in place.
        std::vector<std::byte> acl = c.acl;
        const std::optional<NarrowedGroup> narrowed = NarrowOwningGroup(acl, c.others);
        ASSERT_EQ(narrowed.has_value(), c.narrowed.has_value());
        if (narrowed) {
            EXPECT_EQ(narrowed->bits, c.narrowed->bits);
            EXPECT_EQ(narrowed->masked, c.narrowed->masked);
        }
        // In the duplicate group:: row the function refuses the ACL, and these bytes show it left
        // them unchanged.
        EXPECT_EQ(acl, c.after);
    }
}

}  // namespace
}  // namespace zel
