// The family 2 exchange: the configuration as text records (any model of the family takes
// it, behind the device password), the actual values and the logged data of the banks.

#include <chrono>

#include "exchange/DeviceExchanges.h"
#include "exchange/FamilyExchange.h"
#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

class Exchange717 final : public FamilyExchange<TZel717Interface> {
public:
    using FamilyExchange::FamilyExchange;

    std::int32_t Family() const override { return kFamily717; }

    bool ReadConfiguration(TZelConfigXml& document,
                           const TZelProgramXml* catalogue) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_INFO_GET_FAILED");
        return ReadFromDevice717(document, catalogue, *link_);
    }

    bool WriteConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            const std::string& type, int major, int minor) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_CONFIG_UPDATE_FAILED");
        return WriteToDevice717(document, catalogue, *link_, type, major, minor);
    }

    std::string CheckWrite(const TZelConfigXml& document,
                           const TZelProgramXml* catalogue) const override {
        return CheckWrite717(document, catalogue);
    }

    bool ReadActualValues(TZelConfigXml& document) const override {
        return ReadActualValues717(document, *link_);
    }

    bool DownloadData(TZelConfigXml& document, const std::string& fileName,
                      std::chrono::sys_seconds start, std::chrono::sys_seconds end, int source,
                      bool /*createCsv*/, bool /*fromBackup*/) const override {
        // The device counts days on its own calendar: the same wall-clock times.
        return DownloadData717(document, *link_, fileName,
                               std::chrono::local_seconds{start.time_since_epoch()},
                               std::chrono::local_seconds{end.time_since_epoch()}, source);
    }
};

}  // namespace

std::unique_ptr<DeviceExchange> ExchangeOn(TZel717Interface* link) {
    return std::make_unique<Exchange717>(link);
}

}  // namespace zel
