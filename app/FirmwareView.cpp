#include "app/FirmwareView.h"

#include "app/DevicePageFrame.h"
#include "app/FileChooser.h"
#include "app/WindowServices.h"
#include "app/logic/rules/Navigation.h"
#include "app/logic/workflows/FirmwareUpgrade.h"
#include "app/pages/StationPage.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/MessageBoxes.h"
#include "ui/QtText.h"

namespace zel {

FirmwareView::FirmwareView(WindowServices& window) : WorkflowView(window) {}

bool FirmwareView::AskOkCancel(std::string_view questionKey) {
    return window_.UiSeams().Boxes->AskOkCancel(window_.Widget(), KeyText(questionKey));
}

void FirmwareView::Tell(const std::string& text) { window_.ShowMessage(text); }

std::optional<std::string> FirmwareView::ChooseFirmwareFile() {
    const auto path = window_.UiSeams().Files->OpenFile(
        window_.Widget(), {KeyText("UPGRADE_FIRMWARE_SUBSTATION"),
                           QStringLiteral("Firmware (*.hex *.bin *.HEX *.BIN)"), QString()});
    if (!path) return std::nullopt;
    return S(*path);
}

std::optional<std::string> FirmwareView::ChooseSafetyFile() {
    const auto path = window_.UiSeams().Files->SaveFile(
        window_.Widget(),
        {KeyText("SAVE_TO_FILE"), QStringLiteral("Config (*.xml)"), QStringLiteral("xml")});
    if (!path) return std::nullopt;
    return S(*path);
}

bool FirmwareView::SelectDeviceType() {
    window_.SelectConfiguredDeviceType();
    return window_.PageAt<StationPage>(PageId::stationPage).SelectedDeviceType().has_value();
}

namespace {

MessageBoxes::Kind BoxKindOf(FirmwareMessageKind kind) {
    switch (kind) {
        case FirmwareMessageKind::Information:
            break;
        case FirmwareMessageKind::Warning:
            return MessageBoxes::Kind::Warning;
        case FirmwareMessageKind::Error:
            return MessageBoxes::Kind::Error;
    }
    return MessageBoxes::Kind::Information;
}

}  // namespace

void FirmwareBranch(DevicePageFrame& frame, const OperationToken& operation) {
    WindowServices& window = frame.Window();
    if (!frame.Slot()) return;
    TZelConfigXml& document = frame.Document();
    // The mask as the window holds it: the sequence has the user choose the device type.
    FirmwareUpgrade upgrade(document, window.Configuration().Mask, window.Catalogue(),
                            window.Link(), operation);
    // The wait page and the busy mark, from the first status on.
    FirmwareView view(window);
    const FirmwareOutcome outcome = upgrade.Run(view);
    if (!outcome.Ran) return;
    const bool left = view.Finish();
    if (left) return;
    // Unlike the other operations, a Cancel is not reported by the cancel's text alone: the
    // outcome's text says what the device holds now (its firmware, its configuration, the
    // safety copy), which the user needs to know whatever ended the upgrade. The sequence
    // judged how it is shown.
    const MessageBoxes::Kind kind = BoxKindOf(outcome.Kind);
    if (outcome.GoToConfiguration) {
        // The document holds the configuration to check and write back.
        window.ShowMessage(outcome.Message, kind);
        window.SetMenuCaption("CONFIGURE_SUBSTATION");
        window.SelectConfiguredDeviceType();
        window.ShowPage(ConfigMenuPage(document.DeviceFamily));
        window.UpdateConfigPageButtons();
        return;
    }
    window.SetMenuCaption("MAINTENANCE");
    window.ShowPage(PageId::settingsPage);
    window.ShowMessage(outcome.Message, kind);
}

}  // namespace zel
