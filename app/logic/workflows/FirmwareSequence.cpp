#include "app/logic/workflows/FirmwareSequence.h"

#include <cstdint>
#include <vector>

#include "link/FirmwareFile.h"
#include "model/FamilyTraits.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

constexpr std::string_view kUpgradeOkKey = "FIRMWARE_UPGRADE_OK";
constexpr std::string_view kUpgradeFailedKey = "FIRMWARE_UPGRADE_FAILED";

FirmwareOutcome Ended(std::string message, bool succeeded = false, bool goToConfiguration = false) {
    FirmwareOutcome outcome;
    outcome.Ran = true;
    outcome.Succeeded = succeeded;
    outcome.Message = std::move(message);
    outcome.GoToConfiguration = goToConfiguration;
    outcome.Kind = succeeded ? FirmwareMessageKind::Information : FirmwareMessageKind::Error;
    return outcome;
}

// The user's Cancel, after which the device keeps its firmware and its configuration (its
// state not known with a Warning).
FirmwareOutcome CancelledKeepingAll(std::string message,
                                    FirmwareMessageKind kind = FirmwareMessageKind::Information) {
    FirmwareOutcome outcome = Ended(std::move(message));
    outcome.Kind = kind;
    return outcome;
}

// Whether a device left in `state` runs the firmware it had.
bool KeepsItsFirmware(FirmwareDeviceState state) {
    return state == FirmwareDeviceState::Untouched || state == FirmwareDeviceState::OldFirmware;
}

FirmwareOutcome Stopped() { return {}; }

// One run of the sequence over the device's steps and the user's answers.
class FirmwareRun {
public:
    FirmwareRun(int family, FirmwareDevice& device, FirmwareListener& listener)
        : family_(family), device_(device), listener_(listener) {}

    FirmwareOutcome Run();

private:
    // The wait page, shown with the station's name cleared and the items given up: the
    // device's configuration is read into the document.
    void Connecting();
    // The transfer, with its progress shown.
    TransferResult Upgrade(const std::string& file);
    // The transfer, on a path that leaves the device's configuration alone. A failure's text
    // says what failed and the state the device is left in.
    FirmwareOutcome Transfer(const std::string& file);
    // The transfer of the short paths, and of a device whose configuration could not be read.
    FirmwareOutcome TransferOnly(const std::string& file);
    // Family 1 after its configuration was read: the safety copy, the transfer and, for the
    // types that lose their configuration, the write back and its checks.
    FirmwareOutcome UpgradeKeepingConfiguration(const std::string& file);
    // The configuration written back after the transfer, and how it stands.
    FirmwareOutcome WriteBack();

    int family_;
    FirmwareDevice& device_;
    FirmwareListener& listener_;
};

void FirmwareRun::Connecting() {
    listener_.StationNamed({});
    listener_.ItemsReplacing();
    listener_.Status("CONNECTING");
}

TransferResult FirmwareRun::Upgrade(const std::string& file) {
    listener_.TransferStarted();
    TransferResult result = device_.Upgrade(file);
    listener_.TransferEnded();
    return result;
}

FirmwareOutcome FirmwareRun::Transfer(const std::string& file) {
    const TransferResult upgrade = Upgrade(file);
    if (upgrade.Ok) return Ended(Text(kUpgradeOkKey), true);
    if (device_.UserCancelled() && KeepsItsFirmware(upgrade.State))
        return CancelledKeepingAll(FailureText(upgrade.Text));
    // Only the device's state is in doubt: it may have waited for the file.
    if (device_.UserCancelled() && upgrade.State == FirmwareDeviceState::WaitEnded)
        return CancelledKeepingAll(FailureText(upgrade.Text), FirmwareMessageKind::Warning);
    return Ended(FailureText(upgrade.Text));
}

FirmwareOutcome FirmwareRun::TransferOnly(const std::string& file) {
    if (device_.UserCancelled()) return CancelledKeepingAll(FirmwareCancelledText());
    listener_.Status("WRITING");
    return Transfer(file);
}

FirmwareOutcome FirmwareRun::UpgradeKeepingConfiguration(const std::string& file) {
    listener_.Status("READING");
    listener_.Tell(Text("SAVE_TO_FILE_FOR_SAFETY"));
    const std::optional<std::string> safety = listener_.ChooseSafetyFile();
    if (!safety) return Ended(Text(kUpgradeFailedKey));
    listener_.Status("WRITING");
    const StepResult saved = device_.SaveConfiguration(*safety);
    if (!saved.Ok) return Ended(saved.Text);
    // The safety copy is a save like any other.
    listener_.ConfigurationKept();

    const std::string deviceType = device_.DeviceType();
    // Checked while nothing is deleted yet: a file the device cannot take would otherwise
    // leave it without its configuration.
    if (std::string problem =
            device_.CheckFile(file, ModelOffers(deviceType, &ModelTraits::YmodemFirmware));
        !problem.empty())
        return Ended(std::move(problem));
    if (device_.UserCancelled()) return CancelledKeepingAll(FirmwareCancelledText());
    if (TakesShortFirmwarePath(deviceType)) return Transfer(file);

    device_.DeleteConfiguration();
    if (device_.UserCancelled()) {
        // The delete may or may not have reached the device; the document holds the
        // configuration to write back.
        return Ended(
            FirmwareFailureText(
                {FirmwareFailureKind::Cancelled, FirmwareDeviceState::OldFirmware, file, {}}) +
                "\n" + FormatText(Text("FIRMWARE_CONFIGURATION_MAY_BE_DELETED"), {*safety}),
            false, true);
    }
    const TransferResult upgrade = Upgrade(file);
    if (!upgrade.Ok) {
        // The device has lost its configuration; the document still holds it.
        return Ended(FailureText(upgrade.Text) + "\n" +
                         FormatText(Text("FIRMWARE_CONFIGURATION_DELETED"), {*safety}),
                     false, true);
    }
    device_.DeleteConfiguration();
    return WriteBack();
}

FirmwareOutcome FirmwareRun::WriteBack() {
    bool goToConfiguration = false;
    bool succeeded = true;
    std::string message;
    if (const StepResult write = device_.WriteConfiguration(); write.Ok) {
        message = Text(kUpgradeOkKey);
    } else {
        goToConfiguration = true;
        succeeded = false;
        message = write.Text + "\n" + Text("CHECK_CONFIGURATION");
    }
    if (!listener_.SelectDeviceType()) {
        goToConfiguration = false;
        succeeded = false;
        message += "\n" + Text("CONFIGURATION_NOT_COMPATIBLE");
    } else if (const StepResult valid = device_.Validate(); !valid.Ok) {
        goToConfiguration = true;
        succeeded = false;
        message += "\n" + FormatText(Text("VALIDATION_ERROR"), {valid.Text});
    }
    return Ended(std::move(message), succeeded, goToConfiguration);
}

FirmwareOutcome FirmwareRun::Run() {
    if (!FamilyOffers(family_, &FamilyTraits::FirmwareUpgrade)) return Stopped();
    if (!listener_.AskOkCancel("DOWNLOAD_TAKES_MINUTES")) return Stopped();
    const std::optional<std::string> file = listener_.ChooseFirmwareFile();
    if (!file) return Stopped();
    const FirmwareFileKind kind = FirmwareFileKindOf(*file);
    if (kind == FirmwareFileKind::Other) {
        listener_.Tell(FormatText(Text("FIRMWARE_FILE_REFUSED"), {*file}));
        return Stopped();
    }
    // What the file holds is judged before the device is reached; what the device takes is
    // judged once its type is known.
    if (std::string problem = device_.CheckContent(*file); !problem.empty()) {
        listener_.Tell(problem);
        return Stopped();
    }

    Connecting();
    if (const StepResult connected = device_.Connect(); !connected.Ok)
        return device_.UserCancelled() ? CancelledKeepingAll(FirmwareCancelledText())
                                       : Ended(connected.Text);
    if (FamilyOffers(family_, &FamilyTraits::FirmwareWithoutConfiguration))
        return TransferOnly(*file);

    // What the read left in the document (the device's configuration, or nothing after a
    // failure) has nothing unsaved.
    const StepResult read = device_.ReadConfiguration();
    listener_.ConfigurationKept();
    // A Cancel during the read ends the upgrade: nothing has been sent that changes the
    // device, and no question may lead to sending it.
    if (device_.UserCancelled()) return CancelledKeepingAll(FirmwareCancelledText());
    if (read.Ok) return UpgradeKeepingConfiguration(*file);

    listener_.Tell(read.Text);
    if (!listener_.AskOkCancel("FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION"))
        return Ended(Text(kUpgradeFailedKey));
    // The device type chooses the way the file is sent: a binary image is the model's that
    // takes one.
    if (kind == FirmwareFileKind::Bin) device_.SetDeviceType(std::string(BinaryFirmwareModel()));
    if (std::string problem = device_.CheckFile(
            *file, ModelOffers(device_.DeviceType(), &ModelTraits::YmodemFirmware));
        !problem.empty())
        return Ended(std::move(problem));
    return TransferOnly(*file);
}

}  // namespace

bool TakesShortFirmwarePath(std::string_view deviceType) {
    return ModelOffers(deviceType, &ModelTraits::ShortFirmwarePath);
}

std::string FirmwareFileProblem(const std::string& fileName, bool ymodem) {
    const FirmwareFileKind wanted = ymodem ? FirmwareFileKind::Bin : FirmwareFileKind::Hex;
    if (FirmwareFileKindOf(fileName) != wanted)
        return FormatText(Text("FIRMWARE_FILE_WRONG_KIND"), {fileName, ymodem ? ".bin" : ".hex"});
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadFirmwareFile(fileName, !ymodem, bytes, why))
        return FormatText(Text("FIRMWARE_FILE_UNUSABLE"), {fileName, why});
    return {};
}

std::string FirmwareFileContentProblem(const std::string& fileName) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (ReadFirmwareFile(fileName, false, bytes, why))
        why = FirmwareContentProblem(fileName, bytes);
    if (why.empty()) return {};
    return FormatText(Text("FIRMWARE_FILE_UNUSABLE"), {fileName, why});
}

std::string FirmwareCancelledText() {
    return FirmwareFailureText(
        {FirmwareFailureKind::Cancelled, FirmwareDeviceState::Untouched, {}, {}});
}

std::string FailureText(const std::string& text) {
    return text.empty() ? Text("OPERATION_FAILED") : text;
}

FirmwareOutcome RunFirmwareUpgrade(int family, FirmwareDevice& device, FirmwareListener& listener) {
    return FirmwareRun(family, device, listener).Run();
}

}  // namespace zel
