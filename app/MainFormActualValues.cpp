// The actual-value page: the dispatcher's branch that connects and reads the configuration,
// the connect/disconnect toggle, the refresh every five seconds over the open link, and the
// ways out, which close the link.

#include <QPushButton>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/pages/Page.h"
#include "app/pages/TagPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/BusyCursor.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::ActualValuesBranch() {
    // A failed connect leaves its text as the document's last error.
    const DevicePageLink read = ConnectDevicePage(true);
    if (read.Left) {
        ConfigXml->CloseInterface();
        return;
    }
    if (!read.Read) {
        ConfigXml->CloseInterface();
        actualPage->ShowConnected(false);
        actualPage->ResetModels();
        ShowPage(zel::PageId::actualPage);
        ShowDeviceFailure(ConfigXml->LastError);
        return;
    }
    actualPage->ShowConnected(true);
    SelectConfiguredDeviceType();
    ShowPage(zel::PageId::actualPage);
    ActualValuesThread.Start(Guard([this] { UpdateActualValues(); }));
}

void TMainForm::ActualValuesConnectToggleBTNClick() {
    if (ActualValuesThread.Running()) {
        ActualValuesThread.Stop();
        // A refresh under way keeps the link until it has returned.
        LeaveDevicePage([this] { actualPage->ShowConnected(false); });
        return;
    }
    const DevicePageLink read = ConnectDevicePage(true);
    if (read.Left) {
        ConfigXml->CloseInterface();
        return;
    }
    if (!read.Read) {
        actualPage->ResetModels();
        ConfigXml->CloseInterface();
        ShowDeviceFailure(ConfigXml->LastError);
    } else {
        SelectConfiguredDeviceType();
        actualPage->ShowConnected(true);
        ActualValuesThread.Start(Guard([this] { UpdateActualValues(); }));
    }
    ShowPage(zel::PageId::actualPage);
}

void TMainForm::UpdateActualValues() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || activity_.Busy()) return;
    bool ok = false;
    bool left = false;
    {
        zel::BusyCursor busy;
        zel::DeviceCall call(*this);
        ok = ConfigXml->ReadActualValues();
        left = call.Abandoned();
    }
    // The page was left (or the toggle pressed) while the values were read: nothing to show.
    if (left || !ActualValuesThread.Running()) return;
    // Either way the rows show it: values read now, or the last ones marked not current.
    FillTagLists();
    if (ok) return;
    ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
    // The toggle stops the worker, closes the link and shows the disconnected texts; unless
    // the user already did something of the kind while the box was open.
    if (ActualValuesThread.Running()) ActualValuesConnectToggleBTNClick();
}

void TMainForm::CancelActualBTNClick() {
    ActualValuesThread.Stop();
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuActualValuesBTNClick() {
    ActualValuesThread.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}
