// What the link keeps of a firmware upgrade for the window: progress counters that show the
// firmware's own transfer only, and where a failure left the device.

#include <string>

#include "link/FirmwareFile.h"
#include "link/ZelInterface.h"

TZelInterface::ProgressAside::ProgressAside(TZelInterface& link) : link_(link) {
    ++link_.progressAside_;
}

TZelInterface::ProgressAside::~ProgressAside() {
    link_.BytesTransferred = 0;
    link_.TotalBytes = 0;
    --link_.progressAside_;
}

void TZelInterface::BeginFirmwareUpgrade() {
    BytesTransferred = 0;
    TotalBytes = 0;
    firmwareState_.reset();
}

std::string TZelInterface::FirmwareFailed(const zel::FirmwareFailure& failure) {
    firmwareState_ = failure.State;
    return zel::FirmwareFailureText(failure);
}
