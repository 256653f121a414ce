#pragma once
// One message key of the language file and its text in the current language.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"
#include "platform/XmlDom.h"

class TZelText : public TZelXmlNode {
public:
    TZelText();
    ~TZelText() override;

    zel::XmlNode Element;  // its own element, the parent of new language children
    std::string Value;     // the text in the language current when it was read

    // The document Element lives in; additions go there. Set by the texts list.
    zel::XmlDocument* Document = nullptr;
    // True when Read gave the element a child for the current language (see Read).
    bool Completed = false;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    // Id := "id"; Value := the text of the current language's child. When that is empty the
    // English text is taken, and when that is not empty either it is also added to the
    // element as the current language's text, ready for a translator. The caller saves.
    void Read(const zel::XmlNode& element) override;
};
