// What the link keeps of a firmware upgrade for the window: progress counters that show the
// firmware's own transfer only, and where a failure left the device.

#include <cstdint>
#include <string>

#include "link/FirmwareFile.h"
#include "link/YModem.h"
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

std::string TZelInterface::FirmwareWaitEnded(zel::FirmwareFailureKind kind,
                                             const std::string& fileName) {
    using State = zel::FirmwareDeviceState;
    // The pair the Ymodem sender ends a cancelled transfer with: a receiver stops on it,
    // and an application that took no upgrade ignores it.
    zel::YModem transfer(*this);
    const bool told = transfer.WriteCancelPair();
    if (told) {
        static constexpr std::uint8_t kPair[] = {zel::ymodem::CAN, zel::ymodem::CAN};
        Log("YMODEM CANCEL send", kPair, 2, true);
    }
    return FirmwareFailed({kind, told ? State::WaitEnded : State::OldFirmware, fileName, {}});
}
