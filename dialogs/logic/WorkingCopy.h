#pragma once
// What the list editors share: a row's item found by its position in the item's list, and the
// working copy a dialog edits in its place (stored back only when the dialog is accepted).

#include <memory>

#include "model/ZelXmlContainer.h"

namespace zel {

// The item at `position` (from 0) of the list; null when there is none.
template <class List>
typename List::ItemType* ItemAt(const List* list, int position) {
    if (list == nullptr || position < 0) return nullptr;
    for (auto& item : list->Items())
        if (position-- == 0) return &item;
    return nullptr;
}

// A new node holding what the item's Assign copies; null without an item.
template <class Node>
std::unique_ptr<Node> WorkingCopyOf(const Node* item) {
    if (item == nullptr) return nullptr;
    auto copy = std::make_unique<Node>();
    copy->Assign(*item);
    return copy;
}

}  // namespace zel
