#include "app/logic/FirmwareSequence.h"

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
    return outcome;
}

FirmwareOutcome Stopped() { return {}; }

// The transfer. A failure's text says what failed and the state the device is left in.
FirmwareOutcome Transfer(const std::string& file, const FirmwareSteps& steps) {
    const StepResult upgrade = steps.Upgrade(file);
    if (!upgrade.Ok) return Ended(FailureText(upgrade.Text));
    return Ended(Text(kUpgradeOkKey), true);
}

// The transfer of the short paths, and of a device whose configuration could not be read.
FirmwareOutcome TransferOnly(const std::string& file, const FirmwareSteps& steps) {
    steps.Status("WRITING");
    return Transfer(file, steps);
}

// Family 1 after its configuration was read: the safety copy, the transfer and, for the types
// that lose their configuration, the write back and its checks.
FirmwareOutcome UpgradeKeepingConfiguration(const std::string& file, const FirmwareSteps& steps) {
    steps.Status("READING");
    steps.Tell(Text("SAVE_TO_FILE_FOR_SAFETY"));
    const std::optional<std::string> safety = steps.ChooseSafetyFile();
    if (!safety) return Ended(Text(kUpgradeFailedKey));
    steps.Status("WRITING");
    if (const StepResult saved = steps.SaveConfiguration(*safety); !saved.Ok)
        return Ended(saved.Text);

    const std::string deviceType = steps.DeviceType();
    // Checked while nothing is deleted yet: a file the device cannot take would otherwise
    // leave it without its configuration.
    if (std::string problem =
            steps.CheckFile(file, ModelOffers(deviceType, &ModelTraits::YmodemFirmware));
        !problem.empty())
        return Ended(std::move(problem));
    if (TakesShortFirmwarePath(deviceType)) return Transfer(file, steps);

    steps.DeleteConfiguration();
    const StepResult upgrade = steps.Upgrade(file);
    if (!upgrade.Ok) {
        // The device has lost its configuration; the document still holds it.
        return Ended(FailureText(upgrade.Text) + "\n" +
                         FormatText(Text("FIRMWARE_CONFIGURATION_DELETED"), {*safety}),
                     false, true);
    }
    steps.DeleteConfiguration();
    bool goToConfiguration = false;
    bool succeeded = true;
    std::string message;
    if (const StepResult write = steps.WriteConfiguration(); write.Ok) {
        message = Text(kUpgradeOkKey);
    } else {
        goToConfiguration = true;
        succeeded = false;
        message = write.Text + "\n" + Text("CHECK_CONFIGURATION");
    }
    if (!steps.SelectDeviceType()) {
        goToConfiguration = false;
        succeeded = false;
        message += "\n" + Text("CONFIGURATION_NOT_COMPATIBLE");
    } else if (const StepResult valid = steps.Validate(); !valid.Ok) {
        goToConfiguration = true;
        succeeded = false;
        message += "\n" + FormatText(Text("VALIDATION_ERROR"), {valid.Text});
    }
    return Ended(std::move(message), succeeded, goToConfiguration);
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

std::string FailureText(const std::string& text) {
    return text.empty() ? Text("OPERATION_FAILED") : text;
}

FirmwareOutcome RunFirmwareUpgrade(int family, const FirmwareSteps& steps) {
    if (!FamilyOffers(family, &FamilyTraits::FirmwareUpgrade)) return Stopped();
    if (!steps.Confirm("DOWNLOAD_TAKES_MINUTES")) return Stopped();
    const std::optional<std::string> file = steps.ChooseFirmwareFile();
    if (!file) return Stopped();
    const FirmwareFileKind kind = FirmwareFileKindOf(*file);
    if (kind == FirmwareFileKind::Other) {
        steps.Tell(FormatText(Text("FIRMWARE_FILE_REFUSED"), {*file}));
        return Stopped();
    }
    // What the file holds is judged before the device is reached; what the device takes is
    // judged once its type is known.
    if (std::string problem = steps.CheckContent(*file); !problem.empty()) {
        steps.Tell(problem);
        return Stopped();
    }

    steps.Status("CONNECTING");
    if (const StepResult connected = steps.Connect(); !connected.Ok) return Ended(connected.Text);
    if (FamilyOffers(family, &FamilyTraits::FirmwareWithoutConfiguration))
        return TransferOnly(*file, steps);

    const StepResult read = steps.ReadConfiguration();
    if (read.Ok) return UpgradeKeepingConfiguration(*file, steps);

    steps.Tell(read.Text);
    if (!steps.Confirm("FIRMWARE_UPGRADE_WITHOUT_CONFIGURATION"))
        return Ended(Text(kUpgradeFailedKey));
    // The device type chooses the way the file is sent: a binary image is the model's that
    // takes one.
    if (kind == FirmwareFileKind::Bin) steps.SetDeviceType(std::string(BinaryFirmwareModel()));
    if (std::string problem =
            steps.CheckFile(*file, ModelOffers(steps.DeviceType(), &ModelTraits::YmodemFirmware));
        !problem.empty())
        return Ended(std::move(problem));
    return TransferOnly(*file, steps);
}

}  // namespace zel
