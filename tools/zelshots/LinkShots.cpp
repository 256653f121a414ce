// The link pages: the link kinds, the remembered substations, the port page of a modem station
// and of a TCP/IP station of unknown family, and the substation-number dialog.

#include <QLineEdit>
#include <QListWidget>
#include <memory>

#include "app/pages/LinkPages.h"
#include "app/pages/SelectPortPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/SubStationForm.h"
#include "model/Globals.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStations.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;

namespace zel::shots {

namespace {

// The substation a dialog of the walk edits; never saved.
TZelSubStation station;

void RememberStations() {
    // The entries it pointed into go.
    CurrentSubStation = nullptr;
    SettingsXml->Substations = std::make_unique<TZelSubStations>();
    const struct {
        const char* name;
        const char* number;
        int protocol;
    } rows[] = {{"North pump", "+386 1 234 567", 2},
                {"Dam", "dam.example.net:5000", 4},
                {"Riverside gauge", "10.20.30.40:4001", 1},
                {"New", "", 0}};
    int id = 0;
    for (const auto& row : rows) {
        auto entry = std::make_unique<TZelSubStation>();
        entry->Id = std::to_string(++id);
        entry->Name = row.name;
        entry->PortNbr = row.number;
        entry->Protocol = row.protocol;
        SettingsXml->Substations->Add(std::move(entry));
    }
}

const Register kLinkKind(177, "link-kind-page", [](Context& c) {
    return ShowPage(c, PageId::selectModemPage, "DOWNLOAD_DATA");
});

const Register kStations(179, "substation-list", [](Context& c) {
    RememberStations();
    CurrentSubStation = SettingsXml->Substations->First();
    emit Pages(c.Form).selectModemPage->RemoteRequested();
    return ShowPage(c, PageId::selectStationPage, "CONFIGURE_SUBSTATION");
});

// The port page after choosing the first remembered substation.
QWidget* PortPageOfFirstStation(Context& c) {
    OperationMode = omReadConfiguration;
    emit Pages(c.Form).selectModemPage->RemoteRequested();
    Pages(c.Form).selectStationPage->ShowStations(
        Named<zel::KeyValueList>(*Pages(c.Form).selectStationPage, "SubStationsList")->Rows(), 0);
    emit Pages(c.Form).selectStationPage->StationChosen();
    return ShowPage(c, PageId::selectPortPage, "CONFIGURE_SUBSTATION", "North pump");
}

const Register kModemPort(181, "port-page-modem", [](Context& c) {
    c.App.Ports.Modems = {"/dev/ttyACM0", "/dev/ttyS0"};
    RememberStations();
    return PortPageOfFirstStation(c);
});

// A TCP/IP substation whose family is still to be chosen.
const Register kTcpFamily(182, "port-page-tcp-family", [](Context& c) {
    RememberStations();
    SettingsXml->Substations->First()->PortNbr = "10.0.0.7:4001";
    SettingsXml->Substations->First()->Protocol = 0;
    return PortPageOfFirstStation(c);
});

const Register kNumber(421, "substation-number", [](Context& c) {
    station.Name = "North pump";
    station.PortNbr = "+386 1 234 567";
    return c.Keep(std::make_unique<TSubStationForm>(station, &c.Form));
});

}  // namespace

}  // namespace zel::shots
