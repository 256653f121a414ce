/*
 * Language entries, and the check of language codes. Example: "de-CH" and "x_1" pass; "-de", "1x"
 * and an empty code fail.
 */
#include "model/ZelLanguage.h"

TZelLanguage::TZelLanguage() : TZelXmlNode("language") {}

TZelLanguage::~TZelLanguage() = default;

std::unique_ptr<TZelXmlNode> TZelLanguage::CreateNew() const {
    return std::make_unique<TZelLanguage>();
}

bool TZelLanguage::IsValidCode(std::string_view code) {
    if (code.empty()) return false;
    for (char c : code) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    char first = code.front();
    return first != '-' && !(first >= '0' && first <= '9');
}
