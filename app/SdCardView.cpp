/*
 * Wires the SD-card features into the device-page frame. The constructor registers the branch for
 * the SD-card operation and connects buttons of the main menu, the maintenance page and the
 * SD-card page. The filling read runs SdCardFillingRead when the frame calls the branch with an
 * operation's token, and shows the result on the SD-card page. The card-reader copy needs no
 * device link: it asks for the drive and a target file, then runs CardReaderCopy under an
 * operation of its own.
 */
#include "app/SdCardView.h"

#include <optional>

#include "app/DevicePageFrame.h"
#include "app/FileChooser.h"
#include "app/WindowServices.h"
#include "app/WorkflowView.h"
#include "app/logic/workflows/CardReaderCopy.h"
#include "app/logic/workflows/SdCardFillingRead.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/SdCardPage.h"
#include "dialogs/SDCardForm.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

SdCardView::SdCardView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      page_(frame.PageAt<SdCardPage>(PageId::sdcardPage)) {
    setObjectName("SdCardView");
    // The maintenance button below only asks the frame to choose a link for omSDCard; this branch
    // is what the frame runs with the operation's token.
    frame.SetBranch(omSDCard,
                    [this](const OperationToken& operation) { SdCardFillingBranch(operation); });
    frame.OnIntent(this, &frame.PageAt<MainMenuPage>(PageId::mainPage),
                   &MainMenuPage::ReadSdCardRequested, [this] { ReadSDCardBTNClick(); });
    frame.OnIntent(this, &frame.PageAt<MaintenancePage>(PageId::settingsPage),
                   &MaintenancePage::SdCardRequested, [this] { frame_.ChooseLinkFor(omSDCard); });
    frame.OnIntent(this, &page_, &SdCardPage::BackRequested, [this] { SDCardCancelBTNClick(); });
    frame.OnIntent(this, &page_, &SdCardPage::MainMenuRequested,
                   [this] { MainMenuSDCardBTNClick(); });
}

void SdCardView::SdCardFillingBranch(const OperationToken& operation) {
    TZelConfigXml& document = frame_.Document();
    SdCardFillingRead read(document, window_.Catalogue(), window_.Link(), operation);
    WorkflowView view(window_);
    const SdCardFillingOutcome outcome = read.Run(view);
    // The view is finished before any outcome is judged, so every way out of the branch, the
    // refusal return included, leaves it finished.
    view.Finish();
    // On refusal nothing below runs: the page, the caption and the shown page stay as they were.
    if (DevicePageRefused(frame_, outcome)) return;
    page_.ShowFilling(outcome.Filling);
    window_.SetStationCaption(document.Name);
    window_.ShowPage(PageId::sdcardPage);
}

void SdCardView::SDCardCancelBTNClick() { frame_.GoBack(DevicePageFrame::Back::LinkChoice); }

void SdCardView::MainMenuSDCardBTNClick() { frame_.GoBack(DevicePageFrame::Back::MainMenu); }

void SdCardView::ReadSDCardBTNClick() {
    const Seams& seams = window_.UiSeams();
    RemovableVolume drive;
    {
        TSDCardForm dialog(*seams.Drives, drive, window_.Widget());
        if (!seams.Dialogs->Run(dialog)) return;
    }
    const std::optional<QString> chosen =
        seams.Files->SaveFile(window_.Widget(), {Q(Text("SAVE_TO_FILE")), "Data (*.txt)", "txt"});
    if (!chosen) return;

    // The copy is an operation of its own (no device call, but the wait page's Cancel).
    const OperationToken operation = window_.StartOperation();
    // When the token tests false, the copy does not start and nothing is shown.
    if (!operation) return;
    CardReaderCopy copy(drive, S(*chosen), operation);
    WorkflowView view(window_);
    const CardCopyOutcome outcome = copy.Run(view);
    // A file that could not be opened stops before the wait page: the menu stays as it is.
    const bool copied = view.Started();
    view.Finish();
    // Done and Failed both show the outcome's message, as information or as an error; Cancelled
    // shows nothing.
    switch (outcome.Ended) {
        case CardCopyOutcome::Result::Done:
            window_.ShowMessage(outcome.Message);
            break;
        case CardCopyOutcome::Result::Cancelled:
            break;
        case CardCopyOutcome::Result::Failed:
            window_.ShowMessage(outcome.Message, MessageBoxes::Kind::Error);
            break;
    }
    if (copied) window_.ShowPage(PageId::mainPage);
}

}  // namespace zel
