// The family 4 exchange: identification from the device's information file, the
// configuration image both ways over the link's file transfers with the columns of the
// connection's logged-data download, the firmware upgrade in the device's own time zone, and
// the services of the link.

#include <cstdint>
#include <vector>

#include "exchange/DeviceExchanges.h"
#include "exchange/FamilyExchange.h"
#include "exchange/Zel070Image.h"
#include "exchange/ZelConfig070.h"
#include "link/Zel070Interface.h"
#include "link/ZelInterface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

class Exchange070 final : public FamilyExchange<TZel070Interface> {
public:
    using FamilyExchange::FamilyExchange;

    std::int32_t Family() const override { return kFamily070; }

    bool ReadConfiguration(TZelConfigXml& document,
                           const TZelProgramXml* catalogue) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_INFO_GET_FAILED");
        columns_.clear();
        if (!ReadSystemInfo070(document, *link_) ||
            !ReadConfiguration070(document, catalogue, *link_, columns_))
            return false;
        document.KeepDeviceSnapshot();
        return true;
    }

    bool WriteConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            const std::string& /*type*/, int /*major*/,
                            int /*minor*/) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_CONFIG_UPDATE_FAILED");
        if (!WriteConfiguration070(document, catalogue, *link_, columns_)) return false;
        document.KeepDeviceSnapshot();
        return true;
    }

    std::string UpgradeFirmware(TZelConfigXml& /*document*/, const std::string& fileName,
                                bool /*ymodem*/) const override {
        // The file is read and checked before the device is asked anything; the clock the
        // upgrade sets runs in the device's own zone.
        std::vector<std::uint8_t> firmware;
        if (std::string failure = link_->ReadFirmware(fileName, firmware); !failure.empty())
            return failure;
        {
            // The image is no firmware: its bytes must not show as the upgrade's progress.
            const TZelInterface::ProgressAside aside(*link_);
            TakeDeviceTimeZone070(*link_);
        }
        return link_->SendFirmware(fileName, firmware);
    }

    bool ReadActualValues(TZelConfigXml& document) const override {
        return ReadActualValues070(document, *link_);
    }

    bool GetSdCardFilling(TZelConfigXml& document, int& percent, int& size) const override {
        return GetSdCardFilling070(document, *link_, percent, size);
    }

    bool DownloadData(TZelConfigXml& document, const std::string& fileName,
                      std::chrono::sys_seconds start, std::chrono::sys_seconds end, int source,
                      bool createCsv, bool /*fromBackup*/) const override {
        return DownloadData070(document, *link_, columns_, fileName, start, end, source, createCsv);
    }

    // Family 4 also tests TCP and NTP.
    std::optional<std::string> GsmTest(GsmTestKind test) const override {
        if (test == GsmTestKind::Tcp) return link_->TestTcp();
        if (test == GsmTestKind::Ntp) return link_->TestNtp();
        return TransmissionTest(test);
    }

    const LogColumns070& Columns() const { return columns_; }
    LogColumns070& Columns() { return columns_; }

private:
    // The columns of a logged-data download over this link, from the image read or written on
    // it; they live and die with the connection.
    mutable LogColumns070 columns_;
};

}  // namespace

const LogColumns070* DownloadColumns070(const TZelConfigXml& document) {
    const auto* exchange = dynamic_cast<const Exchange070*>(document.LinkExchange.get());
    return exchange != nullptr ? &exchange->Columns() : nullptr;
}

LogColumns070* DownloadColumns070(TZelConfigXml& document) {
    auto* exchange = dynamic_cast<Exchange070*>(document.LinkExchange.get());
    return exchange != nullptr ? &exchange->Columns() : nullptr;
}

std::unique_ptr<DeviceExchange> ExchangeOn(TZel070Interface* link) {
    return std::make_unique<Exchange070>(link);
}

}  // namespace zel
