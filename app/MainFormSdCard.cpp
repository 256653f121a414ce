// SD cards: how full the card inside a connected substation is (the dispatcher's branch of the
// SD-card operation and its page), and reading the data log of a card put into a card reader
// of the PC.

#include <QLabel>
#include <optional>

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/CardReaderCopy.h"
#include "app/logic/SdCardFillingRead.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/SdCardPage.h"
#include "dialogs/SDCardForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::ConnectSdCardAndProbe() {
    OnIntent(mainPage, &zel::MainMenuPage::ReadSdCardRequested, [this] { ReadSDCardBTNClick(); });
    OnIntent(settingsPage, &zel::MaintenancePage::SdCardRequested,
             [this] { StartOperation(omSDCard); });
    OnIntent(sdcardPage, &zel::SdCardPage::BackRequested, [this] { SDCardCancelBTNClick(); });
    OnIntent(sdcardPage, &zel::SdCardPage::MainMenuRequested, [this] { MainMenuSDCardBTNClick(); });
    SetOperationBranch(omSDCard, [this] { SdCardFillingBranch(); });
    SetOperationBranch(omSensorParameters, [this] { SensorParametersBranch(); });
}

void TMainForm::SdCardFillingBranch() {
    zel::SdCardFillingRead read(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::SdCardFillingOutcome outcome = read.Run(view);
    view.Finish();
    if (DevicePageRefused(outcome)) return;
    sdcardPage->ShowFilling(outcome.Filling);
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    ShowPage(zel::PageId::sdcardPage);
}

void TMainForm::SDCardCancelBTNClick() { LinkChoiceReturn(); }

void TMainForm::MainMenuSDCardBTNClick() { MainMenuReturn(); }

void TMainForm::ReadSDCardBTNClick() {
    zel::RemovableVolume drive;
    {
        TSDCardForm dialog(*UiSeams().Drives, drive, this);
        if (!UiSeams().Dialogs->Run(dialog)) return;
    }
    const std::optional<QString> chosen =
        UiSeams().Files->SaveFile(this, {zel::Q(zel::Text("SAVE_TO_FILE")), "Data (*.txt)", "txt"});
    if (!chosen) return;

    zel::CardReaderCopy copy(drive, zel::S(*chosen), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::CardCopyOutcome outcome = copy.Run(view);
    // A file that could not be opened stops before the wait page: the menu stays as it is.
    const bool copied = view.Started();
    view.Finish();
    switch (outcome.Ended) {
        case zel::CardCopyOutcome::Result::Done:
            ShowMessage(outcome.Message);
            break;
        case zel::CardCopyOutcome::Result::Cancelled:
            break;
        case zel::CardCopyOutcome::Result::Failed:
            ShowMessage(outcome.Message, zel::MessageBoxes::Kind::Error);
            break;
    }
    if (copied) ShowPage(zel::PageId::mainPage);
}
