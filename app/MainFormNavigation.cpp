// Moving between the configuration pages: entering a sub-page saves a snapshot of the
// document, its Cancel restores it, its OK keeps the edits; the access gates in front of the
// advanced page and the maintenance menu; leaving the configuration with the question whether
// to save it; the main-menu buttons.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iostream>
#include <string>

#include "app/MainForm.h"
#include "app/logic/AccessLevelGrant.h"
#include "app/logic/Navigation.h"
#include "app/logic/StationRules.h"
#include "app/logic/SubPages.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/PasswordForm.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"
#include "ui/logic/AccessPasswords.h"
#include "ui/logic/MainGlobals.h"

namespace {

constexpr const char* kSystemInfoGroup = "SYSINFO";
constexpr const char* k6912NamePrefix = "ZEL-6912 ID-";

}  // namespace

void TMainForm::ConnectNavigation() {
    // The advanced page is entered through its access gate.
    const auto enter = [this](zel::PageId page) {
        const zel::SubPage* row = zel::SubPageOf(page);
        if (row != nullptr && row->Gated)
            AdvancedConfigBTNClick();
        else
            EnterSubPage(page);
    };
    OnIntent(configPage, &zel::ConfigPage::SubPageRequested, enter);
    OnIntent(modemPage, &zel::ModemPage::SubPageRequested, enter);
    for (const zel::SubPage& row : zel::SubPages()) {
        const zel::PageId page = row.Page;
        // Whatever page class stands there, its table buttons are its OK and Cancel.
        OnIntent(PageOf(page), &zel::Page::OkRequested, [this, page] { AcceptSubPage(page); });
        OnIntent(PageOf(page), &zel::Page::CancelRequested, [this, page] { CancelSubPage(page); });
    }
    OnIntent(mainPage, &zel::MainMenuPage::ConfigureSubstationRequested,
             [this] { ConfigureSubstationBTNClick(); });
    OnIntent(mainPage, &zel::MainMenuPage::MaintenanceRequested, [this] { MaintenanceBTNClick(); });
    const auto mainMenu = [this] { MainMenuConfigBTNClick(); };
    OnIntent(configPage, &zel::ConfigPage::MainMenuRequested, mainMenu);
    OnIntent(config6912Page, &zel::Config6912Page::MainMenuRequested, mainMenu);
    const auto cancel = [this] { ConfigCancelBTNClick(); };
    OnIntent(static_cast<zel::Page*>(configPage), &zel::Page::CancelRequested, cancel);
    OnIntent(static_cast<zel::Page*>(config6912Page), &zel::Page::CancelRequested, cancel);
    // The save page's main menu leaves the configuration too.
    OnIntent(savePage, &zel::SavePage::MainMenuRequested, [this] { MainMenuConfigBTNClick(); });
    const auto save = [this] { SaveConfigurationBTNClick(); };
    OnIntent(configPage, &zel::ConfigPage::SaveRequested, save);
    OnIntent(config6912Page, &zel::Config6912Page::SaveRequested, save);
}

bool TMainForm::TakeSnapshot(int level) {
    if (ConfigXml == nullptr) return false;
    if (ConfigXml->SaveToTempFile(level)) return true;
    ShowMessage(zel::FormatText(zel::Text("SNAPSHOT_SAVE_FAILED"), {ConfigXml->LastError}),
                zel::MessageBoxes::Kind::Error);
    return false;
}

void TMainForm::RestoreSnapshot(int level) {
    if (ConfigXml == nullptr) return;
    // The load replaces every item object; no page may keep rows of the old ones.
    for (zel::Page* page : pages_) page->ResetModels();
    if (!ConfigXml->LoadFromTempFile(level)) {
        ShowMessage(zel::FormatText(zel::Text("SNAPSHOT_RESTORE_FAILED"), {ConfigXml->LastError}),
                    zel::MessageBoxes::Kind::Error);
    }
    SelectConfiguredDeviceType();
}

void TMainForm::EnterSubPage(zel::PageId page) {
    const zel::SubPage* row = zel::SubPageOf(page);
    if (row == nullptr || !TakeSnapshot(row->Level)) return;
    ShowPage(page);
}

void TMainForm::AcceptSubPage(zel::PageId page) {
    const zel::SubPage* row = zel::SubPageOf(page);
    if (row == nullptr) return;
    switch (row->Ok) {
        case zel::SubPageOk::Station:
            StationOKBTNClick();
            return;
        case zel::SubPageOk::Parameters:
            ParametersOKBTNlick();
            return;
        case zel::SubPageOk::Modem:
            emailPage->ClearProvider();
            break;
        case zel::SubPageOk::SystemParameters:
            FillSystemParameterLists();
            break;
        case zel::SubPageOk::Refresh:
        case zel::SubPageOk::NoRefresh:
            break;
    }
    ShowPage(row->Parent);
    if (row->Ok != zel::SubPageOk::NoRefresh) UpdateConfigPageButtons();
}

void TMainForm::CancelSubPage(zel::PageId page) {
    const zel::SubPage* row = zel::SubPageOf(page);
    if (row == nullptr) return;
    if (row->Cancel == zel::SubPageCancel::Station) {
        StationCancelBTNClick();
        return;
    }
    if (row->Cancel == zel::SubPageCancel::ClearProvider) emailPage->ClearProvider();
    RestoreSnapshot(row->Level);
    ShowPage(row->Parent);
}

void TMainForm::StationOKBTNClick() {
    if (stationPage->AsksDataSendDelay()) {
        const std::string refusal =
            zel::DataSendDelayRefusal(CurrentDeviceType, stationPage->DataSendDelayText());
        if (!refusal.empty()) {
            ShowMessage(refusal, zel::MessageBoxes::Kind::Warning);
            return;
        }
    }
    FillSystemParameterLists();
    if (ConfigXml &&
        zel::FamilyOffers(ConfigXml->DeviceFamily, &zel::FamilyTraits::OwnConfigurationPage)) {
        stationPage->SetSystemName(k6912NamePrefix + stationPage->SystemIdText());
        SystemNameChange();
    }
    ShowPage(zel::ConfigMenuPage(ConfigXml ? ConfigXml->DeviceFamily : zel::kNoFamily));
    UpdateConfigPageButtons();
}

void TMainForm::StationCancelBTNClick() {
    // The type is still to be chosen (an empty configuration): back to the load page as it is.
    if (stationPage->DeviceTypeOpen()) {
        ShowPage(zel::PageId::loadPage);
        return;
    }
    RestoreSnapshot(1);
    ShowPage(zel::PageId::configPage);
}

void TMainForm::RemoveSensorsWithoutOutputs() {
    if (ConfigXml) zel::RemoveSensorsWithoutOutputs(*ConfigXml);
}

void TMainForm::ParametersOKBTNlick() {
    RemoveSensorsWithoutOutputs();
    FillSensorLists();
    ShowPage(zel::PageId::configPage);
    UpdateConfigPageButtons();
}

bool TMainForm::AskAccessLevel() {
    return zel::GrantAccessLevel(AccessLevel, *UiSeams().AccessTrust, std::cerr,
                                 [this](const zel::AccessPasswords& passwords) {
                                     TPasswordForm dialog(AccessLevel, passwords, *UiSeams().Boxes,
                                                          this);
                                     UiSeams().Dialogs->Run(dialog);
                                 });
}

void TMainForm::AdvancedConfigBTNClick() {
    if (ConfigXml == nullptr) return;
    const int family = ConfigXml->DeviceFamily;
    if (zel::AdvancedPageAsksPassword(family, AccessLevel) && !AskAccessLevel()) return;
    const bool hasSystemInfo =
        ConfigXml->Parameters &&
        TZelXmlNode::FindById(ConfigXml->Parameters->Child.get(), kSystemInfoGroup) != nullptr;
    const zel::SystemInfoListState state =
        zel::SystemInfoListFor(family, AccessLevel, hasSystemInfo, OperationMode);
    advancedPage->EnableList(zel::ParameterListId::SysInfoParameterList, state.Enabled);
    advancedPage->ShowList(zel::ParameterListId::SysInfoParameterList, state.Visible);
    EnterSubPage(zel::PageId::advancedPage);
}

void TMainForm::MaintenanceBTNClick() {
    if (!AskAccessLevel()) return;
    SetMenuCaption("MAINTENANCE");
    ShowPage(zel::PageId::settingsPage);
}

void TMainForm::MarkConfigurationKept() {
    if (ConfigXml != nullptr) unsaved_.MarkClean(*ConfigXml);
}

bool TMainForm::HasUnsavedChanges() const {
    return ConfigXml != nullptr && unsaved_.Pending(*ConfigXml);
}

zel::LeaveStep TMainForm::AskBeforeLeaving() {
    const zel::LeaveStep step = zel::DecideLeave(HasUnsavedChanges(), [this] {
        using Answer = zel::MessageBoxes::Answer;
        switch (UiSeams().Boxes->AskYesNoCancel(this, zel::KeyText("SAVE_CONFIG_CHANGES"))) {
            case Answer::Yes:
                return zel::SaveAnswer::Yes;
            case Answer::No:
                return zel::SaveAnswer::No;
            case Answer::Cancel:
                break;
        }
        return zel::SaveAnswer::Cancel;
    });
    if (step == zel::LeaveStep::SavePage) ShowPage(zel::PageId::savePage);
    return step;
}

void TMainForm::MainMenuConfigBTNClick() {
    if (AskBeforeLeaving() == zel::LeaveStep::Leave) MainMenuReturn();
}

void TMainForm::ConfigCancelBTNClick() {
    if (AskBeforeLeaving() != zel::LeaveStep::Leave) return;
    StationCaptionLabel->clear();
    ShowPage(zel::PageId::loadPage);
}

void TMainForm::SaveConfigurationBTNClick() { ShowPage(zel::PageId::savePage); }

void TMainForm::ConfigureSubstationBTNClick() {
    SetMenuCaption("CONFIGURE_SUBSTATION");
    // The substation list offers deletion only on the way to configuring a substation.
    selectStationPage->OfferDelete(true);
    CurrentDeviceType = nullptr;
    ShowPage(zel::PageId::loadPage);
}
