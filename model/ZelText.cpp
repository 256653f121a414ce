#include "model/ZelText.h"

#include "model/ZelTexts.h"

TZelText::TZelText() : TZelXmlNode("text") {}

TZelText::~TZelText() = default;

std::unique_ptr<TZelXmlNode> TZelText::CreateNew() const {
    auto text = std::make_unique<TZelText>();
    text->Document = Document;
    return text;
}

void TZelText::Read(const zel::XmlNode& element) {
    // Only the key: a "nameid" here would look a text up while the texts are being read.
    Element = element;
    Id = GetAttribute(element, "id");
    Completed = false;
    const std::string language = TZelTexts::CurrentLanguage();
    Value = GetChildText(element, language);
    if (!Value.empty() || language == TZelTexts::FallbackLanguage) return;
    Value = GetChildText(element, TZelTexts::FallbackLanguage);
    // An empty text is not recorded: the lookup shows the key and records that instead.
    if (!Value.empty() && Document) Completed = AddTextChild(*Document, element, language, Value);
}
