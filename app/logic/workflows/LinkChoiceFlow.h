#pragma once
// Choosing the link of a device operation, from the operation button to the dispatcher: the
// operation buttons, the link-kind page, the remembered substations (choosing, editing the
// number, deleting), the port page's choices, the ways back, and the dispatcher that runs the
// pending operation once the link is complete (the family check, the TCP address check, then
// the operation's branch).
//
// It is the one writer of the chosen link and the pending operation (LinkKind, LinkTarget,
// LinkNumber, BaudRate, OperationMode); it also keeps CurrentSubStation and
// zel::FamilyFixedByStation, and remembers the choices in the settings (SettingsXml). It
// shows and asks through a LinkChoiceView.

#include <array>
#include <functional>
#include <string>

#include "app/logic/workflows/ConfigurationSlots.h"
#include "app/logic/workflows/LinkChoiceView.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelSettings;
class TZelSettingsXml;

namespace zel {

class LinkChoiceFlow {
public:
    LinkChoiceFlow(LinkChoiceView& view, ConfigurationSlots configuration)
        : view_(view), configuration_(configuration) {}

    LinkChoiceFlow(const LinkChoiceFlow&) = delete;
    LinkChoiceFlow& operator=(const LinkChoiceFlow&) = delete;

    // The dispatcher's branch of `mode` (out of range: ignored). Reading a configuration
    // (modes omNewSubStation and omReadConfiguration) is one branch given for both; the branch
    // of omWriteConfiguration runs with the mode set to omReadConfiguration, as after a read.
    void SetOperationBranch(int mode, std::function<void()> branch);

    // The link the user chose.
    static ChosenLink CurrentLink();

    // ---- Starting ----
    // An operation button (LinkChoice.h OperationStartOf): the pending operation, the menu
    // caption, then the link-kind page (or the port page of a direct link).
    void ChooseLinkFor(int mode);
    // A new substation entry ("NEW") in the settings, read over the direct cable.
    void ConfigureNewSubstationBTNClick();
    // The parameters of sensor `sensorId` are to be read from the device (omSensorParameters),
    // started at the link-kind page.
    void StartSensorProbe(const std::string& sensorId);
    // The main menu's way to the load page: deleting substations is offered on it, and no
    // configuration fixes the device family yet.
    void ConfigureSubstationBTNClick();
    // A configuration loaded from a file or made empty: its link is chosen when it is written.
    void ConfigurationWithoutLink();

    // ---- The link-kind page ----
    void UseDirectCommunicationBTNClick();
    void UseRemoteCommunicationBTNClick();
    void SelectModemCancelBTNClick();

    // ---- The substation list ----
    // The rows from the settings (a container made when they have none), the row of
    // CurrentSubStation current.
    void FillSubStationsList();
    void SelectStationOKBTNClick();
    void SelectStationCancelBTNClick();
    void EditRemoteNumberBTNClick();
    void DeleteSubstationBTNClick();

    // ---- The port page ----
    // A family chosen: its baud rate preselected.
    void CommunicationProtocolCBChange();
    // Takes the port page's choices, then runs the pending operation.
    void SelectPortOKBTNClick();
    void SelectPortCancelBTNClick();

    // ---- Ways back ----
    // From a device page's Cancel: the port page, or the substation list when it had nothing
    // to ask.
    void LinkChoiceReturn();

private:
    // The pending operation, after the family and address checks.
    void RunOperation();
    // The entry of the list's current row; null when there is none.
    TZelSubStation* SelectedSubStation() const;
    // The same for a button that acts on it; when there is none, a box says why.
    TZelSubStation* SubStationToActOn();

    TZelConfigXml* Document() const { return configuration_.Document.get(); }

    LinkChoiceView& view_;
    ConfigurationSlots configuration_;
    std::array<std::function<void()>, 11> branches_;
};

}  // namespace zel
