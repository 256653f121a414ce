/*
 * Runs the actual-values page. The constructor registers the dispatcher's branch for
 * omActualValues and connects the main menu's and the page's intents to the handlers below. The
 * branch and the connect toggle both connect through the frame on the wait page and start the
 * watch when the link opens. The watch then reports back through Values, Error and ReadingFailed.
 * Each way out stops the watch before the frame leaves the page, so no refresh starts while the
 * link closes.
 */
#include "app/ActualValuesView.h"

#include "app/DevicePageFrame.h"
#include "app/QtStepTimer.h"
#include "app/WindowServices.h"
#include "app/pages/MenuPages.h"
#include "app/pages/TagPages.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

// The members are built in declaration order, so frame_, window_ and page_ are ready before
// watch_. The watch gets the document slot, the window, this view as its listener and a Qt step
// timer that it owns.
ActualValuesView::ActualValuesView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      page_(frame.PageAt<ActualPage>(PageId::actualPage)),
      watch_(frame.Slot(), frame.Window(), *this, std::make_unique<QtStepTimer>()) {
    // The name by which this view is found among the window's children.
    setObjectName("ActualValuesView");
    frame.SetBranch(omActualValues,
                    [this](const OperationToken& operation) { ActualValuesBranch(operation); });
    // The main menu's request only opens the link choice; once a link is chosen, the dispatcher
    // runs the branch set above.
    frame.OnIntent(this, &frame.PageAt<MainMenuPage>(PageId::mainPage),
                   &MainMenuPage::ReadActualValuesRequested,
                   [this] { frame_.ChooseLinkFor(omActualValues); });
    frame.OnIntent(this, &page_, &ActualPage::ConnectToggleRequested,
                   [this] { ActualValuesConnectToggleBTNClick(); });
    // CancelPressed is declared on Page, so the page is cast to its base to match the member
    // pointer.
    frame.OnIntent(this, static_cast<Page*>(&page_), &Page::CancelPressed,
                   [this] { CancelActualBTNClick(); });
    frame.OnIntent(this, &page_, &ActualPage::MainMenuRequested,
                   [this] { MainMenuActualValuesBTNClick(); });
}

void ActualValuesView::Values() { window_.FillTagLists(); }

void ActualValuesView::Error(const std::string& text) { frame_.ShowError(text); }

// The toggle stops the worker, closes the link and shows the disconnected texts.
void ActualValuesView::ReadingFailed() { ActualValuesConnectToggleBTNClick(); }

// Runs with a token that SetBranch's wrapper has already started, so this path does not start an
// operation of its own.
void ActualValuesView::ActualValuesBranch(const OperationToken& operation) {
    const DevicePageLink read = frame_.ConnectDevicePage({}, operation);
    // Left: the user left the wait page, so nothing is shown and the watch stays stopped.
    if (read.Ended == DevicePageOutcome::Result::Left) return;
    if (read.Ended == DevicePageOutcome::Result::Refused) {
        page_.ShowConnected(false);
        page_.ResetModels();
        window_.ShowPage(PageId::actualPage);
        window_.ShowDeviceFailure(read.Error, read.Cancelled);
        return;
    }
    page_.ShowConnected(true);
    window_.SelectConfiguredDeviceType();
    window_.ShowPage(PageId::actualPage);
    watch_.Start();
}

void ActualValuesView::ActualValuesConnectToggleBTNClick() {
    // A running worker means the page is connected, so this click disconnects. The watch is
    // stopped first so that no new step starts while the link closes.
    if (watch_.Worker().Running()) {
        watch_.Stop();
        // A refresh under way keeps the link until it has returned.
        window_.LeaveDevicePage([this] { page_.ShowConnected(false); });
        return;
    }
    // Nothing starts under a running device call.
    const OperationToken operation = window_.StartOperation();
    // No token: another operation holds the window, and the click does nothing.
    if (!operation) return;
    const DevicePageLink read = frame_.ConnectDevicePage({}, operation);
    if (read.Ended == DevicePageOutcome::Result::Left) return;
    if (read.Ended == DevicePageOutcome::Result::Refused) {
        page_.ResetModels();
        window_.ShowDeviceFailure(read.Error, read.Cancelled);
    } else {
        window_.SelectConfiguredDeviceType();
        page_.ShowConnected(true);
        watch_.Start();
    }
    // The page is shown after both outcomes, on refusal with emptied models and the failure box.
    window_.ShowPage(PageId::actualPage);
}

void ActualValuesView::CancelActualBTNClick() {
    // Stopped before leaving, so no step runs against a link that is closing.
    watch_.Stop();
    frame_.LeaveTo(DevicePageFrame::Back::LinkChoice);
}

void ActualValuesView::MainMenuActualValuesBTNClick() {
    watch_.Stop();
    frame_.LeaveTo(DevicePageFrame::Back::MainMenu);
}

}  // namespace zel
