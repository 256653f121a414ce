// The device pages as a user sees them with a device attached: the terminal with a session
// and the internal ports, the GSM menu, the signal page with its lists, the GPS position, and
// the communication-settings dialog of a pass-through.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/logic/rules/GsmGpsRules.h"
#include "app/logic/rules/InternalPorts.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/ComDirectBaudrateForm.h"
#include "model/Globals.h"
#include "model/ZelBaudRate.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "tests/sim/BaudRates.h"
#include "tests/sim/CatalogueFixture.h"
#include "tools/zelshots/ShotRegistry.h"

namespace zel::shots {

namespace {

constexpr const char* kGauge = "Riverside gauge";

const Register kTerminal(282, "terminal-page", [](Context& c) {
    TerminalPage& page = *Pages(c.Form).terminalPage;
    page.ClearTerminal();
    page.ShowReceived(
        "ZEL93III v1.4 service console\r\n>status\r\nSensors: 3   Logging: on   Battery: 12.6 V\r\n"
        ">sonde read\r\nLevel 1.524 m  Temp 11.8 \xb0"
        "C\r\n>");
    InternalPortList ports;
    ports.Entries = {{" ", ""}, {"COM 1 RS-232", "1"}, {"COM 3 Sonde", "3"}, {"COM 4 RS-485", "4"}};
    ports.Selected = 2;
    page.ShowPorts(ports);
    return ShowPage(c, PageId::terminalPage, "TERMINAL_WINDOW_BTN", kGauge);
});

const Register kGsm(284, "gsm-page", [](Context& c) {
    Pages(c.Form).GSMPage->OfferTcpNtpTests(false);
    return ShowPage(c, PageId::GSMPage, "GSM_INFO_BTN", kGauge);
});

const Register kSignal(285, "signal-page", [](Context& c) {
    SignalStrengthPage& page = *Pages(c.Form).signalStrengthPage;
    page.ShowReading({SignalBar(48), QualityBar(1), "Telco One", BandName(1, 5)});
    const std::vector<BandEntry> bands = BandsOfAnswer("0,2,5");
    page.ShowBands(bands, BandInUse(bands, 5));
    const std::vector<ProviderEntry> providers = ProviderEntries(
        Text("AUTOMATIC"), {"Telco One", "Other Net", "Roam Co"}, {"26201", "26202", "26203"});
    page.ShowProviders(providers, ProviderInUse(providers, true, "Telco One"));
    return ShowPage(c, PageId::signalStrengthPage, "GSM_INFO_BTN", kGauge);
});

const Register kGps(286, "gps-page", [](Context& c) {
    GpsInfoPage& page = *Pages(c.Form).gpsinfoPage;
    page.ShowPosition(CoordinateText(52.5), CoordinateText(-13.390001), "7");
    return ShowPage(c, PageId::gpsinfoPage, "GPS_INFO_BTN", kGauge);
});

// The dialog on port 3 of a ZEL93III, from the family 1 catalogue (the walk's catalogue has
// no internal serial ports) with baud rates of its own.
const Register kBaudrate(287, "communication-settings", [](Context& c) {
    static std::unique_ptr<TZelProgramXml> catalogue;
    if (!catalogue) {
        catalogue = std::make_unique<TZelProgramXml>();
        if (!catalogue->LoadFromFile(sim::FixturesDir() + "catalogue_family1.xml"))
            throw std::runtime_error("family 1 catalogue: " + catalogue->LastError);
        sim::GiveBaudRates(*catalogue);
    }
    // What OK would write; the walk never presses it.
    static int mode = 0;
    static int baud = 0;
    return c.Keep(std::make_unique<TComDirectBaudrateForm>(
        mode, baud, catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL93III")),
        catalogue.get(), "3", &c.Form));
});

}  // namespace

}  // namespace zel::shots
