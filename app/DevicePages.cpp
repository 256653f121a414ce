/*
 * Builds the shared frame and the seven device views, each parented to the window widget and held
 * by a unique_ptr. The firmware upgrade has no view object: its branch and its maintenance-page
 * intent are wired here. StopWatches stops the views that run a periodic worker or session.
 */
#include "app/DevicePages.h"

#include <QWidget>

#include "app/ActualValuesView.h"
#include "app/DownloadView.h"
#include "app/FirmwareView.h"
#include "app/GpsView.h"
#include "app/GsmView.h"
#include "app/SdCardView.h"
#include "app/SensorProbeView.h"
#include "app/TerminalView.h"
#include "app/pages/MenuPages.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

DevicePages::DevicePages(WindowServices& window, LinkChoiceFlow& linkChoice)
    : frame_(window, linkChoice),
      actualValues_(std::make_unique<ActualValuesView>(frame_, window.Widget())),
      terminal_(std::make_unique<TerminalView>(frame_, window.Widget())),
      gsm_(std::make_unique<GsmView>(frame_, window.Widget())),
      gps_(std::make_unique<GpsView>(frame_, window.Widget())),
      sdCard_(std::make_unique<SdCardView>(frame_, window.Widget())),
      sensorProbe_(std::make_unique<SensorProbeView>(frame_, window.Widget())),
      download_(std::make_unique<DownloadView>(frame_, window.Widget())) {
    // The firmware branch calls FirmwareBranch with the frame and the started token.
    frame_.SetBranch(omFirmwareUpgrade, [this](const OperationToken& operation) {
        FirmwareBranch(frame_, operation);
    });
    // The receiver is the window widget, so this connection lasts as long as the window.
    frame_.OnIntent(window.Widget(), &frame_.PageAt<MaintenancePage>(PageId::settingsPage),
                    &MaintenancePage::FirmwareUpgradeRequested,
                    [this] { frame_.ChooseLinkFor(omFirmwareUpgrade); });
}

DevicePages::~DevicePages() = default;

// Only the four views that own a watch or a session are stopped; the SD card, sensor probe and
// download views have nothing stopped here.
void DevicePages::StopWatches() {
    actualValues_->Watch().Stop();
    terminal_->Session().Stop();
    gsm_->Watch().Stop();
    gps_->Watch().Stop();
}

}  // namespace zel
