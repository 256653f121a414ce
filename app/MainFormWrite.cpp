// Writing the configuration to a substation: validation, connect, the optional overwrite of
// the system information, the write, and the way back.

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/workflows/ConfigurationWrite.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/rules/Navigation.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::WriteConfigurationToSubstationBTNClick() {
    if (ConfigXml == nullptr) return;
    // Nothing starts under a running device call, not even the link choice of a write.
    const zel::OperationToken operation = StartOperation();
    if (!operation) return;
    // A configuration from a file or made empty has no link yet: the dispatcher comes back
    // here once one is chosen.
    if (OperationMode == omWriteConfiguration) {
        ShowPage(zel::PageId::selectModemPage);
        return;
    }
    TZelConfigXml& document = *ConfigXml;
    zel::ConfigurationWrite write(document, CurrentDeviceType, programXml_.get(),
                                  zel::LinkChoiceFlow::CurrentLink(), AccessLevel, operation);
    zel::WorkflowView view(*this);
    const zel::WriteOutcome outcome = write.Run(view);
    const bool left = view.Finish();
    // The write may have taken over the device's newer version.
    if (outcome.WriteAttempted) SelectConfiguredDeviceType();
    if (left) return;
    switch (outcome.Ended) {
        case zel::WriteOutcome::Result::Invalid:
            ShowMessage(zel::FormatText(zel::Text("VALIDATION_ERROR"), {outcome.Validation}),
                        zel::MessageBoxes::Kind::Warning);
            ShowPage(zel::PageId::savePage);
            return;
        case zel::WriteOutcome::Result::Failed:
            ShowDeviceFailure(outcome.Error, outcome.Cancelled);
            // The user corrects the configuration and writes again.
            ShowPage(zel::ConfigMenuPage(document.DeviceFamily));
            UpdateConfigPageButtons();
            return;
        case zel::WriteOutcome::Result::Written:
            MarkConfigurationKept();
            ShowMessage(zel::Text("DEVICE_WRITE_OK"));
            ShowPage(zel::PageId::savePage);
            return;
    }
}
