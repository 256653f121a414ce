#pragma once
// The device pages of the main window and what runs them: the actual values, the terminal, the
// GSM and GPS pages, the SD card, the sensor probe, the logged-data download and the firmware
// upgrade. Each view hears its pages' intents, registers its branch of the operation
// dispatcher, and runs its workflow on the window's document.

#include <memory>

#include "app/DevicePageFrame.h"
#include "app/WindowServices.h"
#include "app/logic/workflows/LinkChoiceFlow.h"

namespace zel {

class ActualValuesView;
class DownloadView;
class GpsView;
class GsmView;
class SdCardView;
class SensorProbeView;
class TerminalView;

class DevicePages {
public:
    // Built once the window's pages and its link choice are; the views are children of the
    // window.
    DevicePages(WindowServices& window, LinkChoiceFlow& linkChoice);
    ~DevicePages();
    DevicePages(const DevicePages&) = delete;
    DevicePages& operator=(const DevicePages&) = delete;

    // Stops the watches' workers (tear-down, before the documents go).
    void StopWatches();
    // What the device pages share of the window (the dispatcher's read branch uses it too).
    const DevicePageFrame& Frame() const { return frame_; }

private:
    DevicePageFrame frame_;
    // Qt objects named after their class, children of the window (tests find them by name).
    std::unique_ptr<ActualValuesView> actualValues_;
    std::unique_ptr<TerminalView> terminal_;
    std::unique_ptr<GsmView> gsm_;
    std::unique_ptr<GpsView> gps_;
    std::unique_ptr<SdCardView> sdCard_;
    std::unique_ptr<SensorProbeView> sensorProbe_;
    std::unique_ptr<DownloadView> download_;
};

}  // namespace zel
