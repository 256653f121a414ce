/*
 * Implements the TestItem node layer used by the node tests. Read and Write add the "value"
 * attribute and an optional sub-list to what the base TZelXmlNode handles. Validate checks an item
 * against its matching definition node and counts its calls. ValidateTree runs that check first
 * and then checks the Subs chain against the definition's own Subs. MakeChain and Describe build
 * chains from short id strings and print them back in the same "id:name" form.
 */
#include "tests/model/XmlTestItems.h"

#include "platform/MessageText.h"

namespace zel::test {

TestItem::~TestItem() = default;

std::unique_ptr<TZelXmlNode> TestItem::CreateNew() const { return std::make_unique<TestItem>(); }

void TestItem::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // Assigning to Subs replaces any sub-list left from an earlier Read, and a fresh TestItems
    // list is handed to ReadChildren for each call.
    Subs = ReadChildren(std::make_unique<TestItems>(), element);
}

zel::XmlNode TestItem::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    // The sub chain is written only under an element the base actually produced, and only when
    // Subs is non-null.
    if (element && Subs) WriteChain(Subs.get(), document, element);
    return element;
}

void TestItem::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Value = GetAttribute(element, "value");
}

bool TestItem::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    // SetAttribute is evaluated before ok is tested, so the value is written even when the base
    // attributes failed, and the result is true only if both succeeded.
    return SetAttribute(element, "value", Value) && ok;
}

TZelXmlNode* TestItem::Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                                bool TrackUse) {
    // Counted before the base check, so calls that fail in the base are counted too.
    ++ValidateCount;
    TZelXmlNode* definition = TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    // A base failure keeps the base's Text and definition untouched.
    if (!Ok) return definition;
    auto fail = [&](std::string_view key) {
        Ok = false;
        Text = Id + "=" + Value + "<" + zel::Text(key) + ">";
    };
    // The order decides which error wins: a missing definition first, then reuse under TrackUse,
    // then the value "bad". For example, Id "x" with value "bad" gives "x=bad" followed by the
    // looked-up INVALID text in angle brackets.
    if (definition == nullptr) {
        fail("DOESNT_EXIST");
    } else if (TrackUse && definition->Used) {
        fail("ALREADY_USED");
    } else if (Value == "bad") {
        fail("INVALID");
    } else {
        // The definition is marked only under TrackUse, so a second item matching the same
        // definition fails with ALREADY_USED.
        if (TrackUse) definition->Used = true;
        // "edit" clears *Fixed only when the caller passed a pointer; a null Fixed is left alone.
        if (Value == "edit" && Fixed != nullptr) *Fixed = false;
        Text = Id + "=" + Value;
    }
    return definition;
}

TZelXmlNode* TestItem::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                    TZelXmlNode* Definitions, bool TrackUse) {
    // The item is checked before its sub-list; a failed item or one without Subs returns with the
    // Text Validate set.
    TZelXmlNode* definition = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok || !Subs) return definition;
    auto* own = static_cast<TestItem*>(definition);
    std::string sub;
    // The definition's own Subs chain becomes the definitions for the sub-items, so sub-ids are
    // looked up under the matching definition only.
    Subs->ValidateTree(Ok, sub, Fixed, own->Subs.get(), TrackUse);
    // The item's own "Id=Value" text is replaced. An item "a" whose sub-list reports "b=1" yields
    // "a; b=1", and this is also set when the sub-list turned Ok false.
    Text = Id + "; " + sub;
    return definition;
}

void TestItem::ClearChildrenUsed() {
    ++ClearChildrenCount;
    // Counted even when there is no sub-list to clear.
    if (Subs) Subs->ClearUsed();
}

std::unique_ptr<TZelXmlNode> MakeChain(std::initializer_list<std::string> ids) {
    std::unique_ptr<TZelXmlNode> head;
    for (const std::string& text : ids) {
        auto item = std::make_unique<TestItem>();
        std::size_t colon = text.find(':');
        // Only the first colon splits the string: "a:b:c" gives Id "a" and Name "b:c". Without a
        // colon, substr(0, npos) takes the whole text and Name stays empty.
        item->Id = text.substr(0, colon);
        if (colon != std::string::npos) item->Name = text.substr(colon + 1);
        TZelXmlNode::Append(head, std::move(item));
    }
    return head;
}

std::string Describe(const TZelXmlNode* head) {
    std::string out;
    // {"a:Alpha", "b"} gives "a:Alpha,b", and a null head gives "".
    for (const TZelXmlNode* node = head; node != nullptr; node = node->Next.get()) {
        if (!out.empty()) out += ",";
        out += node->Id;
        if (!node->Name.empty()) out += ":" + node->Name;
    }
    return out;
}

}  // namespace zel::test
