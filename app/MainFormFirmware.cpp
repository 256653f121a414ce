// The firmware upgrade (the dispatcher's branch of mode 6): zel::RunFirmwareUpgrade over the
// window's dialogs, the wait page and the document's operations.

#include <QLabel>
#include <optional>

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/DocumentStep.h"
#include "app/logic/FirmwareSequence.h"
#include "app/logic/Navigation.h"
#include "app/pages/StationPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::FirmwareBranch() {
    if (ConfigXml == nullptr || activity_.Busy()) return;
    TZelConfigXml& document = *ConfigXml;
    // The wait page and the busy mark, from the first status on.
    zel::WorkflowView view(*this);
    // A document operation starts without an earlier step's text.
    const auto run = [&document](auto call) {
        const bool ok = zel::DocumentStep(document, call);
        return zel::StepResult{ok, ok ? std::string() : zel::FailureText(document.LastError)};
    };

    zel::FirmwareSteps steps;
    steps.Confirm = [this](std::string_view questionKey) {
        return UiSeams().Boxes->AskOkCancel(this, zel::KeyText(questionKey));
    };
    steps.Tell = [this](const std::string& text) { ShowMessage(text); };
    steps.ChooseFirmwareFile = [this]() -> std::optional<std::string> {
        const auto path = UiSeams().Files->OpenFile(
            this, {zel::KeyText("UPGRADE_FIRMWARE_SUBSTATION"),
                   QStringLiteral("Firmware (*.hex *.bin *.HEX *.BIN)"), QString()});
        if (!path) return std::nullopt;
        return zel::S(*path);
    };
    steps.CheckContent = [](const std::string& fileName) {
        return zel::FirmwareFileContentProblem(fileName);
    };
    steps.ChooseSafetyFile = [this]() -> std::optional<std::string> {
        const auto path = UiSeams().Files->SaveFile(
            this, {zel::KeyText("SAVE_TO_FILE"), QStringLiteral("Config (*.xml)"),
                   QStringLiteral("xml")});
        if (!path) return std::nullopt;
        return zel::S(*path);
    };
    steps.Status = [this, &view](std::string_view statusKey) {
        if (!view.Started()) {
            StationCaptionLabel->clear();
            // The read replaces every item of the document.
            ResetPageModels();
        }
        view.Status(statusKey);
    };
    steps.Connect = [&, this] {
        return run([&] {
            return document.Connect(LinkKind, LinkTarget, BaudRate, LinkNumber, &CancelRequested);
        });
    };
    // A read starts clean, and the safety copy is a save like any other.
    steps.ReadConfiguration = [&, this] {
        const zel::StepResult read = run([&] { return document.ReadConfigurationFromDevice(); });
        MarkConfigurationKept();
        return read;
    };
    steps.SaveConfiguration = [&, this](const std::string& fileName) {
        const zel::StepResult saved = run([&] { return document.SaveToFile(fileName); });
        if (saved.Ok) MarkConfigurationKept();
        return saved;
    };
    steps.DeviceType = [&] { return document.DeviceType; };
    steps.SetDeviceType = [&](const std::string& deviceType) {
        document.SetDeviceType(deviceType, document.Major, document.Minor);
    };
    steps.CheckFile = [](const std::string& fileName, bool ymodem) {
        return zel::FirmwareFileProblem(fileName, ymodem);
    };
    steps.DeleteConfiguration = [&] { return run([&] { return document.DeleteSysConfig(); }); };
    steps.Upgrade = [&](const std::string& fileName) {
        view.TransferStarted();
        const zel::StepResult result = run([&] { return document.UpgradeFirmware(fileName); });
        view.TransferEnded();
        return result;
    };
    steps.WriteConfiguration = [&] {
        return run([&] { return document.WriteConfigurationToDevice(); });
    };
    steps.SelectDeviceType = [this] {
        SelectConfiguredDeviceType();
        return stationPage->SelectedDeviceType().has_value();
    };
    steps.Validate = [&] {
        bool valid = false;
        std::string text = document.ValidateAll(valid);
        return zel::StepResult{valid, std::move(text)};
    };

    const zel::FirmwareOutcome outcome = zel::RunFirmwareUpgrade(document.DeviceFamily, steps);
    if (!outcome.Ran) return;
    document.CloseInterface();
    const bool left = view.Finish();
    if (left) return;
    const auto kind =
        outcome.Succeeded ? zel::MessageBoxes::Kind::Information : zel::MessageBoxes::Kind::Error;
    if (outcome.GoToConfiguration) {
        // The document holds the configuration to check and write back.
        ShowMessage(outcome.Message, kind);
        SetMenuCaption("CONFIGURE_SUBSTATION");
        SelectConfiguredDeviceType();
        ShowPage(zel::ConfigMenuPage(document.DeviceFamily));
        UpdateConfigPageButtons();
        return;
    }
    SetMenuCaption("MAINTENANCE");
    ShowPage(zel::PageId::settingsPage);
    ShowMessage(outcome.Message, kind);
}
