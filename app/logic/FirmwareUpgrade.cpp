/*
 * Runs the firmware upgrade sequence over this document: each step of the table is bound to a
 * dialog, a document operation or a listener report, and RunFirmwareUpgrade decides their order.
 * The steps capture locals by reference, so they live only within Run. The link is closed only
 * when the sequence ran; every stop before that comes before Connect.
 */
#include "app/logic/FirmwareUpgrade.h"

#include <utility>

#include "app/logic/DocumentStep.h"
#include "model/ZelConfigXml.h"

namespace zel {

FirmwareUpgrade::FirmwareUpgrade(TZelConfigXml& document, ChosenLink link,
                                 std::atomic<bool>& cancel)
    : WorkflowCancel(cancel), document_(document), link_(std::move(link)) {}

FirmwareOutcome FirmwareUpgrade::Run(const FirmwareDialogs& dialogs, WorkflowListener& listener) {
    TZelConfigXml& document = document_;
    // A document operation starts without an earlier step's text.
    const auto run = [&document](auto call) {
        // Each operation's result becomes a StepResult: no text on success, otherwise LastError or
        // the general failure text.
        const bool ok = DocumentStep(document, call);
        return StepResult{ok, ok ? std::string() : FailureText(document.LastError)};
    };
    bool waiting = false;

    FirmwareSteps steps;
    steps.Confirm = dialogs.Confirm;
    steps.Tell = dialogs.Tell;
    steps.ChooseFirmwareFile = dialogs.ChooseFirmwareFile;
    steps.CheckContent = [](const std::string& fileName) {
        return FirmwareFileContentProblem(fileName);
    };
    steps.ChooseSafetyFile = dialogs.ChooseSafetyFile;
    steps.Status = [&](std::string_view statusKey) {
        // Only the first status clears the station's name and announces the item replacement;
        // later ones only change the text.
        if (!waiting) {
            waiting = true;
            listener.StationNamed({});
            // The read replaces every item of the document.
            listener.ItemsReplacing();
        }
        listener.Status(statusKey);
    };
    steps.Connect = [&] {
        return run([&] {
            return document.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
        });
    };
    // A read starts clean, and the safety copy is a save like any other.
    steps.ReadConfiguration = [&] {
        const StepResult read = run([&] { return document.ReadConfigurationFromDevice(); });
        // Told even when the read failed; the save below tells it only on success.
        listener.ConfigurationKept();
        return read;
    };
    steps.SaveConfiguration = [&](const std::string& fileName) {
        const StepResult saved = run([&] { return document.SaveToFile(fileName); });
        if (saved.Ok) listener.ConfigurationKept();
        return saved;
    };
    steps.DeviceType = [&] { return document.DeviceType; };
    steps.SetDeviceType = [&](const std::string& deviceType) {
        // Keeps the document's own Major and Minor.
        document.SetDeviceType(deviceType, document.Major, document.Minor);
    };
    steps.CheckFile = [](const std::string& fileName, bool ymodem) {
        return FirmwareFileProblem(fileName, ymodem);
    };
    steps.DeleteConfiguration = [&] { return run([&] { return document.DeleteSysConfig(); }); };
    steps.Upgrade = [&](const std::string& fileName) {
        // Start and end are told around the transfer whether or not it succeeded.
        listener.TransferStarted();
        const StepResult result = run([&] { return document.UpgradeFirmware(fileName); });
        listener.TransferEnded();
        return result;
    };
    steps.WriteConfiguration = [&] {
        return run([&] { return document.WriteConfigurationToDevice(); });
    };
    steps.SelectDeviceType = dialogs.SelectDeviceType;
    steps.Validate = [&] {
        bool valid = false;
        std::string text = document.ValidateAll(valid);
        // The validation's text goes along either way.
        return StepResult{valid, std::move(text)};
    };

    FirmwareOutcome outcome = RunFirmwareUpgrade(document.DeviceFamily, steps);
    if (outcome.Ran) document.CloseInterface();
    return outcome;
}

}  // namespace zel
