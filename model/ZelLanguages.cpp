#include "model/ZelLanguages.h"

#include <utility>

#include "model/ZelLanguage.h"

TZelLanguages::TZelLanguages() : TZelXmlNode("languages") {}

TZelLanguages::~TZelLanguages() = default;

std::unique_ptr<TZelXmlNode> TZelLanguages::CreateNew() const {
    return std::make_unique<TZelLanguages>();
}

void TZelLanguages::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Child = ReadChildren(std::make_unique<TZelLanguage>(), element, 0);
    // Unlink the entries with unusable codes, one at a time (no recursion along the chain).
    std::unique_ptr<TZelXmlNode>* link = &Child;
    while (*link) {
        if (TZelLanguage::IsValidCode((*link)->Id)) {
            link = &(*link)->Next;
        } else {
            std::unique_ptr<TZelXmlNode> dropped = std::move(*link);
            *link = std::move(dropped->Next);
        }
    }
}
