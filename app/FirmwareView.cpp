#include "app/FirmwareView.h"


#include "app/DevicePageFrame.h"
#include "app/logic/workflows/FirmwareUpgrade.h"
#include "app/logic/rules/Navigation.h"
#include "app/pages/StationPage.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"

namespace zel {

FirmwareView::FirmwareView(const DevicePageFrame& frame)
    : WorkflowView(frame.Form()), frame_(frame), form_(frame.Form()) {}

bool FirmwareView::AskOkCancel(std::string_view questionKey) {
    return form_.UiSeams().Boxes->AskOkCancel(&form_, KeyText(questionKey));
}

void FirmwareView::Tell(const std::string& text) { frame_.ShowMessage(text); }

std::optional<std::string> FirmwareView::ChooseFirmwareFile() {
    const auto path = form_.UiSeams().Files->OpenFile(
        &form_, {KeyText("UPGRADE_FIRMWARE_SUBSTATION"),
                 QStringLiteral("Firmware (*.hex *.bin *.HEX *.BIN)"), QString()});
    if (!path) return std::nullopt;
    return S(*path);
}

std::optional<std::string> FirmwareView::ChooseSafetyFile() {
    const auto path = form_.UiSeams().Files->SaveFile(
        &form_, {KeyText("SAVE_TO_FILE"), QStringLiteral("Config (*.xml)"), QStringLiteral("xml")});
    if (!path) return std::nullopt;
    return S(*path);
}

bool FirmwareView::SelectDeviceType() {
    form_.SelectConfiguredDeviceType();
    const auto* station = static_cast<const StationPage*>(form_.PageOf(PageId::stationPage));
    return station->SelectedDeviceType().has_value();
}

void FirmwareBranch(DevicePageFrame& frame, const OperationToken& operation) {
    TMainForm& form = frame.Form();
    if (!frame.Slot()) return;
    TZelConfigXml& document = frame.Document();
    FirmwareUpgrade upgrade(document, DevicePageFrame::Link(), operation);
    // The wait page and the busy mark, from the first status on.
    FirmwareView view(frame);
    const FirmwareOutcome outcome = upgrade.Run(view);
    if (!outcome.Ran) return;
    const bool left = view.Finish();
    if (left) return;
    // Unlike the other operations, a Cancel is not reported by the cancel's text alone: the
    // outcome's text says what the device holds now (its firmware, its configuration, the
    // safety copy), which the user needs to know whatever ended the upgrade.
    const auto kind =
        outcome.Succeeded ? MessageBoxes::Kind::Information : MessageBoxes::Kind::Error;
    if (outcome.GoToConfiguration) {
        // The document holds the configuration to check and write back.
        frame.ShowMessage(outcome.Message, kind);
        form.SetMenuCaption("CONFIGURE_SUBSTATION");
        form.SelectConfiguredDeviceType();
        form.ShowPage(ConfigMenuPage(document.DeviceFamily));
        form.UpdateConfigPageButtons();
        return;
    }
    form.SetMenuCaption("MAINTENANCE");
    form.ShowPage(PageId::settingsPage);
    frame.ShowMessage(outcome.Message, kind);
}

}  // namespace zel
