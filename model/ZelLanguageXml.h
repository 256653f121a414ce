#pragma once
// The language file "zellanguage.xml": the list of languages and the text of every message
// key in every language. The file completes itself: a key looked up but missing, and a text
// missing in the current language, are added to the document, which is then saved.
//
// The document stays alive as long as texts point into it; additions go into that document
// and it is the one saved.

#include <memory>
#include <string>

#include "model/ZelLanguages.h"
#include "model/ZelTexts.h"
#include "model/ZelXmlNode.h"
#include "platform/XmlDom.h"

class TZelLanguageXml : public TZelXmlNode {
public:
    TZelLanguageXml();
    // Removes its lookup from zel::Text when it installed one.
    ~TZelLanguageXml() override;

    std::unique_ptr<zel::XmlDocument> Document;  // the file the texts were read from
    std::string LastError;
    std::unique_ptr<TZelLanguages> Languages;
    std::unique_ptr<TZelTexts> Texts;

    // With `withLanguages` set, (re)reads only the language list; otherwise only the texts
    // (in the current language), then installs the lookup behind zel::Text and saves the file
    // once when texts were completed. False with LastError when the file has no
    // "zellanguage" element; what was loaded before stays as it was.
    bool LoadFromFile(bool withLanguages);
    // Saves Document atomically; false with LastError on failure.
    bool SaveToFile();

private:
    void InstallLookup();
};
