#pragma once
// The "languages" list of the language file.

#include <memory>

#include "model/ZelXmlNode.h"

class TZelLanguages : public TZelXmlNode {
public:
    TZelLanguages();
    ~TZelLanguages() override;

    std::unique_ptr<TZelXmlNode> Child;  // chain of TZelLanguage, in file order

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    // Reads the "language" entries; an entry whose code is not a valid language code is
    // skipped.
    void Read(const zel::XmlNode& element) override;
};
