#include "app/DevicePages.h"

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

DevicePages::DevicePages(TMainForm& form, LinkChoiceFlow& linkChoice, const DocumentSlot& document,
                         std::atomic<bool>& cancel, Clock* const& clock)
    : frame_(form, linkChoice, document, cancel, clock),
      actualValues_(std::make_unique<ActualValuesView>(frame_, &form)),
      terminal_(std::make_unique<TerminalView>(frame_, &form)),
      gsm_(std::make_unique<GsmView>(frame_, &form)),
      gps_(std::make_unique<GpsView>(frame_, &form)),
      sdCard_(std::make_unique<SdCardView>(frame_, &form)),
      sensorProbe_(std::make_unique<SensorProbeView>(frame_, &form)),
      download_(std::make_unique<DownloadView>(frame_, &form)) {
    frame_.SetBranch(omFirmwareUpgrade, [this](const OperationToken& operation) {
        FirmwareBranch(frame_, operation);
    });
    frame_.OnIntent(&form, &frame_.PageAt<MaintenancePage>(PageId::settingsPage),
                    &MaintenancePage::FirmwareUpgradeRequested,
                    [this] { frame_.ChooseLinkFor(omFirmwareUpgrade); });
}

DevicePages::~DevicePages() = default;

void DevicePages::StopWatches() {
    actualValues_->Watch().Stop();
    terminal_->Session().Stop();
    gsm_->Watch().Stop();
    gps_->Watch().Stop();
}

}  // namespace zel
