#pragma once
// A list element ("parameters", "sensors", "inputs", ...): a node whose `Child` owns the chain
// of its items. A concrete list is declared in a few lines with TZelXmlList:
//
//   class TZelSensors : public TZelXmlList<TZelSensors, TZelSensor> {
//   public:
//       TZelSensors() : TZelXmlList("sensors", "SENSOR_LBL") {}
//   };

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelXmlContainer : public TZelXmlNode {
public:
    std::unique_ptr<TZelXmlNode> Child;  // head of the owned chain of items
    std::string LabelKey;                // message key of the label that prefixes item texts

    // Base Read, then Child := the chain of item elements.
    void Read(const zel::XmlNode& element) override;
    // Base Write, then the items into the new element; the element is returned whatever the
    // items' result.
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    // The definition container (base Validate), then the items against its items; the text
    // is the label's text, ": " and the items' text, whether they pass or fail.
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;

    // A new, empty item of the list's class.
    virtual std::unique_ptr<TZelXmlNode> CreateItem() const = 0;

protected:
    TZelXmlContainer(std::string tag, std::string labelKey);
    // The list's items were replaced (a read) or one was added; the base does nothing. A list
    // whose membership others keep answers about overrides it.
    virtual void ItemsChanged() {}
    // Clears the items' marks too.
    void ClearChildrenUsed() override;

private:
    std::string Label() const;
};

template <class Self, class Item>
class TZelXmlList : public TZelXmlContainer {
public:
    using ItemType = Item;

    std::unique_ptr<TZelXmlNode> CreateNew() const override { return std::make_unique<Self>(); }
    std::unique_ptr<TZelXmlNode> CreateItem() const override { return std::make_unique<Item>(); }

    Item* First() const { return static_cast<Item*>(Child.get()); }
    zel::ChainRange<Item> Items() const { return zel::ChainRange<Item>(Child.get()); }
    // Appends an item at the end of the list and returns it.
    Item* Add(std::unique_ptr<Item> item) {
        auto* added = static_cast<Item*>(Append(Child, std::move(item)));
        ItemsChanged();
        return added;
    }

protected:
    explicit TZelXmlList(std::string tag, std::string labelKey = {})
        : TZelXmlContainer(std::move(tag), std::move(labelKey)) {}
};
