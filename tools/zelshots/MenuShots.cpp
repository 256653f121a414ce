// The start page and the menu pages.

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>

#include "app/pages/DataPeriodPage.h"
#include "app/pages/MenuPages.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/QtText.h"

namespace zel::shots {

using zel::test::Named;

namespace {

// The start page as it comes up with one of the two external tools installed.
const Register kStart(100, "start-page",
                      [](Context& c) { return ShowPage(c, PageId::startPage, NoCaptionKey); });

// The main page shown under the MAIN_MENU caption.
const Register kMain(110, "main-page",
                     [](Context& c) { return ShowPage(c, PageId::mainPage, "MAIN_MENU"); });

// The maintenance menu lives on the settings page and only takes the MAINTENANCE caption.
const Register kMaintenance(120, "maintenance-menu", [](Context& c) {
    return ShowPage(c, PageId::settingsPage, "MAINTENANCE");
});

const Register kLoad(130, "load-page", [](Context& c) {
    return ShowPage(c, PageId::loadPage, "CONFIGURE_SUBSTATION");
});

// The save page of the walk's pump station, so the station label carries its name.
const Register kSave(140, "save-page", [](Context& c) {
    return ShowPage(c, PageId::savePage, "CONFIGURE_SUBSTATION", "Pump station North");
});

const Register kData(150, "download-menu", [](Context& c) {
    return ShowPage(c, PageId::dataPage, "DOWNLOAD_DATA", "Dam");
});

// Fixed start and end dates keep the pickers from showing whatever they held before this shot.
const Register kDataPeriod(160, "download-period", [](Context& c) {
    DataPeriodPage& page = *Pages(c.Form).dataPeriodPage;
    Named<QDateEdit>(page, "DateTimeStartPicker")->setDate(QDate(2024, 5, 2));
    Named<QDateEdit>(page, "DateTimeEndPicker")->setDate(QDate(2024, 6, 30));
    // Clearing first leaves the combo box with exactly one source, whose item data is 1, whatever
    // the page or earlier shots had filled in.
    Named<QComboBox>(page, "DataSourceLB")->clear();
    Named<QComboBox>(page, "DataSourceLB")->addItem(QStringLiteral("D records"), 1);
    return ShowPage(c, PageId::dataPeriodPage, "DOWNLOAD_DATA", "Dam");
});

}  // namespace

}  // namespace zel::shots
