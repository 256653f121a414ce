// The operation dispatcher: once the link is complete, the pending operation runs. Every
// operation first checks the device family; reading a configuration (a new substation or a
// known one) is built here, the other operations hand in their branches.

#include <QLabel>
#include <utility>

#include "app/DevicePageFrame.h"
#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/ConfigurationRead.h"
#include "app/logic/LinkChoice.h"
#include "app/logic/Navigation.h"
#include "app/pages/Page.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::SetOperationBranch(int mode, std::function<void()> branch) {
    if (mode < 0 || mode >= static_cast<int>(operationBranches_.size())) return;
    operationBranches_[static_cast<std::size_t>(mode)] = std::move(branch);
}

void TMainForm::RunOperation() {
    const int mode = OperationMode;
    if (mode < 0 || mode >= static_cast<int>(operationBranches_.size())) return;
    if (ConfigXml == nullptr) return;
    if (zel::FamilyRefused(mode, ConfigXml->DeviceFamily)) {
        ShowMessage(zel::Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"),
                    zel::MessageBoxes::Kind::Warning);
        return;
    }
    // A remote address is checked before anything is connected to it.
    if (LinkKind == lkTcpIp && !zel::UsableTcpAddress(LinkTarget, LinkNumber)) {
        ShowMessage(
            zel::FormatText(zel::Text("TCP_ADDRESS_INVALID"), {LinkTarget + ":" + LinkNumber}),
            zel::MessageBoxes::Kind::Error);
        return;
    }
    switch (mode) {
        case omNewSubStation:
        case omReadConfiguration:
            ReadConfigurationFromDevice();
            return;
        case omWriteConfiguration: {
            // The write runs as after a read; the write mode is restored for the way back.
            const auto& write = operationBranches_[omWriteConfiguration];
            if (!write) return;
            OperationMode = omReadConfiguration;
            write();
            OperationMode = omWriteConfiguration;
            return;
        }
        default:
            if (const auto& branch = operationBranches_[static_cast<std::size_t>(mode)]) branch();
            return;
    }
}

void TMainForm::ResetPageModels() {
    for (zel::Page* page : pages_) page->ResetModels();
}

zel::ChosenLink TMainForm::CurrentLink() {
    return {LinkKind, LinkTarget, BaudRate, LinkNumber};
}

void TMainForm::ReadConfigurationFromDevice() {
    zel::ConfigurationRead read(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    zel::DevicePageOutcome outcome;
    if (read.Run(view)) outcome.Ended = zel::DevicePageOutcome::Result::Shown;
    outcome.Error = ConfigXml->LastError;
    // A page the user went to meanwhile stays.
    if (view.Finish()) outcome.Ended = zel::DevicePageOutcome::Result::Left;
    if (zel::DevicePageRefused(*this, outcome)) return;
    {
        // The configuration as read and shown is the kept one.
        const zel::UnsavedChanges::Rebuild shown(unsaved_, ConfigXml,
                                                 zel::UnsavedChanges::Rebuild::ShowingKept{});
        SelectConfiguredDeviceType();
        ShowPage(zel::ConfigMenuPage(ConfigXml->DeviceFamily));
        UpdateConfigPageButtons();
    }
}
