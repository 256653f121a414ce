/*
 * Keeps the list of candidate modems, each with at most one dialler. InitTapi fills the list. Dial
 * builds a ModemDialler for the named modem and dials. GetCommHandle hands out that dialler's
 * connected line. HangUp and Shutdown put the calls down, and Shutdown also empties the list.
 */
#include "link/ModemLink.h"

#include "link/SerialPorts.h"
#include "model/Globals.h"
#include "model/ZelSettingsXml.h"
#include "platform/Text.h"

TModemLink::TModemLink() : TModemLink(Setup{}) {}

TModemLink::TModemLink(Setup setup) : setup_(std::move(setup)) {
    // A null clock in the set-up falls back to the default clock, so Dial can always dereference
    // it.
    if (setup_.clock == nullptr) setup_.clock = &zel::DefaultClock();
}

TModemLink::~TModemLink() { Shutdown(); }

void TModemLink::ClearError() {
    ErrorCode = kNoError;
    ErrorText.clear();
}

bool TModemLink::InitTapi() {
    ClearError();
    // Shutdown hangs up and empties the list first, so calling InitTapi again rebuilds the list
    // instead of adding to it.
    Shutdown();
    std::vector<std::string> names;
    zel::EnumerateSerialPorts(names, setup_.sysRoot, setup_.devRoot);
    // The modem chosen last time may be a port the system does not list (an adapter without a
    // sysfs entry, a pseudo-terminal).
    if (SettingsXml != nullptr && SettingsXml->Settings && !SettingsXml->Settings->Modem.empty())
        names.push_back(SettingsXml->Settings->Modem);
    for (const std::string& name : names) {
        // Skips a name that is already listed, so the settings' modem is not added twice when it
        // is also among the system's ports.
        if (Find(name) != nullptr) continue;
        Devices.push_back({name, TZelInterface::NormalisePortName(name), {}, nullptr});
    }
    return true;
}

void TModemLink::Shutdown() {
    HangUp();
    Devices.clear();
}

void TModemLink::GetDeviceNames(std::vector<std::string>& names, bool clearFirst) const {
    if (clearFirst) names.clear();
    for (const TModemDevice& device : Devices) names.push_back(device.Name);
}

TModemLink::TModemDevice* TModemLink::Find(const std::string& deviceName) {
    for (TModemDevice& device : Devices) {
        if (zel::SameId(device.Name, deviceName)) return &device;
    }
    return nullptr;
}

bool TModemLink::Dial(const std::string& deviceName, const std::string& phoneNumber) {
    TModemDevice* device = Find(deviceName);
    if (device == nullptr) {
        ErrorCode = kErrorNoDevice;
        ErrorText = "Modem Device: " + deviceName + " not found";
        return false;
    }
    ClearError();
    device->StatusText.clear();
    if (device->Dialler && device->Dialler->Connected()) {
        // A call of an earlier dial: put down, and this dial fails once.
        device->Dialler->HangUp();
        ErrorCode = kErrorInUse;
        device->StatusText = ErrorText = "Error: Port already in use!";
        return false;
    }
    // A new dial replaces the previous dialler; the dialler held here is what keeps the call.
    device->Dialler = std::make_unique<zel::ModemDialler>(device->PortName, setup_.open,
                                                          setup_.options, *setup_.clock);
    if (device->Dialler->Dial(phoneNumber, setup_.hooks)) return true;
    ErrorCode = kErrorCallFailed;
    device->StatusText = ErrorText = device->Dialler->StatusText();
    return false;
}

std::unique_ptr<zel::Transport> TModemLink::GetCommHandle(const std::string& deviceName,
                                                          std::string& text) {
    // The not-found text is set first and cleared only once the modem is found.
    text = "Error: Device: " + deviceName + " not found.";
    TModemDevice* device = Find(deviceName);
    if (device == nullptr) return nullptr;
    text.clear();
    std::unique_ptr<zel::Transport> line;
    if (device->Dialler) line = device->Dialler->CallLine();
    // A modem that is found but has no connected line reports the last dial's status text, which
    // is empty if that dial never failed.
    if (!line) text = device->StatusText;
    return line;
}

void TModemLink::HangUp(const std::string& deviceName) {
    if (TModemDevice* device = Find(deviceName); device != nullptr && device->Dialler) {
        device->Dialler->HangUp();
        // After the reset, GetCommHandle for this modem returns null until it is dialled again.
        device->Dialler.reset();
    }
}

void TModemLink::HangUp() {
    for (TModemDevice& device : Devices) {
        if (!device.Dialler) continue;
        device.Dialler->HangUp();
        device.Dialler.reset();
    }
}
