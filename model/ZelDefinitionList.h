#pragma once
// Lists of the program-definition catalogue and the typed access to them.
//
// Every list of the catalogue is a TZelXmlList; they differ only in whether clearing the
// list's Used marks also clears its items' (terminals and parameters are a resource a
// validation consumes afresh each time; drivers, option boards and modes keep their marks).
//
// A list field holds the chain that ReadChildren built: normally one list object, but a file
// with several list elements of the same name gives several. Every consumer reads the items of
// the first list object only (the field itself); the helpers below take that object.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "model/ZelXmlContainer.h"
#include "model/ZelXmlNode.h"

template <class Self, class Item, bool ClearsItems>
class TZelDefinitionList : public TZelXmlList<Self, Item> {
protected:
    explicit TZelDefinitionList(std::string tag) : TZelXmlList<Self, Item>(std::move(tag)) {}

    void ClearChildrenUsed() override {
        if constexpr (ClearsItems) TZelXmlList<Self, Item>::ClearChildrenUsed();
    }
};

namespace zel {

// The items of a list object, in catalogue order (empty when the list is null).
template <class List>
ChainRange<typename List::ItemType> ListItems(const List* list) {
    return ChainRange<typename List::ItemType>(list != nullptr ? list->Child.get() : nullptr);
}

// The head of a list object's item chain; null when the list is null or empty.
template <class List>
typename List::ItemType* FirstListItem(const List* list) {
    return list != nullptr ? static_cast<typename List::ItemType*>(list->Child.get()) : nullptr;
}

// The first item of a list object whose Id equals `id` ignoring case.
template <class List>
typename List::ItemType* FindListItem(const List* list, std::string_view id) {
    if (list == nullptr) return nullptr;
    return static_cast<typename List::ItemType*>(TZelXmlNode::FindById(list->Child.get(), id));
}

}  // namespace zel
