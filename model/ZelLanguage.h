#pragma once
// One entry of the language list: `Id` is the language code, `Name` the name shown.

#include <memory>
#include <string_view>

#include "model/ZelXmlNode.h"

class TZelLanguage : public TZelXmlNode {
public:
    TZelLanguage();
    ~TZelLanguage() override;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;

    // A code names elements of the language file and help files, so it must be letters,
    // digits, '_' or '-' only, and start like an element name (not with a digit or '-').
    static bool IsValidCode(std::string_view code);
};
