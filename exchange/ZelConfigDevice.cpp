// Reading a configuration from the connected substation and writing one to it: the family's
// identification, the compatibility and version rules, and snapshot 3 of what the device
// holds.

#include <filesystem>

#include "exchange/DeviceSideHooks.h"
#include "exchange/Zel935xxConfigReadWrite.h"
#include "exchange/ZelConfig717.h"
#include "exchange/ZelConfig935xx.h"
#include "link/Zel070Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace {

std::string NotAvailable(int family) {
    return "Device family " + std::to_string(family) +
           " cannot be read or written by this version of the program";
}

}  // namespace

bool TZelConfigXml::UpgradeConfiguration(int /*major*/, int /*minor*/) {
    return zel::DeviceFamilyOf(DeviceType) != 0;
}

bool TZelConfigXml::ReadConfigurationFromDevice() {
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    Parameters.reset();
    Hardware.reset();
    Sensors.reset();
    Calculations.reset();
    Actuators.reset();
    Alarms.reset();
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
    DownloadColumns070.clear();

    if (DeviceFamily == 3) return ReadFromDevice6912();
    if (DeviceFamily == 2) return zel::ReadFromDevice717(*this);
    if (DeviceFamily == 4) {
        auto* link = dynamic_cast<TZel070Interface*>(DeviceInterface.get());
        if (link == nullptr) {
            LastError = zel::Text("SYS_INFO_GET_FAILED");
            return false;
        }
        if (!ReadSystemInfo070(*link) || !ReadConfiguration070(*link)) return false;
        SaveToTempFile(3);
        return true;
    }
    if (DeviceFamily != 1) {
        LastError = NotAvailable(DeviceFamily);
        return false;
    }
    auto* link = dynamic_cast<TZel935XXInterface*>(DeviceInterface.get());
    if (link == nullptr) {
        LastError = zel::Text("SYS_INFO_GET_FAILED");
        return false;
    }
    if (!ReadSystemInfo935xx(*link)) return false;
    const std::optional<zel::DeviceIdentity> device = zel::ReceivedDeviceIdentity935xx(*link);
    if (!ReadConfiguration935xx(*link)) return false;
    if (SaveToTempFile(3)) Snapshot3Device = device;
    return true;
}

bool TZelConfigXml::WriteConfigurationToDevice() {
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
    // Family 2 takes any model of its family: no type or version check.
    if (DeviceFamily == 2) return zel::WriteToDevice717(*this, type, major, minor);

    if (DeviceFamily == 1 || DeviceFamily == 4) {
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
    }
    if (DeviceFamily == 3) return WriteToDevice6912();
    if (DeviceFamily == 4) {
        auto* link = dynamic_cast<TZel070Interface*>(DeviceInterface.get());
        if (link == nullptr) {
            LastError = zel::Text("SYS_CONFIG_UPDATE_FAILED");
            return false;
        }
        if (!WriteConfiguration070(*link)) return false;
        SaveToTempFile(3);
        return true;
    }
    if (DeviceFamily != 1) {
        LastError = NotAvailable(DeviceFamily);
        return false;
    }
    auto* link = dynamic_cast<TZel935XXInterface*>(DeviceInterface.get());
    if (link == nullptr) {
        LastError = zel::Text("SYS_CONFIG_UPDATE_FAILED");
        return false;
    }

    // The type check above left the device's system information in the link's buffer.
    const std::optional<zel::DeviceIdentity> device = zel::ReceivedDeviceIdentity935xx(*link);
    bool started = false;
    if (!zel::WriteConfigurationImage935xx(*this, *link, started) && DeviceType == "ZEL520") {
        // A ZEL520 keeps no configuration after a broken transfer: the one last read from or
        // written to this very device in this run goes back. Anything else (a file, another
        // device, another version) must never reach it, so then the first error stands alone.
        const std::string firstError = LastError;
        const bool fromThisDevice = device && Snapshot3Device == device;
        if (started && fromThisDevice && SaveToTempFile(4)) {
            LastError.clear();
            if (LoadFromTempFile(3) && LastError.empty()) {
                if (DeviceType == type && Major == major && Minor == minor) {
                    link->Log("Writing back the last configuration read from the device");
                    bool again = false;
                    zel::WriteConfigurationImage935xx(*this, *link, again);
                }
            }
            LoadFromTempFile(4);
        }
        LastError = firstError;
    }
    if (!LastError.empty()) return false;
    if (SaveToTempFile(3)) Snapshot3Device = device;
    return true;
}

bool TZelConfigXml::IdentifyByReportedType(TZelInterface& link) {
    std::string type;
    int major = 0;
    int minor = 0;
    LastError = link.GetDeviceType(type, major, minor);
    if (!LastError.empty()) return false;
    if (!SetDeviceType(type, major, minor)) {
        LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    return true;
}

const TZelDeviceMask* TZelConfigXml::MaskOrVersionError() {
    const TZelDeviceMask* mask = zel::DeviceMaskOf(*this);
    if (mask == nullptr) LastError = zel::Text("DEVICE_CONFIGURATION_VERSION_ERROR");
    return mask;
}
