// The single services the window asks of a connected substation: a guard on the open link,
// the family or device type where the service depends on it, one call, and the link's text
// as the document's result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ZelConfig070.h"
#include "exchange/ZelConfigActualValues.h"
#include "link/Zel070Interface.h"
#include "link/Zel717Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace {

// The GSM modem sits on internal port 2 of these models and on port 4 of the others.
bool GsmOnPort2(const std::string& deviceType) {
    return deviceType == "ZEL93III" || deviceType == "ZEL70" || deviceType == "ZEL62";
}

// The family 4 models, whose modem takes "#BND" and plain "+COPS=".
bool BndDialect(const std::string& deviceType) {
    return deviceType == "ZEL70" || deviceType == "ZEL62";
}

// A test transmission of the family's link; nothing for a family without it.
using Test935xx = std::string (TZel935XXInterface::*)();
using Test070 = std::string (TZel070Interface::*)();
std::optional<std::string> RunTest(int family, TZelInterface& link, Test935xx test935xx,
                                   Test070 test070) {
    if (family == 1 && test935xx != nullptr) {
        if (auto* family1 = dynamic_cast<TZel935XXInterface*>(&link))
            return (family1->*test935xx)();
    }
    if (family == 4 && test070 != nullptr) {
        if (auto* family4 = dynamic_cast<TZel070Interface*>(&link)) return (family4->*test070)();
    }
    return std::nullopt;
}

// The link as the class of `family` when the document is of that family; null otherwise.
template <class Link>
Link* FamilyLink(int documentFamily, int family, TZelInterface& link) {
    return documentFamily == family ? dynamic_cast<Link*>(&link) : nullptr;
}

// A service the device's family does not offer: false, and the text says so.
bool NotForThisFamily(std::string& lastError) {
    lastError = zel::Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE");
    return false;
}

// The result rule of a link operation: its text becomes LastError, success when empty. No
// text: the service is not one of this family.
bool TakeText(std::string& lastError, std::optional<std::string> text) {
    if (!text) return NotForThisFamily(lastError);
    lastError = std::move(*text);
    return lastError.empty();
}

}  // namespace

bool TZelConfigXml::RunExchange(const std::function<bool(TZelInterface&)>& call) {
    if (!DeviceInterface) {
        LastError = zel::Text("NO_DEVICE_LINK");
        return false;
    }
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    return call(*DeviceInterface);
}

bool TZelConfigXml::UpgradeFirmware(const std::string& fileName) {
    const bool ymodem = DeviceType == "ZEL93III";
    return RunExchange([&](TZelInterface& link) {
        if (auto* family4 = dynamic_cast<TZel070Interface*>(&link)) {
            // The file is read and checked before the device is asked anything; the clock the
            // upgrade sets runs in the device's own zone.
            std::vector<std::uint8_t> firmware;
            if (std::string failure = family4->ReadFirmware(fileName, firmware); !failure.empty())
                return TakeText(LastError, std::move(failure));
            zel::TakeDeviceTimeZone070(*family4);
            return TakeText(LastError, family4->SendFirmware(fileName, firmware));
        }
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
    signal = 0;
    bitErrorRate = 7;
    provider.clear();
    band = -1;
    const int port = GsmOnPort2(DeviceType) ? 2 : 4;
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

bool TZelConfigXml::GsmTest(std::string (TZel935XXInterface::*test935xx)(),
                            std::string (TZel070Interface::*test070)()) {
    return RunExchange([&](TZelInterface& link) {
        return TakeText(LastError, RunTest(DeviceFamily, link, test935xx, test070));
    });
}

bool TZelConfigXml::GsmTestSms() {
    return GsmTest(&TZel935XXInterface::TestSms, &TZel070Interface::TestSms);
}

bool TZelConfigXml::GsmTestApnLogin() {
    return GsmTest(&TZel935XXInterface::TestApnLogin, &TZel070Interface::TestApnLogin);
}

bool TZelConfigXml::GsmTestEmail() {
    return GsmTest(&TZel935XXInterface::TestEmail, &TZel070Interface::TestEmail);
}

bool TZelConfigXml::GsmTestFtp() {
    return GsmTest(&TZel935XXInterface::TestFtp, &TZel070Interface::TestFtp);
}

bool TZelConfigXml::GsmTestTcp() { return GsmTest(nullptr, &TZel070Interface::TestTcp); }

bool TZelConfigXml::GsmTestNtp() { return GsmTest(nullptr, &TZel070Interface::TestNtp); }

bool TZelConfigXml::GetGpsInfo(int port, double& latitude, double& longitude, int& satellites) {
    return RunExchange([&](TZelInterface& link) {
        return TakeText(LastError, link.GetGpsInfo(port, latitude, longitude, satellites));
    });
}

bool TZelConfigXml::TerminalWrite(const std::uint8_t* buffer, int length) {
    if (!DeviceInterface || exchangeRunning_) return false;
    return DeviceInterface->Write(buffer, length, true);
}

int TZelConfigXml::TerminalRead(std::uint8_t* buffer, int capacity) {
    if (!DeviceInterface || exchangeRunning_) return 0;
    return DeviceInterface->Read(buffer, capacity);
}

int TZelConfigXml::GetBytesTransferred() const {
    return DeviceInterface ? DeviceInterface->GetBytesTransferred() : -1;
}

int TZelConfigXml::GetBytesTotal() const {
    return DeviceInterface ? DeviceInterface->GetTotalBytes() : -1;
}

bool TZelConfigXml::GetSdCardFilling(int& percent, int& size) {
    return RunExchange([&](TZelInterface& link) {
        if (auto* family = FamilyLink<TZel935XXInterface>(DeviceFamily, 1, link))
            return GetSdCardFilling935xx(*family, percent, size);
        if (auto* family = FamilyLink<TZel070Interface>(DeviceFamily, 4, link))
            return GetSdCardFilling070(*family, percent, size);
        return NotForThisFamily(LastError);
    });
}

bool TZelConfigXml::ReadActualValues() {
    return RunExchange([this](TZelInterface& link) {
        zel::MarkValuesNotCurrent(*this);
        if (auto* family = FamilyLink<TZel935XXInterface>(DeviceFamily, 1, link))
            return ReadActualValues935xx(*family);
        if (auto* family = FamilyLink<TZel070Interface>(DeviceFamily, 4, link))
            return ReadActualValues070(*family);
        if (auto* family = FamilyLink<TZel717Interface>(DeviceFamily, 2, link))
            return ReadActualValues717(*family);
        return NotForThisFamily(LastError);
    });
}

bool TZelConfigXml::DownloadData(const std::string& fileName, std::chrono::sys_seconds start,
                                 std::chrono::sys_seconds end, int source, bool createCsv,
                                 bool fromBackup) {
    return RunExchange([&](TZelInterface& link) {
        if (auto* family = FamilyLink<TZel935XXInterface>(DeviceFamily, 1, link))
            return DownloadData935xx(*family, fileName, start, end, source, createCsv, fromBackup);
        if (auto* family = FamilyLink<TZel070Interface>(DeviceFamily, 4, link))
            return DownloadData070(*family, fileName, start, end, source, createCsv);
        if (auto* family = FamilyLink<TZel717Interface>(DeviceFamily, 2, link)) {
            // Family 2 counts days on the device's own calendar: the same wall-clock times.
            return DownloadData717(*family, fileName,
                                   std::chrono::local_seconds{start.time_since_epoch()},
                                   std::chrono::local_seconds{end.time_since_epoch()}, source);
        }
        return NotForThisFamily(LastError);
    });
}
