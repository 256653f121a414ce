// The family 3 exchange: the configuration over the text-command link, read with "#CF" and
// written one command per value. The family offers none of the other services.

#include "exchange/DeviceExchanges.h"
#include "exchange/FamilyExchange.h"
#include "exchange/ZelConfig6912.h"
#include "link/Zel6912Interface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

class Exchange6912 final : public FamilyExchange<TZel6912Interface> {
public:
    using FamilyExchange::FamilyExchange;

    std::int32_t Family() const override { return kFamily6912; }

    bool ReadConfiguration(TZelConfigXml& document,
                           const TZelProgramXml* catalogue) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_CONFIG_GET_FAILED");
        return ReadFromDevice6912(document, catalogue, *link_);
    }

    bool WriteConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            const std::string& /*type*/, int /*major*/,
                            int /*minor*/) const override {
        if (link_ == nullptr) return FailWithKey(document, "SYS_CONFIG_UPDATE_FAILED");
        return WriteToDevice6912(document, catalogue, *link_);
    }
};

}  // namespace

std::unique_ptr<DeviceExchange> ExchangeOn(TZel6912Interface* link) {
    return std::make_unique<Exchange6912>(link);
}

}  // namespace zel
