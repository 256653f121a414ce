#include "model/ZelLanguages.h"

#include <memory>
#include <utility>

TZelLanguages::TZelLanguages() : TZelXmlList("languages") {}

TZelLanguages::~TZelLanguages() = default;

void TZelLanguages::Read(const zel::XmlNode& element) {
    TZelXmlList::Read(element);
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
