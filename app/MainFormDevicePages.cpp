// The buttons of the device pages (actual values, terminal, GSM, GPS) and the dispatcher's
// branches that open them.

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/TagPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/logic/MainGlobals.h"

TMainForm::DevicePageLink TMainForm::ConnectDevicePage(bool readConfiguration) {
    DevicePageLink link;
    zel::DeviceOperation operation(*this, "CONNECTING");
    link.Connected =
        ConfigXml->Connect(LinkKind, LinkTarget, BaudRate, LinkNumber, &CancelRequested);
    link.Read = link.Connected;
    if (link.Connected && readConfiguration) {
        operation.Status("READING");
        // The read replaces every item of the document; no page may keep rows of the old ones.
        for (zel::Page* page : pages_) page->ResetModels();
        link.Read = ConfigXml->ReadConfigurationFromDevice();
        MarkConfigurationKept();
    }
    link.Left = operation.Abandoned();
    return link;
}

bool TMainForm::DevicePageRefused(bool opened, bool left) {
    if (opened && !left) return false;
    ConfigXml->CloseInterface();
    if (left) return true;
    ShowDeviceFailure(ConfigXml->LastError);
    LinkChoiceReturn();
    return true;
}

void TMainForm::ConnectDevicePages() {
    SetOperationBranch(omActualValues, [this] { ActualValuesBranch(); });
    OnIntent(actualPage, &zel::ActualPage::ConnectToggleRequested,
             [this] { ActualValuesConnectToggleBTNClick(); });
    OnIntent(static_cast<zel::Page*>(actualPage), &zel::Page::CancelRequested,
             [this] { CancelActualBTNClick(); });
    OnIntent(actualPage, &zel::ActualPage::MainMenuRequested,
             [this] { MainMenuActualValuesBTNClick(); });

    ConnectTerminalPage();

    ConnectGsmGpsPages();
}
