// Reading a configuration from the connected substation and writing one to it through the
// exchange of its family: the compatibility and version rules of the write, its pre-flight and
// the moment it starts changing the device, and the system-information write.

#include <filesystem>

#include "exchange/DeviceExchanges.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

bool TZelConfigXml::UpgradeConfiguration(int /*major*/, int /*minor*/) {
    return zel::DeviceFamilyOf(DeviceType) != zel::kNoFamily;
}

bool TZelConfigXml::ReadConfigurationFromDevice(const TZelProgramXml* catalogue) {
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    ClearLists();
    DeviceType.clear();
    Major = 0;
    Minor = 0;
    if (!DeviceInterface) {
        LastError = zel::Text("NO_DEVICE_LINK");
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(TempFileName(3), ignored);
    Snapshot3Device.reset();

    const zel::DeviceExchange* family = zel::ExchangeOf(*this);
    if (family == nullptr) {
        LastError = zel::NoExchangeText(DeviceFamily);
        return false;
    }
    return family->ReadConfiguration(*this, catalogue);
}

bool TZelConfigXml::WriteConfigurationToDevice(const TZelProgramXml* catalogue) {
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    if (!DeviceInterface) {
        LastError = zel::Text("NO_DEVICE_LINK");
        return false;
    }
    std::string type;
    int major = 0;
    int minor = 0;
    const std::string identified = DeviceInterface->GetDeviceType(type, major, minor);
    if (!identified.empty()) {
        // Nothing has been sent yet; the device's own reason follows.
        LastError = zel::FormatText(zel::Text("WRITE_NOTHING_WRITTEN"), {identified});
        return false;
    }
    const zel::DeviceExchange* family = zel::ExchangeOf(*this);
    if (family == nullptr) {
        LastError = zel::NoExchangeText(DeviceFamily);
        return false;
    }
    // Family 2 takes any model of its family, family 3 any device: no type or version check.
    const zel::FamilyTraits* traits = zel::FamilyTraitsOf(family->Family());
    if (traits != nullptr && traits->WriteChecksTypeAndVersion &&
        !AcceptReportedType(type, major, minor))
        return false;
    return family->WriteConfiguration(*this, catalogue, type, major, minor);
}

bool TZelConfigXml::CheckWriteToDevice(const TZelProgramXml* catalogue) {
    // A document of no family is refused by the connect, with its own text.
    const zel::DeviceExchange* family = zel::ExchangeOf(*this);
    LastError = family != nullptr ? family->CheckWrite(*this, catalogue) : std::string();
    return LastError.empty();
}

bool TZelConfigXml::WriteSystemInfo() {
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    if (!DeviceInterface) {
        LastError = zel::Text("SYS_INFO_UPDATE_FAILED");
        return false;
    }
    // A family without a system-information block has nothing to write.
    const zel::DeviceExchange* family = zel::ExchangeOf(*this);
    return family == nullptr || family->WriteSystemInfo(*this);
}

bool TZelConfigXml::DeviceChangeStarts() {
    if (!BeforeDeviceChange || BeforeDeviceChange()) return true;
    LastError = zel::Text("WRITE_CANCELLED");
    return false;
}

bool TZelConfigXml::AcceptReportedType(const std::string& type, int major, int minor) {
    if (type != DeviceType || major != Major || minor != Minor) {
        LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE");
        if (type != DeviceType) {
            LastError += "\n" + zel::Text("CONFIGURATION_OTHER_DEVICE");
            return false;
        }
        if (major < Major || (major == Major && minor < Minor)) {
            LastError += "\n" + zel::Text("CONFIGURATION_NOT_DOWNGRADABLE");
            return false;
        }
        LastError += "\n" + zel::Text("UPGRADE_CONFIGURATION");
        if (!zel::DevicePrompts().AskYesNo(LastError)) {
            LastError = zel::Text("UPGRADE_FAILED");
            return false;
        }
        const bool upgraded = UpgradeConfiguration(major, minor);
        Major = major;
        Minor = minor;
        if (!upgraded) {
            LastError = zel::Text("UPGRADE_FAILED");
            return false;
        }
    }
    if (!SetDeviceType(type, major, minor)) {
        LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    return true;
}
