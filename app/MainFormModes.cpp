// Starting a device operation: the operation buttons, the link-kind page, the remembered
// substations (choosing, editing the number, deleting) and the port page's choices.

#include <QLabel>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/logic/LinkChoice.h"
#include "app/logic/LinkChoices.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/SubStationForm.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "model/ZelSubStations.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"
#include "ui/logic/ValueRemoval.h"

namespace {

// The settings' substation list, made when the settings have none.
TZelSubStations& SubStations() {
    if (!SettingsXml->Substations) SettingsXml->Substations = std::make_unique<TZelSubStations>();
    return *SettingsXml->Substations;
}

}  // namespace

void TMainForm::ConnectLinkPages() {
    OnIntent(loadPage, &zel::LoadPage::NewSubstationRequested,
             [this] { ConfigureNewSubstationBTNClick(); });
    OnIntent(loadPage, &zel::LoadPage::ReadFromSubstationRequested,
             [this] { StartOperation(omReadConfiguration); });
    OnIntent(mainPage, &zel::MainMenuPage::DownloadDataRequested,
             [this] { StartOperation(omDownloadData); });
    OnIntent(mainPage, &zel::MainMenuPage::ReadActualValuesRequested,
             [this] { StartOperation(omActualValues); });
    OnIntent(settingsPage, &zel::MaintenancePage::FirmwareUpgradeRequested,
             [this] { StartOperation(omFirmwareUpgrade); });
    using Modem = zel::SelectModemPage;
    OnIntent(selectModemPage, &Modem::DirectRequested,
             [this] { UseDirectCommunicationBTNClick(); });
    OnIntent(selectModemPage, &Modem::RemoteRequested,
             [this] { UseRemoteCommunicationBTNClick(); });
    OnIntent(selectModemPage, &Modem::BackRequested, [this] { SelectModemCancelBTNClick(); });
    using Stations = zel::SelectStationPage;
    OnIntent(selectStationPage, &Stations::StationChosen, [this] { SelectStationOKBTNClick(); });
    OnIntent(selectStationPage, &Stations::BackRequested,
             [this] { SelectStationCancelBTNClick(); });
    OnIntent(selectStationPage, &Stations::EditNumberRequested,
             [this] { EditRemoteNumberBTNClick(); });
    OnIntent(selectStationPage, &Stations::DeleteRequested, [this] { DeleteSubstationBTNClick(); });
    using Port = zel::SelectPortPage;
    OnIntent(selectPortPage, &Port::PortChosen, [this] { SelectPortOKBTNClick(); });
    OnIntent(selectPortPage, &Port::BackRequested, [this] { SelectPortCancelBTNClick(); });
    OnIntent(selectPortPage, &Port::FamilyChosen, [this] { CommunicationProtocolCBChange(); });
    const auto mainMenu = [this] { MainMenuReturn(); };
    OnIntent(selectModemPage, &Modem::MainMenuRequested, mainMenu);
    OnIntent(selectStationPage, &Stations::MainMenuRequested, mainMenu);
    OnIntent(selectPortPage, &Port::MainMenuRequested, mainMenu);
}

void TMainForm::StartOperation(int mode) {
    const zel::OperationStart* start = zel::OperationStartOf(mode);
    if (start == nullptr) return;
    OperationMode = mode;
    if (!start->MenuCaptionKey.empty()) SetMenuCaption(start->MenuCaptionKey);
    if (start->HideDeleteSubstation) selectStationPage->OfferDelete(false);
    if (start->ClearDeviceType) CurrentDeviceType = nullptr;
    if (start->First == zel::FirstLinkPage::DirectPort) {
        UseDirectCommunicationBTNClick();
    } else {
        ShowPage(zel::PageId::selectModemPage);
    }
}

void TMainForm::ConfigureNewSubstationBTNClick() {
    OperationMode = omNewSubStation;
    TZelSubStations& stations = SubStations();
    auto entry = std::make_unique<TZelSubStation>();
    entry->Name = zel::Text("NEW");
    entry->Id = std::to_string(TZelXmlNode::MaxId(stations.Child.get()) + 1);
    entry->Protocol = 0;
    CurrentSubStation = stations.Add(std::move(entry));
    LinkKind = lkDirectCom;
    StationCaptionLabel->setText(zel::Q(CurrentSubStation->Name));
    // A new substation is always read over the direct cable.
    UseDirectCommunicationBTNClick();
}

void TMainForm::UseDirectCommunicationBTNClick() {
    LinkKind = lkDirectCom;
    zel::FamilyFixedByStation = false;
    zel::SelectPortPage& page = *selectPortPage;
    page.ShowBaudRate(true);
    page.OfferPorts("SELECT_COM_PORT", UiSeams().Ports->SerialPorts(), CurrentSettings().ComPort);
    // A loaded configuration's device type fixes the family.
    page.ShowFamilyChoice(CurrentDeviceType == nullptr);
    ShowPage(zel::PageId::selectPortPage);
}

void TMainForm::UseRemoteCommunicationBTNClick() {
    LinkKind = lkModem;
    FillSubStationsList();
    selectStationPage->OfferEditNumber();
    ShowPage(zel::PageId::selectStationPage);
}

void TMainForm::FillSubStationsList() {
    std::vector<zel::KeyValueRow> rows;
    int current = -1;
    for (const TZelSubStation& entry : SubStations().Items()) {
        if (CurrentSubStation != nullptr && CurrentSubStation->Id == entry.Id) {
            current = static_cast<int>(rows.size());
        }
        // Name and number stay apart: a name holding '=' stays in its column.
        rows.push_back({entry.Name, entry.PortNbr});
    }
    selectStationPage->ShowStations(std::move(rows), current);
}

TZelSubStation* TMainForm::SelectedSubStation() const {
    int row = selectStationPage->CurrentRow();
    if (row < 0 || !SettingsXml->Substations) return nullptr;
    for (TZelSubStation& entry : SettingsXml->Substations->Items()) {
        if (row-- == 0) return &entry;
    }
    return nullptr;
}

TZelSubStation* TMainForm::SubStationToActOn() {
    TZelSubStation* entry = SelectedSubStation();
    if (entry != nullptr) return entry;
    if (SubStations().Child == nullptr) {
        // The first remote substation: the list fills only from a configured new one.
        ShowMessage(zel::FormatText(
            zel::Text("SUBSTATION_LIST_EMPTY"),
            {zel::Text("CONFIGURE_NEW_SUBSTATION_BTN"), zel::Text("CONFIGURE_SUBSTATION_BTN"),
             zel::Text("EDIT_REMOTE_NUMBER_BTN")}));
    } else {
        ShowMessage(zel::Text("SUBSTATION_NOT_CHOSEN"));
    }
    return nullptr;
}

void TMainForm::EditRemoteNumberBTNClick() {
    TZelSubStation* entry = SubStationToActOn();
    if (entry == nullptr) return;
    const int row = selectStationPage->CurrentRow();
    const std::string before = entry->PortNbr;
    TSubStationForm dialog(*entry, this);
    if (!UiSeams().Dialogs->Run(dialog)) return;
    selectStationPage->SetNumberOfRow(row, entry->PortNbr);
    // Another address may well be another device: its family is chosen again on the port
    // page, as for a new substation.
    if (entry->PortNbr != before) entry->Protocol = 0;
}

void TMainForm::DeleteSubstationBTNClick() {
    TZelSubStation* entry = SelectedSubStation();
    if (entry == nullptr) return;
    // This very entry goes: a hand-edited settings file may give two entries one id.
    zel::UnlinkNode(SettingsXml->Substations->Child, entry);
    CurrentSubStation = nullptr;
    FillSubStationsList();
}

void TMainForm::SelectStationCancelBTNClick() { ShowPage(zel::PageId::selectModemPage); }

void TMainForm::SelectStationOKBTNClick() {
    zel::SelectPortPage& page = *selectPortPage;
    page.ClearPorts();
    TZelSubStation* entry = SubStationToActOn();
    if (entry == nullptr) return;
    CurrentSubStation = entry;
    LinkNumber = entry->PortNbr;
    if (entry->PortNbr.empty()) {
        // The user presses OK again once the entry has a number.
        EditRemoteNumberBTNClick();
        return;
    }
    const zel::StationLink link = zel::StationLinkOf(entry->PortNbr);
    LinkKind = link.Kind;
    if (CurrentDeviceType != nullptr && ConfigXml != nullptr) {
        // A loaded configuration (write, sensor probe) names the substation it goes to.
        entry->Protocol = ConfigXml->DeviceFamily;
        entry->Name = ConfigXml->Name;
        FillSubStationsList();
    }
    if (ConfigXml != nullptr) ConfigXml->DeviceFamily = entry->Protocol;
    zel::FamilyFixedByStation = zel::FamilyKnown(entry->Protocol);
    if (zel::FamilyFixedByStation) CurrentSettings().Protocol = entry->Protocol;
    page.ShowFamilyChoice(!zel::FamilyFixedByStation);
    if (LinkKind == lkModem) {
        page.OfferPorts("SELECT_MODEM", UiSeams().Ports->ModemNames(), CurrentSettings().Modem);
    } else {
        LinkTarget = link.Target;
        LinkNumber = link.Number;
        page.HidePorts();
    }
    // The baud rate belongs to direct links only.
    page.ShowBaudRate(false);
    StationCaptionLabel->setText(zel::Q(entry->Name));
    ShowPage(zel::PageId::selectPortPage);
    if (zel::RunsAtOnce(LinkKind, zel::FamilyFixedByStation)) SelectPortOKBTNClick();
}

void TMainForm::SelectModemCancelBTNClick() {
    const zel::BackStep step = zel::LinkKindCancel(OperationMode);
    if (!step.MenuCaptionKey.empty()) SetMenuCaption(step.MenuCaptionKey);
    ShowPage(step.Page);
}

void TMainForm::SelectPortCancelBTNClick() {
    const zel::BackStep step = zel::PortCancel(OperationMode, LinkKind);
    if (!step.MenuCaptionKey.empty()) SetMenuCaption(step.MenuCaptionKey);
    ShowPage(step.Page);
    if (step.ClearStationCaption) StationCaptionLabel->clear();
}

void TMainForm::CommunicationProtocolCBChange() {
    const int family = selectPortPage->SelectedFamily();
    if (family == zel::kNoFamily) return;
    selectPortPage->SelectBaudRate(zel::DefaultBaudText(family));
}

void TMainForm::SelectPortOKBTNClick() {
    const zel::SelectPortPage& page = *selectPortPage;
    if (page.AsksFamily()) {
        const int family = page.SelectedFamily();
        if (family == zel::kNoFamily) return;
        CurrentSettings().Protocol = family;
        if (ConfigXml != nullptr) ConfigXml->DeviceFamily = family;
    }
    if (page.AsksPort()) {
        const std::optional<std::string> chosen = page.ChosenPort();
        if (!chosen) return;
        LinkTarget = *chosen;
        if (LinkKind == lkModem) CurrentSettings().Modem = LinkTarget;
        if (LinkKind == lkDirectCom) CurrentSettings().ComPort = LinkTarget;
    }
    BaudRate = zel::BaudRateOf(page.AsksBaudRate(), page.BaudRateIndex(), page.BaudRateText());
    RunOperation();
}
