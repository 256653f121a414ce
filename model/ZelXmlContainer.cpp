/*
 * Gives every list element its shared behaviour: reading the item chain from a prototype made by
 * CreateItem, writing the items under the list's own element, and validating the items one by one
 * against the items of the matching definition list, with a translated label in front of the
 * result.
 */
#include "model/ZelXmlContainer.h"

#include <utility>

#include "platform/MessageText.h"

TZelXmlContainer::TZelXmlContainer(std::string tag, std::string labelKey)
    : TZelXmlNode(std::move(tag)), LabelKey(std::move(labelKey)) {}

void TZelXmlContainer::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // ItemsChanged runs only after the new chain is in Child, so an override sees the items just
    // read.
    Child = ReadChildren(CreateItem(), element, 0);
    ItemsChanged();
}

zel::XmlNode TZelXmlContainer::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (element && Child) WriteChain(Child.get(), document, element);
    return element;
}

TZelXmlNode* TZelXmlContainer::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                            TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* definition = TZelXmlNode::ValidateTree(Ok, Text, Fixed, Definitions, TrackUse);
    // A failed base check keeps its own text, unlabelled; an empty list passes with whatever text
    // the caller passed in.
    if (!Ok || !Child) return definition;
    // No definition list to check the items against (a hand-edited list id, or a catalogue
    // list without items): a failure the user can read, never a silent pass.
    auto* definitions = dynamic_cast<TZelXmlContainer*>(definition);
    if (definitions == nullptr || !definitions->Child) {
        Ok = false;
        Text = Label() + MissingText(definition != nullptr ? definition->Tag : Id);
        return definition;
    }
    Text = Label() + ValidateChain(Child.get(), Ok, Fixed, definitions->Child.get(), TrackUse);
    return definition;
}

void TZelXmlContainer::ClearChildrenUsed() {
    if (Child) Child->ClearUsed();
}

std::string TZelXmlContainer::Label() const {
    return LabelKey.empty() ? std::string() : zel::Text(LabelKey) + ": ";
}
