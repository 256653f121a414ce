/*
 * Builds a set of typed, non-owning pointers to the window's pages by asking the form for each
 * page by its PageId and casting it with qobject_cast. Every page is looked up when the struct is
 * constructed. As a result, a single page of the wrong class ends the program, even in a test that
 * never touches that page. Several ids (dial-in, dial-out, deployment, alarm, time sync,
 * auto-upgrade) share the GroupPage class. The pointers stay valid only while the form keeps its
 * pages.
 */
#include "tests/uisupport/WindowPages.h"

#include <QtGlobal>
#include <string>

#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/SdCardPage.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TerminalPage.h"
#include "app/pages/WaitPage.h"

namespace zel::test {
namespace {

// qobject_cast gives null both when the page has another class and when PageOf gives null. Both
// cases end in the same qFatal. P must carry Q_OBJECT for the cast to tell classes apart.
template <class P>
P* PageAs(const TMainForm& form, PageId id) {
    auto* page = qobject_cast<P*>(form.PageOf(id));
    // qFatal does not return, so no member of WindowPages is ever left null.
    if (page == nullptr)
        qFatal("the page %s is of another class", std::string(InfoOf(id).Name).c_str());
    return page;
}

}  // namespace

// Members are initialized in their declaration order. The first page that fails its cast ends the
// program, and its name appears in the message.
WindowPages::WindowPages(const TMainForm& form)
    : startPage(PageAs<StartPage>(form, PageId::startPage)),
      mainPage(PageAs<MainMenuPage>(form, PageId::mainPage)),
      settingsPage(PageAs<MaintenancePage>(form, PageId::settingsPage)),
      terminalPage(PageAs<TerminalPage>(form, PageId::terminalPage)),
      loadPage(PageAs<LoadPage>(form, PageId::loadPage)),
      savePage(PageAs<SavePage>(form, PageId::savePage)),
      dataPage(PageAs<DataMenuPage>(form, PageId::dataPage)),
      dataPeriodPage(PageAs<DataPeriodPage>(form, PageId::dataPeriodPage)),
      waitPage(PageAs<WaitPage>(form, PageId::waitPage)),
      selectPortPage(PageAs<SelectPortPage>(form, PageId::selectPortPage)),
      selectModemPage(PageAs<SelectModemPage>(form, PageId::selectModemPage)),
      selectStationPage(PageAs<SelectStationPage>(form, PageId::selectStationPage)),
      stationPage(PageAs<StationPage>(form, PageId::stationPage)),
      emailPage(PageAs<EmailPage>(form, PageId::emailPage)),
      configPage(PageAs<ConfigPage>(form, PageId::configPage)),
      config6912Page(PageAs<Config6912Page>(form, PageId::config6912Page)),
      modemPage(PageAs<ModemPage>(form, PageId::modemPage)),
      advancedPage(PageAs<AdvancedPage>(form, PageId::advancedPage)),
      dialinPage(PageAs<GroupPage>(form, PageId::dialinPage)),
      dialoutPage(PageAs<GroupPage>(form, PageId::dialoutPage)),
      deploymentPage(PageAs<GroupPage>(form, PageId::deploymentPage)),
      alarmPage(PageAs<GroupPage>(form, PageId::alarmPage)),
      timeSyncPage(PageAs<GroupPage>(form, PageId::timeSyncPage)),
      autoUpgradePage(PageAs<GroupPage>(form, PageId::autoUpgradePage)),
      sensorsPage(PageAs<SensorsPage>(form, PageId::sensorsPage)),
      parameterPage(PageAs<ParameterPage>(form, PageId::parameterPage)),
      tagPage(PageAs<TagPage>(form, PageId::tagPage)),
      actualPage(PageAs<ActualPage>(form, PageId::actualPage)),
      dataOutputPage(PageAs<DataOutputPage>(form, PageId::dataOutputPage)),
      analogOutputPage(PageAs<AnalogOutputPage>(form, PageId::analogOutputPage)),
      reviewPage(PageAs<ReviewPage>(form, PageId::reviewPage)),
      sdcardPage(PageAs<SdCardPage>(form, PageId::sdcardPage)),
      GSMPage(PageAs<GsmPage>(form, PageId::GSMPage)),
      signalStrengthPage(PageAs<SignalStrengthPage>(form, PageId::signalStrengthPage)),
      gpsinfoPage(PageAs<GpsInfoPage>(form, PageId::gpsinfoPage)) {}

}  // namespace zel::test
