#pragma once
// Small item and list classes built the way the real ones are, for testing the node layer.

#include <memory>
#include <string>

#include "model/ZelXmlContainer.h"
#include "model/ZelXmlNode.h"

namespace zel::test {

class TestItems;

// An item with a "value" attribute and an optional sub-list. Validation: the definition must
// exist, the value must not be "bad", and with TrackUse a definition may be consumed once.
class TestItem : public TZelXmlNode {
public:
    TestItem() : TZelXmlNode("item") {}
    TestItem(std::string id, std::string value) : TestItem() {
        Id = std::move(id);
        Value = std::move(value);
    }
    ~TestItem() override;

    std::string Value;
    std::unique_ptr<TZelXmlNode> Subs;  // chain of TestItems
    int ValidateCount = 0;
    int ClearChildrenCount = 0;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;

protected:
    void ClearChildrenUsed() override;
};

class TestItems : public TZelXmlList<TestItems, TestItem> {
public:
    TestItems() : TZelXmlList("items", "ITEM_LBL") {}
};

// Builds a chain of TestItems from ids ("id" or "id:name").
std::unique_ptr<TZelXmlNode> MakeChain(std::initializer_list<std::string> ids);
// "id:name,id:name" of a chain (":name" left out when the name is empty).
std::string Describe(const TZelXmlNode* head);

}  // namespace zel::test
