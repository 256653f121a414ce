// The buttons of the device pages (actual values, terminal, GSM, GPS) and the dispatcher's
// branches that open them.

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/TagPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/logic/MainGlobals.h"

zel::DevicePageLink TMainForm::ConnectDevicePage(const zel::DevicePageRequest& request) {
    // ConfigXml is dereferenced, so a document must exist. The connect step gets the current link
    // and the shared cancel flag.
    zel::DevicePageConnect connect(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::DevicePageLink link = connect.Run(request, view);
    view.Finish();
    return link;
}

bool TMainForm::DevicePageRefused(const zel::DevicePageOutcome& outcome) {
    // Shown is no refusal. Left means the user went to another page, so nothing is reported. Only
    // Refused shows the error and returns to the link choice.
    switch (outcome.Ended) {
        case zel::DevicePageOutcome::Result::Shown:
            return false;
        case zel::DevicePageOutcome::Result::Left:
            return true;
        case zel::DevicePageOutcome::Result::Refused:
            break;
    }
    ShowDeviceFailure(outcome.Error);
    LinkChoiceReturn();
    return true;
}

void TMainForm::ConnectDevicePages() {
    SetOperationBranch(omActualValues, [this] { ActualValuesBranch(); });
    OnIntent(actualPage, &zel::ActualPage::ConnectToggleRequested,
             [this] { ActualValuesConnectToggleBTNClick(); });
    // CancelRequested is declared on the Page base, hence the cast to pick that signal.
    OnIntent(static_cast<zel::Page*>(actualPage), &zel::Page::CancelRequested,
             [this] { CancelActualBTNClick(); });
    OnIntent(actualPage, &zel::ActualPage::MainMenuRequested,
             [this] { MainMenuActualValuesBTNClick(); });

    ConnectTerminalPage();

    ConnectGsmGpsPages();
}
