/*
 * Linear lookups over the top level of a parameter list, each giving its first match in list
 * order; members inside groups are never searched.
 */
#include "exchange/ParamTree.h"

#include "platform/Text.h"

namespace zel {

const ParamNode* FindGroup(const ParamList& list, std::string_view id) {
    for (const ParamNode& node : list)
        if (node.Id == id) return &node;
    return nullptr;
}

std::string GetValue(const ParamList& list, std::string_view id) {
    for (const ParamNode& node : list)
        if (SameId(node.Id, id)) return node.Value;
    return {};
}

const ParamNode* GroupWithMembers(const ParamList& list, std::string_view id) {
    const ParamNode* group = FindGroup(list, id);
    return group && !group->Members.empty() ? group : nullptr;
}

}  // namespace zel
