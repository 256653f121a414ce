#pragma once
// The "languages" list of the language file.

#include "model/ZelLanguage.h"
#include "model/ZelXmlContainer.h"

class TZelLanguages : public TZelXmlList<TZelLanguages, TZelLanguage> {
public:
    TZelLanguages();
    ~TZelLanguages() override;

    // Reads the "language" entries; an entry whose code is not a valid language code is
    // skipped.
    void Read(const zel::XmlNode& element) override;
};
