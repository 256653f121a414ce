// The link pages' intents connected to the link choice (app/logic/workflows/LinkChoiceFlow.h), and the
// configuration reads that start there (the device pages' views connect their own operation
// buttons).

#include "app/MainForm.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "ui/logic/MainGlobals.h"

// Connects the load, modem, station and port pages to the link choice flow, which moves between
// those pages itself. The lambdas hold `link` by reference, so the flow owned by linkChoice_ must
// outlive these connections.
void TMainForm::ConnectLinkPages() {
    zel::LinkChoiceFlow& link = *linkChoice_;
    // Reading a configuration, of a new substation or a known one.
    link.SetOperationBranch(omNewSubStation, [this] { ReadConfigurationFromDevice(); });
    // A new substation and a known one end in the same configuration read; only the way the flow
    // reaches it differs.
    link.SetOperationBranch(omReadConfiguration, [this] { ReadConfigurationFromDevice(); });
    // A new substation enters through the flow's own entry point. A known one first asks for a
    // link, with omReadConfiguration as the pending operation.
    OnIntent(loadPage, &zel::LoadPage::NewSubstationRequested,
             [&link] { link.ConfigureNewSubstationBTNClick(); });
    OnIntent(loadPage, &zel::LoadPage::ReadFromSubstationRequested,
             [&link] { link.ChooseLinkFor(omReadConfiguration); });
    using Modem = zel::SelectModemPage;
    OnIntent(selectModemPage, &Modem::DirectRequested,
             [&link] { link.UseDirectCommunicationBTNClick(); });
    OnIntent(selectModemPage, &Modem::RemoteRequested,
             [&link] { link.UseRemoteCommunicationBTNClick(); });
    OnIntent(selectModemPage, &Modem::BackRequested, [&link] { link.SelectModemCancelBTNClick(); });
    using Stations = zel::SelectStationPage;
    OnIntent(selectStationPage, &Stations::StationChosen,
             [&link] { link.SelectStationOKBTNClick(); });
    OnIntent(selectStationPage, &Stations::BackRequested,
             [&link] { link.SelectStationCancelBTNClick(); });
    OnIntent(selectStationPage, &Stations::EditNumberRequested,
             [&link] { link.EditRemoteNumberBTNClick(); });
    OnIntent(selectStationPage, &Stations::DeleteRequested,
             [&link] { link.DeleteSubstationBTNClick(); });
    using Port = zel::SelectPortPage;
    OnIntent(selectPortPage, &Port::PortChosen, [&link] { link.SelectPortOKBTNClick(); });
    OnIntent(selectPortPage, &Port::BackRequested, [&link] { link.SelectPortCancelBTNClick(); });
    // Choosing a family on the port page is handled as a change of communication protocol.
    OnIntent(selectPortPage, &Port::FamilyChosen,
             [&link] { link.CommunicationProtocolCBChange(); });
    // A single lambda serves the main menu intent of all three link pages.
    const auto mainMenu = [this] { MainMenuReturn(); };
    OnIntent(selectModemPage, &Modem::MainMenuRequested, mainMenu);
    OnIntent(selectStationPage, &Stations::MainMenuRequested, mainMenu);
    OnIntent(selectPortPage, &Port::MainMenuRequested, mainMenu);
}
