// The family 1 exchange: identification from the system-information block, the configuration
// image both ways (with the ZEL520's restore after a broken write), the image layout of an
// open link, and the services of the binary-framed link.

#include <optional>

#include "exchange/DeviceExchanges.h"
#include "exchange/FamilyExchange.h"
#include "exchange/Zel935xxConfigReadWrite.h"
#include "exchange/Zel935xxImageLayout.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel935xxInterface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

class Exchange935xx final : public FamilyExchange<TZel935XXInterface> {
public:
    using FamilyExchange::FamilyExchange;

    std::int32_t Family() const override { return kFamily935xx; }

    void ApplyLayout(TZelConfigXml& document) const override {
        const Layout935xxChoice choice =
            ChooseLayout935xx(document.DeviceType, document.Major, document.Minor);
        link_->ImageSize = choice.Layout.ImageSize;
        link_->PassThroughCloseCode = static_cast<std::uint32_t>(choice.PassThroughCloseCode);
    }

    bool ReadConfiguration(TZelConfigXml& document,
                           const TZelProgramXml* catalogue) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_INFO_GET_FAILED");
        if (!ReadSystemInfo935xx(document, *link_)) return false;
        const std::optional<DeviceIdentity> device = ReceivedDeviceIdentity935xx(*link_);
        if (!ReadConfiguration935xx(document, catalogue, *link_)) return false;
        if (document.KeepDeviceSnapshot()) document.Snapshot3Device = device;
        return true;
    }

    bool WriteConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            const std::string& type, int major, int minor) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_CONFIG_UPDATE_FAILED");
        // The type check before left the device's system information in the link's buffer.
        const std::optional<DeviceIdentity> device = ReceivedDeviceIdentity935xx(*link_);
        bool started = false;
        if (!WriteConfiguration935xx(document, catalogue, *link_, started) &&
            ModelOffers(document.DeviceType, &ModelTraits::RewritesAfterFailedWrite))
            RestoreAfterBrokenWrite(document, catalogue, device, started, type, major, minor);
        if (!document.LastError.empty()) return false;
        if (document.KeepDeviceSnapshot()) document.Snapshot3Device = device;
        return true;
    }

    bool WriteSystemInfo(TZelConfigXml& document) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_INFO_UPDATE_FAILED");
        return WriteSystemInfo935xx(document, *link_);
    }

    bool ReadActualValues(TZelConfigXml& document) const override {
        return ReadActualValues935xx(document, *link_);
    }

    bool GetSdCardFilling(TZelConfigXml& document, int& percent, int& size) const override {
        return GetSdCardFilling935xx(document, *link_, percent, size);
    }

    bool DownloadData(TZelConfigXml& document, const std::string& fileName,
                      std::chrono::sys_seconds start, std::chrono::sys_seconds end, int source,
                      bool createCsv, bool fromBackup) const override {
        return DownloadData935xx(document, *link_, fileName, start, end, source, createCsv,
                                 fromBackup);
    }

    std::optional<std::string> GsmTest(GsmTestKind test) const override {
        return TransmissionTest(test);
    }

private:
    // A ZEL520 keeps no configuration after a broken transfer: the one last read from or
    // written to this very device in this run goes back. Anything else (a file, another
    // device, another version) must never reach it, so then the first error stands alone.
    void RestoreAfterBrokenWrite(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                 const std::optional<DeviceIdentity>& device, bool started,
                                 const std::string& type, int major, int minor) const {
        const std::string firstError = document.LastError;
        const bool fromThisDevice = device && document.Snapshot3Device == device;
        if (started && fromThisDevice && document.SaveToTempFile(4)) {
            document.LastError.clear();
            if (document.LoadFromTempFile(3) && document.LastError.empty()) {
                if (document.DeviceType == type && document.Major == major &&
                    document.Minor == minor) {
                    link_->Log("Writing back the last configuration read from the device");
                    bool again = false;
                    WriteConfiguration935xx(document, catalogue, *link_, again);
                }
            }
            document.LoadFromTempFile(4);
        }
        document.LastError = firstError;
    }
};

}  // namespace

std::unique_ptr<DeviceExchange> ExchangeOn(TZel935XXInterface* link) {
    return std::make_unique<Exchange935xx>(link);
}

}  // namespace zel
