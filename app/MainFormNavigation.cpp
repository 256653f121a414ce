// Moving between the configuration pages: the sub-pages connected to the editing controller
// (entered with a snapshot, cancelled with its restore); the access gate in front of the
// maintenance menu; leaving the configuration with the question whether to save it; the
// main-menu buttons.

#include <QLabel>
#include <optional>

#include "app/MainForm.h"
#include "app/QtEditingView.h"
#include "app/logic/workflows/EditingFlow.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/rules/SubPages.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/ParameterGroupPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/QtText.h"

void TMainForm::ConnectNavigation() {
    zel::EditingFlow& edit = *editing_;
    const auto enter = [&edit](zel::PageId page) { edit.EnterSubPage(page); };
    OnIntent(configPage, &zel::ConfigPage::SubPageRequested, enter);
    OnIntent(modemPage, &zel::ModemPage::SubPageRequested, enter);
    for (const zel::SubPage& row : zel::SubPages()) {
        const zel::PageId page = row.Page;
        // Whatever page class stands there, its table buttons are its OK and Cancel.
        OnIntent(PageOf(page), &zel::Page::OkPressed, [this, &edit, page] {
            // The station page's OK rebuilds the parameter lists and sets the menu's buttons,
            // each a rebuild of its own that would compare the document; the press compares it
            // once for all of them.
            std::optional<zel::UnsavedChanges::Rebuild> press;
            if (page == zel::PageId::stationPage) press.emplace(unsaved_, ConfigXml);
            edit.AcceptSubPage(page);
        });
        OnIntent(PageOf(page), &zel::Page::CancelPressed,
                 [&edit, page] { edit.CancelSubPage(page); });
    }
    OnIntent(mainPage, &zel::MainMenuPage::ConfigureSubstationRequested,
             [this] { linkChoice_->ConfigureSubstationBTNClick(); });
    OnIntent(mainPage, &zel::MainMenuPage::MaintenanceRequested, [this] {
        if (!editingView_->AskAccessLevel()) return;
        SetMenuCaption("MAINTENANCE");
        ShowPage(zel::PageId::settingsPage);
    });
    // Leaving the configuration (either configuration menu, or the save page's main menu):
    // with unsaved changes "SAVE_CONFIG_CHANGES" is asked first (app/logic/rules/UnsavedChanges.h).
    const auto mainMenu = [this] {
        if (AskBeforeLeaving() == zel::LeaveStep::Leave) MainMenuReturn();
    };
    OnIntent(configPage, &zel::ConfigPage::MainMenuRequested, mainMenu);
    OnIntent(config6912Page, &zel::Config6912Page::MainMenuRequested, mainMenu);
    OnIntent(savePage, &zel::SavePage::MainMenuRequested, mainMenu);
    const auto cancel = [this] {
        if (AskBeforeLeaving() != zel::LeaveStep::Leave) return;
        StationCaptionLabel->clear();
        ShowPage(zel::PageId::loadPage);
    };
    OnIntent(static_cast<zel::Page*>(configPage), &zel::Page::CancelPressed, cancel);
    OnIntent(static_cast<zel::Page*>(config6912Page), &zel::Page::CancelPressed, cancel);
    const auto save = [this] { ShowPage(zel::PageId::savePage); };
    OnIntent(configPage, &zel::ConfigPage::SaveRequested, save);
    OnIntent(config6912Page, &zel::Config6912Page::SaveRequested, save);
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
