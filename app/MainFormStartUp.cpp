// The start-up sequence and the external tools of the main window.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <iostream>
#include <optional>
#include <vector>

#include "app/MainForm.h"
#include "app/logic/rules/StartUpRules.h"
#include "app/logic/rules/ToolPaths.h"
#include "app/pages/MenuPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

// The order here is the index order of toolPaths_ and of the configured paths in ProbeTools: 0 is
// Zel093 and 1 is ZelEditor.
constexpr std::array<zel::ExternalTool, 2> kTools = {zel::ExternalTool::Zel093,
                                                     zel::ExternalTool::ZelEditor};

}  // namespace

// startingUp_ is true only while RunStartUp runs. During that time a language load failure in
// LanguageCBChange ends the start-up instead of restoring the previous language.
bool TMainForm::StartUp() {
    startingUp_ = true;
    const bool started = RunStartUp();
    startingUp_ = false;
    return started;
}

// The order matters. Settings come first because the language is chosen from them, and the
// languages come before LanguageCBChange, which loads the texts and the catalogue. Any false
// return ends the start-up, leaving the start page as it is.
bool TMainForm::RunStartUp() {
    ShowPage(zel::PageId::startPage);
    startPage->ShowLoading(true);
    startPage->OfferTools(false, false);

    // The start page is on screen while the files load.
    if (const QScreen* screen = this->screen()) {
        // Centres the window on the available area of its screen.
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    repaint();
    // The busy cursor is held in an optional so it can be dropped before MainMenuReturn. On an
    // early return, its destructor releases it.
    std::optional<zel::BusyCursor> busy(std::in_place);
    // Lets the start page paint before the files load.
    QCoreApplication::processEvents();

    if (!LoadSettings()) return StartUpFailure(settingsXml_->LastError);
    CurrentSubStation = nullptr;
    if (!LoadLanguages()) return false;
    ReplaceDocument(std::make_unique<TZelConfigXml>("zelconfig"));
    ProbeTools();
    if (!LanguageCBChange()) return false;

    SetMenuCaption(zel::NoCaptionKey);
    startPage->ShowLoading(false);
    startPage->FocusConfigurator();
    busy.reset();
    // When neither tool was found there is nothing to offer on the start page, so the main menu
    // follows at once.
    if (toolPaths_[0].empty() && toolPaths_[1].empty()) MainMenuReturn();
    return true;
}

bool TMainForm::StartUpFailure(const std::string& text) {
    // Also on the terminal: the program may have been started where nobody sees the window.
    std::cerr << "zelprogrammer: " << text << '\n';
    ShowMessage(text, zel::MessageBoxes::Kind::Error);
    return false;
}

bool TMainForm::LoadSettings() {
    settingsXml_ = std::make_unique<TZelSettingsXml>("zelsettings");
    SettingsXml = settingsXml_.get();
    if (!settingsXml_->LoadFromFile()) return false;
    // An unreadable file was kept aside and the settings start empty: said once, here.
    if (!settingsXml_->Warning.empty()) {
        ShowMessage(settingsXml_->Warning, zel::MessageBoxes::Kind::Warning);
    }
    return true;
}

bool TMainForm::LoadLanguages() {
    languageXml_ = std::make_unique<TZelLanguageXml>();
    LanguageXml = languageXml_.get();
    if (!languageXml_->LoadFromFile(true)) return StartUpFailure(languageXml_->LastError);

    // Codes and name/id pairs are filled in the same order, so the chosen index points to the same
    // language in both. An absent list leaves both empty.
    std::vector<std::pair<std::string, std::string>> languages;
    std::vector<std::string> codes;
    if (languageXml_->Languages) {
        for (const TZelLanguage& language : languageXml_->Languages->Items()) {
            codes.push_back(language.Id);
            languages.emplace_back(language.Name, language.Id);
        }
    }
    const int chosen = zel::ChooseLanguageIndex(codes, zel::SettingsInUse(*settingsXml_).Language);
    mainPage->ShowLanguages(languages, chosen);
    // A negative index means there is no language to choose; the (possibly empty) list has already
    // been shown by this point.
    if (chosen < 0) return StartUpFailure("No languages available");
    return true;
}

// Each tool is located from its program name and its configured path. An empty result means the
// tool was not found, and its start button is not offered.
void TMainForm::ProbeTools() {
    const TZelSettings& settings = zel::SettingsInUse(*settingsXml_);
    const std::array<std::string, 2> configured = {settings.Zel093Path, settings.ZelEditorPath};
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        toolPaths_[i] = UiSeams().Tools->Locate(zel::ToolProgramName(kTools[i]), configured[i]);
    }
    startPage->OfferTools(!toolPaths_[0].empty(), !toolPaths_[1].empty());
}

void TMainForm::LaunchTool(int tool) {
    // at() throws std::out_of_range for any `tool` other than 0 or 1. An empty path does nothing.
    const std::string& path = toolPaths_.at(static_cast<std::size_t>(tool));
    if (path.empty()) return;
    if (!UiSeams().Tools->Start(path)) {
        ShowMessage(zel::FormatText(zel::Text("TOOL_START_FAILED"), {path}),
                    zel::MessageBoxes::Kind::Error);
    }
}
