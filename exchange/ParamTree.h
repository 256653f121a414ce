#pragma once
// A plain copy of a parameter list as the family codecs see it: ids, text values and members.
// The section codecs decode into it and encode from it, so they stay apart from the document's
// XML-backed parameter classes; one small adapter moves a tree in and out of the document.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct ParamNode {
    std::string Id;
    std::string Value;
    std::vector<ParamNode> Members;  // a group's parameters; empty for a plain parameter

    bool operator==(const ParamNode&) const = default;
};

using ParamList = std::vector<ParamNode>;

// The first parameter whose id equals `id` exactly (groups are looked up this way), or null.
const ParamNode* FindGroup(const ParamList& list, std::string_view id);

// The value of the first parameter whose id equals `id` ignoring case; empty when none does.
std::string GetValue(const ParamList& list, std::string_view id);

// The group `id` when it exists and has members, else null: only such a group is encoded.
const ParamNode* GroupWithMembers(const ParamList& list, std::string_view id);

}  // namespace zel
