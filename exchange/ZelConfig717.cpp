// The family 2 sequence: identification, the version check, the order of the records when
// reading and when writing, the write's pre-flight, and the document's device side with the
// device password.

#include "exchange/ZelConfig717.h"

#include <algorithm>

#include "exchange/DeviceExchanges.h"
#include "exchange/DeviceSideHooks.h"
#include "exchange/FamilyExchange.h"
#include "link/Zel717CommandLine.h"
#include "link/Zel717Interface.h"
#include "model/DocumentDeviceMask.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

std::string Version(const std::string& type, int major, int minor) {
    return type + " " + std::to_string(major) + "." + std::to_string(minor);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The inventory a dry run of the write goes by: no input channel to clear (each kind writes
// the document's channels whatever the device's count), and as many output channels as the
// document names ("B" and a number; no more than a device could have).
Inventory717 DryRunInventory(const TZelConfigXml& document) {
    constexpr int kMostOutputChannels = 999;
    int outputs = 0;
    if (document.Actuators) {
        for (const TZelActuator& actuator : document.Actuators->Items()) {
            const TZelActuatorOutput* output =
                actuator.Outputs ? actuator.Outputs->First() : nullptr;
            if (output == nullptr || !output->Name.starts_with('B')) continue;
            outputs = std::max(
                outputs, std::clamp(ReadInt(output->Name.substr(1), 0), 0, kMostOutputChannels));
        }
    }
    Inventory717 inventory;
    for (const char* kind : {"A", "C", "D", "E", "P"}) inventory.push_back({kind, 0});
    inventory.push_back({"B", outputs});
    return inventory;
}

// The password and the new password live only as long as the write.
struct SecretsWiped {
    std::string& Password;
    std::string& NewPassword;
    ~SecretsWiped() {
        WipeSecret(Password);
        WipeSecret(NewPassword);
    }
};

// "ENSY" with the password, then "PAMA" when the user asked for a new one. Empty, or the
// failure text. A change the device did not confirm is taken back with the old password.
std::string LogIn(TZelConfigXml& document, TZel717Interface& link, const std::string& password,
                  const std::string& newPassword) {
    RecordExchange717 exchange(link);
    std::string argument = Quoted(password);
    const bool loggedIn =
        exchange.Run("ENSY", argument, 1) && (exchange.Field(0) == "3" || exchange.Field(0) == "4");
    WipeSecret(argument);
    if (!loggedIn) return Text("LOGIN_FAILED");
    if (newPassword == password) return {};
    // The new password is the write's first change of the device.
    if (!document.DeviceChangeStarts()) return document.LastError;

    argument = Quoted(newPassword);
    const bool changed = exchange.Run("PAMA", argument, 1) && exchange.Field(0) == newPassword;
    WipeSecret(argument);
    if (changed) return {};
    // The device may have taken the new password even when its answer did not confirm it.
    argument = Quoted(password);
    exchange.Run("PAMA", argument, 1);
    WipeSecret(argument);
    return Text("PASSWORD_CHANGE_FAILED");
}

}  // namespace

std::string CheckWrite717(const TZelConfigXml& document, const TZelProgramXml* catalogue) {
    if (!document.Parameters || document.Parameters->First() == nullptr)
        return Text("SYS_CONFIG_UPDATE_FAILED");
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    for (const auto check : {CheckSystemRecords717, CheckChannels717, CheckInputChannels717}) {
        if (std::string refused = check(document, mask); !refused.empty()) return refused;
    }
    // The write itself, sending nothing. The write only reads the document.
    RecordExchange717 dryRun;
    auto& written = const_cast<TZelConfigXml&>(document);
    WriteSystemRecords717(written, dryRun, mask);
    WriteChannels717(written, dryRun, DryRunInventory(document), mask, catalogue);
    if (dryRun.Refused()) return RefusedAnswer717(*dryRun.Refused(), mask);
    return {};
}

bool IdentifyDevice717(TZelConfigXml& document, TZel717Interface& link) {
    return IdentifyByReportedType(document, link);
}

bool ReadConfiguration717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          TZel717Interface& link) {
    const WorkingDocumentScope working(document);
    const TZelDeviceMask* mask = MaskOrVersionError(catalogue, document);
    if (mask == nullptr) return false;
    // Stays the result of every failure from here on.
    document.LastError = Text("SYS_CONFIG_GET_FAILED");
    RecordExchange717 exchange(link);
    Inventory717 inventory;
    if (!ReadSystemRecords717(document, exchange) || !ReadInventory717(exchange, inventory) ||
        !ReadChannels717(document, exchange, inventory, *mask, catalogue)) {
        // An answer that came but could not be taken: a value the device repeats there may
        // hold what ends an answer, and every read stops there until it is written over.
        if (!exchange.Unreadable().empty())
            document.LastError += "\n" + UnreadableAnswer717(exchange.Unreadable());
        return false;
    }
    link.Log("CONFIG data processed");
    document.LastError.clear();
    return true;
}

bool WriteConfiguration717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel717Interface& link) {
    const WorkingDocumentScope working(document);
    document.LastError = CheckWrite717(document, catalogue);
    if (!document.LastError.empty()) return false;
    // Stays the result of every failure from here on.
    document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    RecordExchange717 exchange(link, document);
    Inventory717 inventory;
    if (!WriteSystemRecords717(document, exchange, mask) ||
        !ReadInventory717(exchange, inventory) ||
        !WriteChannels717(document, exchange, inventory, mask, catalogue)) {
        // The records before the failed one are the device's now.
        if (exchange.Changed()) document.LastError += "\n" + Text("WRITE_PARTIAL");
        return false;
    }
    link.Log("CONFIG data written");
    document.LastError.clear();
    return true;
}

bool ReadFromDevice717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                       TZel717Interface& link) {
    if (!IdentifyDevice717(document, link)) return false;
    // A known type of another family: the exchange on this link does not serve it, and its
    // records are not this link's to read.
    const DeviceExchange* served = LinkedExchangeOf(document);
    if (served == nullptr || !served->Uses(&link)) {
        document.LastError = Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    if (!ReadConfiguration717(document, catalogue, link)) {
        document.LastError += link.LastErrorText;
        return false;
    }
    document.KeepDeviceSnapshot();
    return true;
}

bool WriteToDevice717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                      TZel717Interface& link, const std::string& deviceType, int major, int minor) {
    // Both models hold the same records, so a configuration may go to the sibling model.
    link.Log("Writing a " + Version(document.DeviceType, document.Major, document.Minor) +
             " configuration to a " + Version(deviceType, major, minor) + " device");
    // Nothing goes to the device, not even the password, for a document it cannot take.
    document.LastError = CheckWrite717(document, catalogue);
    if (!document.LastError.empty()) {
        link.Log("Configuration refused before writing");
        return false;
    }

    std::string password;
    std::string newPassword;
    const SecretsWiped wiped{password, newPassword};
    if (!DevicePrompts().AskDevicePassword(password, newPassword)) {
        // The user cancelled the write there: no log-in was tried, nothing was sent.
        document.LastError = Text("WRITE_CANCELLED");
        return false;
    }
    // A new password the device would cut or misread is never sent.
    if (newPassword != password && !FitsCommandLine717(newPassword)) {
        document.LastError = Text("PASSWORD_CHANGE_FAILED");
        return false;
    }
    // Nor a password whose answer the link could not take whole.
    document.LastError = CheckPasswordLines717(password, newPassword);
    if (!document.LastError.empty()) return false;
    document.LastError = LogIn(document, link, password, newPassword);
    if (!document.LastError.empty()) return false;

    if (!WriteConfiguration717(document, catalogue, link)) {
        document.LastError += link.LastErrorText;
        return false;
    }
    document.KeepDeviceSnapshot();
    return true;
}

}  // namespace zel
