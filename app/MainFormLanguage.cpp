// The language switch of the main window: texts and catalogue, the combo boxes filled from
// the catalogue, and every caption.

#include <QComboBox>
#include <QLabel>
#include <memory>
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rules/HelpPages.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/logic/rules/StartUpRules.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/StationPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

// Texts of `language` answer every lookup again (after a scratch copy that had taken over the
// lookup was dropped).
void InstallTexts(TZelLanguageXml& language) {
    zel::SetTextLookup([&language](std::string_view key) {
        return language.Texts ? language.Texts->GetText(key) : std::string(key);
    });
}

}  // namespace

bool TMainForm::LanguageCBChange() {
    const std::optional<std::string> chosen = mainPage->ChosenLanguage();
    if (!chosen) return true;
    TZelSettings& settings = zel::SettingsInUse(*settingsXml_);
    const std::string previous = settings.Language;
    const auto keepPrevious = [&] { mainPage->ChooseLanguage(previous); };
    // The catalogue must not change under a running device call.
    if (activity_.Busy()) {
        keepPrevious();
        return false;
    }
    std::string failure;
    {
        zel::BusyCursor busy;
        settings.Language = *chosen;
        failure = LoadLanguageAndCatalogue();
    }
    if (!failure.empty()) {
        if (startingUp_) return StartUpFailure(failure);
        // The program goes on in the language it had, with the configuration it has.
        settings.Language = previous;
        keepPrevious();
        ShowMessage(failure, zel::MessageBoxes::Kind::Error);
        return false;
    }
    zel::BusyCursor busy;
    FillCatalogueChoices();
    CurrentDeviceType = nullptr;
    SelectConfiguredDeviceType();
    HelpFileName = zel::HelpFolderOf(zel::DataPaths::Folders().Program, settings.Language);
    StationCaptionLabel->clear();
    SetMenuCaption("MAIN_MENU");
    Retranslate();
    return true;
}

std::string TMainForm::LoadLanguageAndCatalogue() {
    // The texts first: the catalogue's names are resolved in the language current while it
    // is read. Loading them installs their lookup; a failed load leaves the old one.
    auto texts = std::make_unique<TZelLanguageXml>();
    if (!texts->LoadFromFile(false)) return texts->LastError;
    auto catalogue = std::make_unique<TZelProgramXml>();
    if (!catalogue->LoadFromFile()) {
        std::string failure = catalogue->LastError;
        texts.reset();
        InstallTexts(*languageXml_);
        return failure;
    }
    texts->Languages = std::move(languageXml_->Languages);
    languageXml_ = std::move(texts);
    LanguageXml = languageXml_.get();
    ReplaceCatalogue(std::move(catalogue));
    return {};
}

void TMainForm::FillCatalogueChoices() {
    selectPortPage->FillBaudRates(zel::BaudRateChoices(*ProgramXml));
    selectPortPage->FillFamilies();
    selectPortPage->Preset(zel::PresetForProtocol(zel::SettingsInUse(*settingsXml_).Protocol));
    emailPage->FillProviders(zel::ProviderChoices(*ProgramXml));
    stationPage->FillDeviceTypes(zel::DeviceTypeChoices(*ProgramXml));
}

void TMainForm::Retranslate() {
    titleCaptions_.SetSource(TarnwickInterfaceLBL, [] {
        if (ProgramXml == nullptr) return zel::KeyText("TARNWICK_INTERFACE");
        return zel::KeyText("TARNWICK_INTERFACE") +
               zel::Q(zel::CatalogueVersionSuffix(ProgramXml->Major, ProgramXml->Minor,
                                                  ProgramXml->Revision));
    });
    titleCaptions_.Apply();
    for (zel::Page* page : pages_) page->Retranslate();
    UiSeams().Help->Retranslate();
}
