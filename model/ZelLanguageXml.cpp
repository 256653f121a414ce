/*
 * The language file is loaded into either the language list or the texts, and the parsed document
 * is kept alive for the texts that point into it. A lookup installed behind zel::Text answers from
 * those texts. A file-level pointer records which instance installed that lookup, so that only
 * this instance removes it when destroyed. Loading texts installs the lookup and then calls
 * SaveToFile, which writes whatever Document holds.
 */
#include "model/ZelLanguageXml.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/XmlHelpers.h"

namespace {

// The language file whose lookup zel::Text uses, if any.
TZelLanguageXml* installedLookup = nullptr;

template <class T>
std::unique_ptr<T> Adopt(std::unique_ptr<TZelXmlNode> head) {
    return std::unique_ptr<T>(static_cast<T*>(head.release()));
}

}  // namespace

TZelLanguageXml::TZelLanguageXml() : TZelXmlNode("zellanguage") {}

TZelLanguageXml::~TZelLanguageXml() {
    // The installed lambda captures this, so it is removed here. Destroying any other instance
    // leaves zel::Text untouched.
    if (installedLookup == this) {
        zel::SetTextLookup({});
        installedLookup = nullptr;
    }
    // Texts point into Document: let them go first.
    Texts.reset();
}

bool TZelLanguageXml::LoadFromFile(bool withLanguages) {
    std::string path;
    try {
        path = zel::DataPaths::LanguageReadFile();
        auto document = std::make_unique<zel::XmlDocument>();
        document->Load(path);
        // The size check runs before any element is read. A failure returns without touching what
        // was loaded before.
        if (std::string tooLarge = zel::TooLargeText(*document, path, zel::kTooLargeFormat);
            !tooLarge.empty()) {
            LastError = std::move(tooLarge);
            return false;
        }
        std::vector<zel::XmlNode> roots = document->GetElementsByTagName(Tag);
        if (roots.empty()) {
            LastError = "File " + path + " is not a valid " + Tag + " file!";
            return false;
        }
        if (withLanguages) {
            Languages = zel::ReadChain<TZelLanguages>(roots.front());
            // Texts already read keep the document they point into (and its additions).
            if (!Texts) Document = std::move(document);
            return true;
        }
        // Texts point into the current document, so they are dropped before Document is replaced.
        Texts.reset();
        Document = std::move(document);
        auto prototype = std::make_unique<TZelTexts>();
        // The prototype carries the document and this owner into the read of the text lists.
        prototype->Document = Document.get();
        prototype->Owner = this;
        Texts = Adopt<TZelTexts>(ReadChildren(std::move(prototype), roots.front(), 0));
        int completed = 0;
        // The Completed counts of all text lists are summed, and that sum decides whether the one
        // save happens.
        for (TZelTexts& texts : zel::Chain<TZelTexts>(Texts.get())) completed += texts.Completed;
        InstallLookup();
        // One save for every text completed: the result shows in LastError only.
        if (completed > 0) SaveToFile();
        return true;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

bool TZelLanguageXml::SaveToFile() {
    std::string path;
    try {
        path = zel::DataPaths::LanguageWriteFile();
        std::string why;
        if (!Document || !Document->Save(path, &why)) {
            LastError = zel::WithReason("Could not save " + Tag + " file to " + path, why);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

void TZelLanguageXml::InstallLookup() {
    zel::SetTextLookup(
        [this](std::string_view key) { return Texts ? Texts->GetText(key) : std::string(key); });
    installedLookup = this;
}
