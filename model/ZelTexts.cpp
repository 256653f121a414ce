/*
 * Holds the language file's message texts as a chain read from the "texts" element and answers
 * lookups by key, growing the file when a key or its text is missing. Read builds the chain in
 * file order and counts texts that were completed with English. GetText searches linearly; a
 * missing key is appended to the chain and, when a document and element are known, to the DOM. The
 * file is then saved through the owning language file, so Document, Element and Owner must all be
 * set for an addition to reach disk.
 */
#include "model/ZelTexts.h"

#include <utility>

#include "model/Globals.h"
#include "model/ZelLanguage.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelText.h"

TZelTexts::TZelTexts() : TZelXmlNode("texts") {}

TZelTexts::~TZelTexts() = default;

std::unique_ptr<TZelXmlNode> TZelTexts::CreateNew() const {
    auto texts = std::make_unique<TZelTexts>();
    texts->Document = Document;
    texts->Owner = Owner;
    return texts;
}

void TZelTexts::Read(const zel::XmlNode& element) {
    Element = element;
    TZelXmlNode::Read(element);
    Child.reset();
    Completed = 0;
    // tail tracks the last text so each append takes constant time instead of a walk along the
    // chain.
    TZelXmlNode* tail = nullptr;
    for (zel::XmlNode node = element.FirstChild(); node; node = node.NextSibling()) {
        if (!node.IsElement()) continue;
        auto text = std::make_unique<TZelText>();
        text->Document = Document;
        text->Read(node);
        if (text->Completed) ++Completed;
        TZelXmlNode* added = text.get();
        if (tail)
            tail->Next = std::move(text);
        else
            Child = std::move(text);
        tail = added;
    }
}

std::string TZelTexts::GetText(std::string_view key) {
    // An empty key could never be given a text and would rewrite the file at every call.
    if (key.empty()) return {};
    TZelText* entry = nullptr;
    for (TZelText& text : zel::Chain<TZelText>(Child)) {
        if (text.Id == key) {
            entry = &text;
            break;
        }
    }
    bool changed = false;
    if (entry == nullptr) {
        auto text = std::make_unique<TZelText>();
        text->Id = std::string(key);
        text->Document = Document;
        // Without a document or element the key is still kept in memory, so later lookups find it,
        // but nothing is written or saved.
        if (Document && Element) {
            text->Element = text->Write(*Document, Element);
            changed = static_cast<bool>(text->Element);
        }
        entry = static_cast<TZelText*>(Append(Child, std::move(text)));
    }
    if (entry->Value.empty()) {
        entry->Value = std::string(key);
        if (Document && entry->Element &&
            AddTextChild(*Document, entry->Element, CurrentLanguage(), key))
            changed = true;
    }
    // The save's result is not reported here: LastError of the language file keeps it.
    if (changed && Owner) Owner->SaveToFile();
    return entry->Value;
}

std::string TZelTexts::CurrentLanguage() {
    if (SettingsXml && SettingsXml->Settings &&
        TZelLanguage::IsValidCode(SettingsXml->Settings->Language))
        return SettingsXml->Settings->Language;
    return std::string(FallbackLanguage);
}
