/*
 * Wires the GPS page into the device-page frame. The constructor registers the omGpsInfo branch
 * and hooks the maintenance request and the page's two ways out. The branch clears the page,
 * connects through the frame under a refusal check, then starts the watch. The watch reports
 * positions, errors and read failures back through the listener methods. Each way out stops the
 * watch before the frame leaves the page.
 */
#include "app/GpsView.h"

#include "app/DevicePageFrame.h"
#include "app/QtStepTimer.h"
#include "app/WindowServices.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/MenuPages.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

GpsView::GpsView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent),
      frame_(frame),
      window_(frame.Window()),
      page_(frame.PageAt<GpsInfoPage>(PageId::gpsinfoPage)),
      watch_(frame.Slot(), frame.Window(), *this, std::make_unique<QtStepTimer>()) {
    setObjectName("GpsView");
    frame.SetBranch(omGpsInfo,
                    [this](const OperationToken& operation) { GpsInfoBranch(operation); });
    // The maintenance request does not open the page itself: it asks the frame to choose a link
    // for omGpsInfo, which leads to the branch registered above.
    frame.OnIntent(this, &frame.PageAt<MaintenancePage>(PageId::settingsPage),
                   &MaintenancePage::GpsInfoRequested,
                   [this] { frame_.ChooseLinkFor(omGpsInfo); });
    // CancelPressed is declared on Page, so the page is passed as a Page* to match the signal's
    // class.
    frame.OnIntent(this, static_cast<Page*>(&page_), &Page::CancelPressed,
                   [this] { GPSInfoCancelBTNClick(); });
    frame.OnIntent(this, &page_, &GpsInfoPage::MainMenuRequested,
                   [this] { MainMenuGPSInfoBTNClick(); });
}

void GpsView::Position(const std::string& latitude, const std::string& longitude,
                       const std::string& satellites) {
    page_.ShowPosition(latitude, longitude, satellites);
}

void GpsView::Error(const std::string& text) { frame_.ShowError(text); }

// A failed reading leaves the same way as the page's Cancel: the watch stops and the frame returns
// to the link choice.
void GpsView::ReadingFailed() { GPSInfoCancelBTNClick(); }

void GpsView::GpsInfoBranch(const OperationToken& operation) {
    // Cleared before connecting, so a position read from an earlier station is never shown while
    // this one connects or is refused.
    page_.Clear();
    DevicePageRequest request;
    // A receiver reached only as a configured sensor: without one the function is not there
    // for this station.
    request.Refusal = [](const TZelConfigXml& document) {
        // An empty string lets the connection go ahead; any text refuses it and is what the user
        // is shown.
        return GpsWatch::Readable(document) ? std::string()
                                            : Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE");
    };
    if (DevicePageRefused(frame_, frame_.ConnectDevicePage(request, operation))) return;
    window_.SetStationCaption(frame_.Document().Name);
    // The watch starts only after the connection was accepted, and before the page appears.
    watch_.Start();
    window_.ShowPage(PageId::gpsinfoPage);
}

void GpsView::GPSInfoCancelBTNClick() {
    watch_.Stop();
    frame_.LeaveTo(DevicePageFrame::Back::LinkChoice);
}

void GpsView::MainMenuGPSInfoBTNClick() {
    watch_.Stop();
    frame_.LeaveTo(DevicePageFrame::Back::MainMenu);
}

}  // namespace zel
