// The dispatcher's branches (app/logic/workflows/LinkChoiceFlow.h runs them once the link is complete):
// reading a configuration (a new substation or a known one) is built here, the other
// operations hand in their branches.

#include "app/DevicePageFrame.h"
#include "app/DevicePages.h"
#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/workflows/ConfigurationRead.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/rules/Navigation.h"
#include "app/pages/Page.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::ResetPageModels() {
    for (zel::Page* page : pages_) page->ResetModels();
}

void TMainForm::ReadConfigurationFromDevice() {
    // Nothing starts under a running device call.
    const zel::OperationToken operation = StartOperation();
    if (!operation) return;
    zel::ConfigurationRead read(*ConfigXml, programXml_.get(), zel::LinkChoiceFlow::CurrentLink(),
                                operation);
    zel::WorkflowView view(*this);
    zel::DevicePageOutcome outcome;
    if (read.Run(view)) outcome.Ended = zel::DevicePageOutcome::Result::Shown;
    outcome.Error = read.Failure();
    outcome.Cancelled = read.Cancelled();
    // A page the user went to meanwhile stays.
    if (view.Finish()) outcome.Ended = zel::DevicePageOutcome::Result::Left;
    if (zel::DevicePageRefused(devicePages_->Frame(), outcome)) return;
    {
        // The configuration as read and shown is the kept one.
        const zel::UnsavedChanges::Rebuild shown(unsaved_, ConfigXml,
                                                 zel::UnsavedChanges::Rebuild::ShowingKept{});
        SelectConfiguredDeviceType();
        ShowPage(zel::ConfigMenuPage(ConfigXml->DeviceFamily));
        UpdateConfigPageButtons();
    }
}
