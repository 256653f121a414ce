// Writing the configuration to a substation: validation, connect, the optional overwrite of
// the system information, the write, and the way back.

#include <QPushButton>

#include "app/DeviceOperation.h"
#include "app/DocumentStep.h"
#include "app/MainForm.h"
#include "app/logic/FirmwareSequence.h"
#include "app/logic/Navigation.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::WriteConfigurationToSubstationBTNClick() {
    if (ConfigXml == nullptr || activity_.Busy()) return;
    // A configuration from a file or made empty has no link yet: the dispatcher comes back
    // here once one is chosen.
    if (OperationMode == omWriteConfiguration) {
        ShowPage(zel::PageId::selectModemPage);
        return;
    }
    TZelConfigXml& document = *ConfigXml;
    bool valid = false;
    bool failed = false;
    bool written = false;
    bool left = false;
    std::string validation;
    {
        zel::DeviceOperation operation(*this, "VALIDATING");
        validation = document.ValidateAll(valid);
        if (valid) {
            operation.Status("CONNECTING");
            failed = !zel::DocumentStep(document, [&] {
                return document.Connect(LinkKind, LinkTarget, BaudRate, LinkNumber,
                                        &CancelRequested);
            });
            if (!failed) {
                operation.Status("WRITING");
                // A half-written device is worse than a wait.
                waitPage->DisableCancel("WRITE_CANNOT_BE_CANCELLED");
                CancelRequested = false;
                if (AccessLevel == 2 && document.DeviceFamily == 1 &&
                    AskYesNo(zel::Text("OVERWRITE_SYSINFO"))) {
                    failed =
                        !zel::DocumentStep(document, [&] { return document.WriteSystemInfo(); });
                }
                if (!failed) {
                    failed = !zel::DocumentStep(
                        document, [&] { return document.WriteConfigurationToDevice(); });
                    written = true;
                }
            }
            document.CloseInterface();
        }
        left = operation.Abandoned();
    }
    waitPage->WaitCancelBTN->setEnabled(true);
    // The write may have taken over the device's newer version.
    if (written) SelectConfiguredDeviceType();
    if (left) return;
    if (!valid) {
        ShowMessage(zel::FormatText(zel::Text("VALIDATION_ERROR"), {validation}),
                    zel::MessageBoxes::Kind::Warning);
        ShowPage(zel::PageId::savePage);
        return;
    }
    if (failed) {
        ShowDeviceFailure(zel::FailureText(document.LastError));
        // The user corrects the configuration and writes again.
        ShowPage(zel::ConfigMenuPage(document.DeviceFamily));
        UpdateConfigPageButtons();
        return;
    }
    MarkConfigurationKept();
    ShowMessage(zel::Text("DEVICE_WRITE_OK"));
    ShowPage(zel::PageId::savePage);
}
