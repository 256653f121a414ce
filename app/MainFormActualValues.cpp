// The actual-value page: the dispatcher's branch that connects and reads the configuration,
// the connect/disconnect toggle, what the refresh every five seconds over the open link
// (zel::ActualValuesWatch) reports, and the ways out, which close the link.

#include <string>

#include "app/MainForm.h"
#include "app/pages/Page.h"
#include "app/pages/TagPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/BusyCursor.h"
#include "ui/logic/MainGlobals.h"

zel::ActualValuesShown TMainForm::ActualValuesShownOf() {
    zel::ActualValuesShown shown;
    shown.Values = [this] { FillTagLists(); };
    shown.Error = [this](const std::string& text) {
        ShowMessage(text, zel::MessageBoxes::Kind::Error);
    };
    // The toggle stops the worker, closes the link and shows the disconnected texts.
    shown.ReadingFailed = [this] { ActualValuesConnectToggleBTNClick(); };
    return shown;
}

void TMainForm::ActualValuesBranch() {
    const zel::DevicePageLink read = ConnectDevicePage({});
    if (read.Ended == zel::DevicePageOutcome::Result::Left) return;
    if (read.Ended == zel::DevicePageOutcome::Result::Refused) {
        actualPage->ShowConnected(false);
        actualPage->ResetModels();
        ShowPage(zel::PageId::actualPage);
        ShowDeviceFailure(read.Error);
        return;
    }
    actualPage->ShowConnected(true);
    SelectConfiguredDeviceType();
    ShowPage(zel::PageId::actualPage);
    ActualValues.Start();
}

void TMainForm::ActualValuesConnectToggleBTNClick() {
    if (ActualValuesThread.Running()) {
        ActualValuesThread.Stop();
        // A refresh under way keeps the link until it has returned.
        LeaveDevicePage([this] { actualPage->ShowConnected(false); });
        return;
    }
    const zel::DevicePageLink read = ConnectDevicePage({});
    if (read.Ended == zel::DevicePageOutcome::Result::Left) return;
    if (read.Ended == zel::DevicePageOutcome::Result::Refused) {
        actualPage->ResetModels();
        ShowDeviceFailure(read.Error);
    } else {
        SelectConfiguredDeviceType();
        actualPage->ShowConnected(true);
        ActualValues.Start();
    }
    ShowPage(zel::PageId::actualPage);
}

void TMainForm::CancelActualBTNClick() {
    ActualValuesThread.Stop();
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuActualValuesBTNClick() {
    ActualValuesThread.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}
