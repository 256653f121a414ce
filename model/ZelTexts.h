#pragma once
// The "texts" list of the language file and the lookup of a message key's text.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelXmlNode.h"
#include "platform/XmlDom.h"

class TZelLanguageXml;

class TZelTexts : public TZelXmlNode {
public:
    static constexpr std::string_view FallbackLanguage = "ENG";

    TZelTexts();
    ~TZelTexts() override;

    zel::XmlNode Element;                // the "texts" element, parent of new "text" elements
    std::unique_ptr<TZelXmlNode> Child;  // chain of TZelText, in file order

    // The document Element lives in, and the language file that saves it after an addition.
    zel::XmlDocument* Document = nullptr;
    TZelLanguageXml* Owner = nullptr;
    // How many texts Read completed with the English text.
    int Completed = 0;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    // Every element child becomes one text, whatever its name; comments and other nodes are
    // left in the file and skipped.
    void Read(const zel::XmlNode& element) override;

    // The key's text in the current language. A key missing from the file is added to it with
    // the key as its text, and the file is saved; a key whose text is empty in the current
    // language and in English is the key itself, recorded likewise.
    std::string GetText(std::string_view key);

    // The language of every lookup: the settings' language when it is a valid code, else
    // the fallback language.
    static std::string CurrentLanguage();
};
