// The buttons of the device pages (actual values, terminal, GSM, GPS) and the dispatcher's
// branches that open them.

#include <QComboBox>
#include <QPushButton>
#include <cstdint>

#include "app/MainForm.h"
#include "app/TerminalWidget.h"
#include "app/WorkflowView.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/TagPages.h"
#include "app/pages/TerminalPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/logic/MainGlobals.h"

zel::DevicePageLink TMainForm::ConnectDevicePage(const zel::DevicePageRequest& request) {
    zel::DevicePageConnect connect(*ConfigXml, CurrentLink(), CancelRequested);
    zel::WorkflowView view(*this);
    const zel::DevicePageLink link = connect.Run(request, view);
    view.Finish();
    return link;
}

bool TMainForm::DevicePageRefused(const zel::DevicePageOutcome& outcome) {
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
    const auto on = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this, Guard(handler));
    };
    SetOperationBranch(omActualValues, [this] { ActualValuesBranch(); });
    OnIntent(actualPage, &zel::ActualPage::ConnectToggleRequested,
             [this] { ActualValuesConnectToggleBTNClick(); });
    OnIntent(static_cast<zel::Page*>(actualPage), &zel::Page::CancelRequested,
             [this] { CancelActualBTNClick(); });
    OnIntent(actualPage, &zel::ActualPage::MainMenuRequested,
             [this] { MainMenuActualValuesBTNClick(); });

    SetOperationBranch(omTerminal, [this] { TerminalBranch(); });
    OnIntent(settingsPage, &zel::MaintenancePage::TerminalRequested,
             [this] { StartOperation(omTerminal); });
    terminalPage->TerminalWND->SetSender([](std::uint8_t byte) {
        if (ConfigXml != nullptr) ConfigXml->TerminalWrite(&byte, 1);
    });
    connect(terminalPage->InternalComPortCB, &QComboBox::activated, this,
            Guard([this] { InternalComPortCBChange(); }));
    on(terminalPage->OpenComChannelBTN, [this] { OpenComChannelBTNClick(); });
    on(terminalPage->CloseComChannelBTN, [this] { CloseComChannelBTNClick(); });
    on(terminalPage->TerminalCancelBTN, [this] { TerminalCancelBTNClick(); });

    ConnectGsmGpsPages();
}
