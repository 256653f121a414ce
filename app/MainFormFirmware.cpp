// The firmware upgrade (the dispatcher's branch of mode 6): zel::FirmwareUpgrade with the
// window's dialogs, shown on the wait page.

#include <QLabel>
#include <optional>

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/FirmwareUpgrade.h"
#include "app/logic/Navigation.h"
#include "app/pages/StationPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

// Returns at once without a document or while another activity runs.
void TMainForm::FirmwareBranch() {
    if (ConfigXml == nullptr || activity_.Busy()) return;
    TZelConfigXml& document = *ConfigXml;
    // Each callback routes one question of the upgrade through the window's services; an empty
    // optional from a file dialog means the user cancelled.
    zel::FirmwareDialogs dialogs;
    dialogs.Confirm = [this](std::string_view questionKey) {
        return UiSeams().Boxes->AskOkCancel(this, zel::KeyText(questionKey));
    };
    dialogs.Tell = [this](const std::string& text) { ShowMessage(text); };
    dialogs.ChooseFirmwareFile = [this]() -> std::optional<std::string> {
        const auto path = UiSeams().Files->OpenFile(
            this, {zel::KeyText("UPGRADE_FIRMWARE_SUBSTATION"),
                   QStringLiteral("Firmware (*.hex *.bin *.HEX *.BIN)"), QString()});
        if (!path) return std::nullopt;
        return zel::S(*path);
    };
    dialogs.ChooseSafetyFile = [this]() -> std::optional<std::string> {
        const auto path = UiSeams().Files->SaveFile(
            this, {zel::KeyText("SAVE_TO_FILE"), QStringLiteral("Config (*.xml)"),
                   QStringLiteral("xml")});
        if (!path) return std::nullopt;
        return zel::S(*path);
    };
    // Succeeds only if the station page then has a device type selected.
    dialogs.SelectDeviceType = [this] {
        SelectConfiguredDeviceType();
        return stationPage->SelectedDeviceType().has_value();
    };

    // CancelRequested goes to the run so the user can stop it.
    zel::FirmwareUpgrade upgrade(document, CurrentLink(), CancelRequested);
    // The wait page and the busy mark, from the first status on.
    zel::WorkflowView view(*this);
    const zel::FirmwareOutcome outcome = upgrade.Run(dialogs, view);
    // A run that never started showed nothing, so there is nothing to finish or report.
    if (!outcome.Ran) return;
    // When Finish reports that the user left the wait page, the outcome is neither shown nor acted
    // on.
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
