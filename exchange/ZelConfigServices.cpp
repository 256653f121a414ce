// The single services the window asks of a connected substation: a guard on the open link,
// the family or device type where the service depends on it, one call, and the link's text
// as the document's result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DeviceExchanges.h"
#include "exchange/FamilyExchange.h"
#include "exchange/ZelConfigActualValues.h"
#include "link/ZelInterface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace {

// The models whose modem takes "#BND" and plain "+COPS=".
bool BndDialect(const std::string& deviceType) {
    return zel::ModelOffers(deviceType, &zel::ModelTraits::BndBands);
}

// The result rule of a link operation: its text becomes LastError, success when empty. No
// text: the service is not one of this family.
bool TakeText(std::string& lastError, std::optional<std::string> text) {
    // A family that lacks the operation answers with no text; the result and its text are then
    // left to NotForThisFamily.
    if (!text) return zel::NotForThisFamily(lastError);
    // LastError is replaced on success as well, so an earlier error text never survives a good
    // call.
    lastError = std::move(*text);
    return lastError.empty();
}

}  // namespace

// The link is checked before the claim is taken, so a missing link reports NO_DEVICE_LINK. A
// refused claim returns false without setting any text here. The claim lives until `call` returns.
bool TZelConfigXml::RunExchange(const std::function<bool(TZelInterface&)>& call) {
    if (!DeviceInterface) {
        LastError = zel::Text("NO_DEVICE_LINK");
        return false;
    }
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    return call(*DeviceInterface);
}

// The family is looked up only once the link and the claim have passed; a document with no family
// answers through NotForThisFamily.
bool TZelConfigXml::RunFamilyExchange(const std::function<bool(const zel::DeviceExchange&)>& call) {
    return RunExchange([&](TZelInterface& /*link*/) {
        const zel::DeviceExchange* family = zel::LinkedExchangeOf(*this);
        return family != nullptr ? call(*family) : zel::NotForThisFamily(LastError);
    });
}

bool TZelConfigXml::UpgradeFirmware(const std::string& fileName) {
    // The YMODEM choice follows the type the document holds, and it is made before the claim.
    const bool ymodem = zel::ModelOffers(DeviceType, &zel::ModelTraits::YmodemFirmware);
    return RunExchange([&](TZelInterface& link) {
        // Every family's upgrade comes through here, so its progress starts here from nothing:
        // the counters still hold the last read's figures, which the window would show as
        // firmware on its way (and refuse the Cancel for).
        link.BeginFirmwareUpgrade();
        // The upgrade is the connected device's: its link's family decides how it goes.
        if (LinkExchange && LinkExchange->Uses(&link))
            return TakeText(LastError, LinkExchange->UpgradeFirmware(*this, fileName, ymodem));
        return TakeText(LastError, link.UpgradeFirmware(fileName, ymodem));
    });
}

bool TZelConfigXml::OpenInternalCom(int port, int setting1, int setting2) {
    return RunExchange([&](TZelInterface& link) {
        return TakeText(LastError, link.OpenInternalCom(port, setting1, setting2));
    });
}

bool TZelConfigXml::CloseInternalCom() {
    return RunExchange(
        [this](TZelInterface& link) { return TakeText(LastError, link.CloseInternalCom()); });
}

bool TZelConfigXml::DeleteSysConfig() {
    return RunExchange(
        [this](TZelInterface& link) { return TakeText(LastError, link.DeleteSysConfig()); });
}

bool TZelConfigXml::GetGsmInfo(int& signal, int& bitErrorRate, std::string& provider,
                               bool& automatic, int& band) {
    // The defaults are set before the claim, so a caller sees them even when the link is missing
    // or the claim is refused; `automatic` keeps whatever the caller passed.
    signal = 0;
    bitErrorRate = 7;
    provider.clear();
    band = -1;
    // The modem's port and dialect come from the document's type, not from what the device
    // reports.
    const int port = zel::GsmModemPortOf(DeviceType);
    const bool bnd = BndDialect(DeviceType);
    return RunExchange([&](TZelInterface& link) {
        return TakeText(
            LastError, link.GetGsmInfo(port, signal, bitErrorRate, provider, automatic, band, bnd));
    });
}

bool TZelConfigXml::GetProviders(std::vector<std::string>& names, std::vector<std::string>& codes) {
    const bool bnd = BndDialect(DeviceType);
    return RunExchange([&](TZelInterface& link) {
        return TakeText(LastError, link.GetProviders(names, codes, bnd));
    });
}

bool TZelConfigXml::SetProvider(const std::string& provider) {
    const bool bnd = BndDialect(DeviceType);
    return RunExchange(
        [&](TZelInterface& link) { return TakeText(LastError, link.SetProvider(provider, bnd)); });
}

bool TZelConfigXml::GetFrequencyBands(std::string& bands) {
    return RunExchange(
        [&](TZelInterface& link) { return TakeText(LastError, link.GetFrequencyBands(bands)); });
}

bool TZelConfigXml::SetFrequencyBand(const std::string& band) {
    const bool bnd = BndDialect(DeviceType);
    return RunExchange(
        [&](TZelInterface& link) { return TakeText(LastError, link.SetFrequencyBand(band, bnd)); });
}

bool TZelConfigXml::GsmTest(zel::GsmTestKind test) {
    // Each of the six test wrappers below passes one kind through this single family dispatch.
    return RunFamilyExchange([&](const zel::DeviceExchange& family) {
        return TakeText(LastError, family.GsmTest(test));
    });
}

bool TZelConfigXml::GsmTestSms() { return GsmTest(zel::GsmTestKind::Sms); }

bool TZelConfigXml::GsmTestApnLogin() { return GsmTest(zel::GsmTestKind::ApnLogin); }

bool TZelConfigXml::GsmTestEmail() { return GsmTest(zel::GsmTestKind::Email); }

bool TZelConfigXml::GsmTestFtp() { return GsmTest(zel::GsmTestKind::Ftp); }

bool TZelConfigXml::GsmTestTcp() { return GsmTest(zel::GsmTestKind::Tcp); }

bool TZelConfigXml::GsmTestNtp() { return GsmTest(zel::GsmTestKind::Ntp); }

bool TZelConfigXml::GetGpsInfo(int port, double& latitude, double& longitude, int& satellites) {
    return RunExchange([&](TZelInterface& link) {
        return TakeText(LastError, link.GetGpsInfo(port, latitude, longitude, satellites));
    });
}

bool TZelConfigXml::TerminalWrite(const std::uint8_t* buffer, int length) {
    // Terminal traffic bypasses the claim but is refused while an exchange runs. It sets no
    // LastError, and a refused read returns 0 like an empty one.
    if (!DeviceInterface || exchangeRunning_) return false;
    return DeviceInterface->Write(buffer, length, true);
}

int TZelConfigXml::TerminalRead(std::uint8_t* buffer, int capacity) {
    if (!DeviceInterface || exchangeRunning_) return 0;
    return DeviceInterface->Read(buffer, capacity);
}

int TZelConfigXml::GetBytesTransferred() const {
    // -1 means no link, which keeps it apart from 0 bytes transferred.
    return DeviceInterface ? DeviceInterface->GetBytesTransferred() : -1;
}

int TZelConfigXml::GetBytesTotal() const {
    return DeviceInterface ? DeviceInterface->GetTotalBytes() : -1;
}

bool TZelConfigXml::GetSdCardFilling(int& percent, int& size) {
    return RunFamilyExchange([&](const zel::DeviceExchange& family) {
        // The family's own result is returned as it is, not through TakeText.
        return family.GetSdCardFilling(*this, percent, size);
    });
}

bool TZelConfigXml::ReadActualValues() {
    return RunExchange([this](TZelInterface& /*link*/) {
        // The values are marked not current before the family is looked up, so they end up marked
        // even when the family has no reader.
        zel::MarkValuesNotCurrent(*this);
        const zel::DeviceExchange* family = zel::LinkedExchangeOf(*this);
        return family != nullptr ? family->ReadActualValues(*this)
                                 : zel::NotForThisFamily(LastError);
    });
}

bool TZelConfigXml::DownloadData(const std::string& fileName, std::chrono::sys_seconds start,
                                 std::chrono::sys_seconds end, int source, bool createCsv,
                                 bool fromBackup) {
    return RunFamilyExchange([&](const zel::DeviceExchange& family) {
        // `source` reaches the family as the record kind; the window, the CSV choice and the
        // backup flag are passed on unchanged.
        return family.DownloadData(*this, fileName, start, end, source, createCsv, fromBackup);
    });
}
