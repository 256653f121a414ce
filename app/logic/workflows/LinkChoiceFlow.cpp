/*
 * Takes the user from an operation button, through the link-kind page, the substation list and the
 * port page, to the pending operation's branch. The handlers write the chosen link (LinkKind,
 * LinkTarget, LinkNumber, BaudRate) and OperationMode, store remembered choices in the settings,
 * and move the view to the next page. The port page's OK, pressed by the user or called at once
 * from the station OK, ends in RunOperation. The list's rows follow the order of the settings'
 * substations, so a row index finds its entry by counting. Each Cancel asks the rules
 * (LinkKindCancel, PortCancel, LinkChoiceReturn) which page to go back to.
 */
#include "app/logic/workflows/LinkChoiceFlow.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/logic/rules/LinkChoice.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/logic/rules/Navigation.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "model/ZelSubStations.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {
namespace {

// The settings' substation list, made when the settings have none.
TZelSubStations& SubStations() {
    // Made on first use, so callers can always dereference it; later calls get the same list.
    if (!SettingsXml->Substations) SettingsXml->Substations = std::make_unique<TZelSubStations>();
    return *SettingsXml->Substations;
}

// The remembered port, modem and family are read and written through this.
TZelSettings& Settings() { return SettingsInUse(*SettingsXml); }

}  // namespace

void LinkChoiceFlow::SetOperationBranch(int mode, std::function<void()> branch) {
    // Out-of-range modes are dropped silently; RunOperation checks the same bound, so a mode
    // outside the array never runs a branch.
    if (mode < 0 || mode >= static_cast<int>(branches_.size())) return;
    branches_[static_cast<std::size_t>(mode)] = std::move(branch);
}

ChosenLink LinkChoiceFlow::CurrentLink() { return {LinkKind, LinkTarget, BaudRate, LinkNumber}; }

void LinkChoiceFlow::ChooseLinkFor(int mode) {
    const OperationStart* start = OperationStartOf(mode);
    // An unknown mode changes nothing, not even OperationMode.
    if (start == nullptr) return;
    OperationMode = mode;
    if (!start->MenuCaptionKey.empty()) view_.SetMenuCaption(start->MenuCaptionKey);
    if (start->HideDeleteSubstation) view_.OfferDelete(false);
    // With the mask cleared, the port page offers the family choice again, because
    // UseDirectCommunicationBTNClick shows it only when Mask is null.
    if (start->ClearDeviceType) configuration_.Mask = nullptr;
    if (start->First == FirstLinkPage::DirectPort) {
        UseDirectCommunicationBTNClick();
    } else {
        view_.ShowPage(PageId::selectModemPage);
    }
}

void LinkChoiceFlow::ConfigureNewSubstationBTNClick() {
    OperationMode = omNewSubStation;
    TZelSubStations& stations = SubStations();
    auto entry = std::make_unique<TZelSubStation>();
    entry->Name = Text("NEW");
    // One more than the largest id in the list, e.g. ids 3 and 7 give "8". Protocol 0 leaves the
    // family to be chosen on the port page.
    entry->Id = std::to_string(TZelXmlNode::MaxId(stations.Child.get()) + 1);
    entry->Protocol = 0;
    // CurrentSubStation points into the settings' list, so later edits to the number or name land
    // on the stored entry.
    CurrentSubStation = stations.Add(std::move(entry));
    LinkKind = lkDirectCom;
    view_.SetStationCaption(CurrentSubStation->Name);
    // A new substation is always read over the direct cable.
    UseDirectCommunicationBTNClick();
}

void LinkChoiceFlow::StartSensorProbe(const std::string& sensorId) {
    ProbeSensor = sensorId;
    view_.SetMenuCaption("GET_SENSOR_PARAMETERS");
    view_.OfferDelete(false);
    OperationMode = omSensorParameters;
    view_.ShowPage(PageId::selectModemPage);
}

void LinkChoiceFlow::ConfigureSubstationBTNClick() {
    view_.SetMenuCaption("CONFIGURE_SUBSTATION");
    // The substation list offers deletion only on the way to configuring a substation.
    view_.OfferDelete(true);
    configuration_.Mask = nullptr;
    view_.ShowPage(PageId::loadPage);
}

void LinkChoiceFlow::ConfigurationWithoutLink() {
    OperationMode = omWriteConfiguration;
    LinkKind = lkDirectCom;
}

void LinkChoiceFlow::UseDirectCommunicationBTNClick() {
    LinkKind = lkDirectCom;
    // On a direct link no station entry fixes the family.
    FamilyFixedByStation = false;
    view_.ShowBaudRate(true);
    view_.OfferSerialPorts(Settings().ComPort);
    // A loaded configuration's device type fixes the family.
    view_.ShowFamilyChoice(configuration_.Mask == nullptr);
    view_.ShowPage(PageId::selectPortPage);
}

void LinkChoiceFlow::UseRemoteCommunicationBTNClick() {
    LinkKind = lkModem;
    FillSubStationsList();
    view_.OfferEditNumber();
    view_.ShowPage(PageId::selectStationPage);
}

void LinkChoiceFlow::SelectModemCancelBTNClick() {
    const BackStep step = LinkKindCancel(OperationMode);
    if (!step.MenuCaptionKey.empty()) view_.SetMenuCaption(step.MenuCaptionKey);
    view_.ShowPage(step.Page);
}

void LinkChoiceFlow::FillSubStationsList() {
    std::vector<KeyValueRow> rows;
    int current = -1;
    // current stays -1 when CurrentSubStation is null or its id matches no entry, and ShowStations
    // then sets no current row. When two entries share the id, the last one's row wins.
    for (const TZelSubStation& entry : SubStations().Items()) {
        if (CurrentSubStation != nullptr && CurrentSubStation->Id == entry.Id) {
            current = static_cast<int>(rows.size());
        }
        // Name and number stay apart: a name holding '=' stays in its column.
        rows.push_back({entry.Name, entry.PortNbr});
    }
    view_.ShowStations(std::move(rows), current);
}

TZelSubStation* LinkChoiceFlow::SelectedSubStation() const {
    int row = view_.CurrentStationRow();
    if (row < 0 || !SettingsXml->Substations) return nullptr;
    // Counts the row down through the items in list order, the order FillSubStationsList built the
    // rows in; row 2 gives the third entry, and a row past the end gives null.
    for (TZelSubStation& entry : SettingsXml->Substations->Items()) {
        if (row-- == 0) return &entry;
    }
    return nullptr;
}

TZelSubStation* LinkChoiceFlow::SubStationToActOn() {
    TZelSubStation* entry = SelectedSubStation();
    if (entry != nullptr) return entry;
    // A null Child means the list has no entries at all.
    if (SubStations().Child == nullptr) {
        // The first remote substation: the list fills only from a configured new one.
        view_.Inform(
            FormatText(Text("SUBSTATION_LIST_EMPTY"),
                       {Text("CONFIGURE_NEW_SUBSTATION_BTN"), Text("CONFIGURE_SUBSTATION_BTN"),
                        Text("EDIT_REMOTE_NUMBER_BTN")}));
    } else {
        view_.Inform(Text("SUBSTATION_NOT_CHOSEN"));
    }
    return nullptr;
}

void LinkChoiceFlow::EditRemoteNumberBTNClick() {
    TZelSubStation* entry = SubStationToActOn();
    if (entry == nullptr) return;
    const int row = view_.CurrentStationRow();
    const std::string before = entry->PortNbr;
    if (!view_.EditRemoteNumber(*entry)) return;
    // Only this row is refreshed, so the list keeps its current row.
    view_.SetNumberOfRow(row, entry->PortNbr);
    // Another address may well be another device: its family is chosen again on the port
    // page, as for a new substation.
    if (entry->PortNbr != before) entry->Protocol = 0;
}

void LinkChoiceFlow::DeleteSubstationBTNClick() {
    TZelSubStation* entry = SelectedSubStation();
    if (entry == nullptr) return;
    // This very entry goes: a hand-edited settings file may give two entries one id.
    UnlinkNode(SettingsXml->Substations->Child, entry);
    // It may have pointed at the removed entry.
    CurrentSubStation = nullptr;
    FillSubStationsList();
}

void LinkChoiceFlow::SelectStationCancelBTNClick() { view_.ShowPage(PageId::selectModemPage); }

void LinkChoiceFlow::SelectStationOKBTNClick() {
    view_.ClearPorts();
    TZelSubStation* entry = SubStationToActOn();
    if (entry == nullptr) return;
    CurrentSubStation = entry;
    LinkNumber = entry->PortNbr;
    if (entry->PortNbr.empty()) {
        // The user presses OK again once the entry has a number.
        EditRemoteNumberBTNClick();
        return;
    }
    // The entry's number text decides the link kind and, for non-modem links, the target and
    // number.
    const StationLink link = StationLinkOf(entry->PortNbr);
    LinkKind = link.Kind;
    // A loaded configuration overrides the entry's family and name; the list is refilled to show
    // the new name.
    if (configuration_.Mask != nullptr && Document() != nullptr) {
        // A loaded configuration (write, sensor probe) names the substation it goes to.
        entry->Protocol = Document()->DeviceFamily;
        entry->Name = Document()->Name;
        FillSubStationsList();
    }
    // Without an override, the entry's stored family goes into the document.
    if (Document() != nullptr) Document()->DeviceFamily = entry->Protocol;
    FamilyFixedByStation = FamilyKnown(entry->Protocol);
    // A known family is remembered in the settings and its choice hidden; an unknown one is asked
    // for on the port page.
    if (FamilyFixedByStation) Settings().Protocol = entry->Protocol;
    view_.ShowFamilyChoice(!FamilyFixedByStation);
    if (LinkKind == lkModem) {
        view_.OfferModems(Settings().Modem);
    } else {
        LinkTarget = link.Target;
        LinkNumber = link.Number;
        view_.HidePorts();
    }
    // The baud rate belongs to direct links only.
    view_.ShowBaudRate(false);
    view_.SetStationCaption(entry->Name);
    view_.ShowPage(PageId::selectPortPage);
    // Nothing left to ask, so OK is pressed on the user's behalf. The port page is shown first, so
    // a refusal inside RunOperation leaves the user on it.
    if (RunsAtOnce(LinkKind, FamilyFixedByStation)) SelectPortOKBTNClick();
}

void LinkChoiceFlow::CommunicationProtocolCBChange() {
    const int family = view_.PortPageChoice().Family;
    // With no family selected, the baud rate selection stays as it is.
    if (family == kNoFamily) return;
    view_.SelectBaudRate(DefaultBaudText(family));
}

void LinkChoiceFlow::SelectPortOKBTNClick() {
    const PortChoice page = view_.PortPageChoice();
    // An OK with something unchosen keeps the page, and says what is missing.
    std::string missing;
    // When both are missing, the two texts go into one box, joined by a newline.
    if (page.AsksFamily && page.Family == kNoFamily) missing = Text("FAMILY_NOT_CHOSEN");
    if (page.AsksPort && !page.Port) {
        if (!missing.empty()) missing += "\n";
        missing += Text(LinkKind == lkModem ? "MODEM_NOT_CHOSEN" : "COM_PORT_NOT_CHOSEN");
    }
    if (!missing.empty()) {
        view_.Inform(missing);
        return;
    }
    // Only asked values are stored; the rest keep what the station OK set.
    if (page.AsksFamily) {
        Settings().Protocol = page.Family;
        if (Document() != nullptr) Document()->DeviceFamily = page.Family;
    }
    if (page.AsksPort) {
        LinkTarget = *page.Port;
        if (LinkKind == lkModem) Settings().Modem = LinkTarget;
        if (LinkKind == lkDirectCom) Settings().ComPort = LinkTarget;
    }
    // Set even when the page does not ask for a baud rate; BaudRateOf gets the flag to decide.
    BaudRate = BaudRateOf(page.AsksBaudRate, page.BaudRateIndex, page.BaudRateText);
    RunOperation();
}

void LinkChoiceFlow::SelectPortCancelBTNClick() {
    const BackStep step = PortCancel(OperationMode, LinkKind);
    if (!step.MenuCaptionKey.empty()) view_.SetMenuCaption(step.MenuCaptionKey);
    view_.ShowPage(step.Page);
    if (step.ClearStationCaption) view_.SetStationCaption({});
}

void LinkChoiceFlow::LinkChoiceReturn() {
    const ReturnStep step = zel::LinkChoiceReturn(LinkKind, FamilyFixedByStation);
    if (step.ClearStationCaption) view_.SetStationCaption({});
    view_.ShowPage(step.Page);
}

void LinkChoiceFlow::RunOperation() {
    const int mode = OperationMode;
    // Four checks come before the branch runs: the mode's bound, a document, the family allowed
    // for the mode, and the TCP address. The first two fail silently, the last two with a box.
    if (mode < 0 || mode >= static_cast<int>(branches_.size())) return;
    if (Document() == nullptr) return;
    if (FamilyRefused(mode, Document()->DeviceFamily)) {
        view_.Warn(Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
        return;
    }
    // A remote address is checked before anything is connected to it.
    if (LinkKind == lkTcpIp && !UsableTcpAddress(LinkTarget, LinkNumber)) {
        // The rejected address is shown as target and number joined by a colon.
        view_.ShowError(FormatText(Text("TCP_ADDRESS_INVALID"), {LinkTarget + ":" + LinkNumber}));
        return;
    }
    const auto& branch = branches_[static_cast<std::size_t>(mode)];
    // A mode with no branch set does nothing.
    if (!branch) return;
    if (mode == omWriteConfiguration) {
        // The write runs as after a read; the write mode is restored for the way back.
        OperationMode = omReadConfiguration;
        branch();
        OperationMode = omWriteConfiguration;
        return;
    }
    branch();
}

}  // namespace zel
