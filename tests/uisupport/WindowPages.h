#pragma once
// How tests and the screenshot walk reach a page of the window as its own class: through the
// window's PageOf and the page's PageId. A page of another class than the one asked for ends
// the program with the page's name, as a test that went on with a null pointer would, only
// readably.
//
//     Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN")->click();

#include "app/MainForm.h"

namespace zel {
class ActualPage;
class AdvancedPage;
class AnalogOutputPage;
class Config6912Page;
class ConfigPage;
class DataMenuPage;
class DataOutputPage;
class DataPeriodPage;
class EmailPage;
class GpsInfoPage;
class GroupPage;
class GsmPage;
class LoadPage;
class MainMenuPage;
class MaintenancePage;
class ModemPage;
class ParameterPage;
class ReviewPage;
class SavePage;
class SelectModemPage;
class SelectPortPage;
class SelectStationPage;
class SdCardPage;
class SensorsPage;
class SignalStrengthPage;
class StartPage;
class StationPage;
class TagPage;
class TerminalPage;
class WaitPage;
}  // namespace zel

namespace zel::test {

// The pages of one window, each of its class.
struct WindowPages {
    explicit WindowPages(const TMainForm& form);

    StartPage* startPage;
    MainMenuPage* mainPage;
    MaintenancePage* settingsPage;
    TerminalPage* terminalPage;
    LoadPage* loadPage;
    SavePage* savePage;
    DataMenuPage* dataPage;
    DataPeriodPage* dataPeriodPage;
    WaitPage* waitPage;
    SelectPortPage* selectPortPage;
    SelectModemPage* selectModemPage;
    SelectStationPage* selectStationPage;
    StationPage* stationPage;
    EmailPage* emailPage;
    ConfigPage* configPage;
    Config6912Page* config6912Page;
    ModemPage* modemPage;
    AdvancedPage* advancedPage;
    GroupPage* dialinPage;
    GroupPage* dialoutPage;
    GroupPage* deploymentPage;
    GroupPage* alarmPage;
    GroupPage* timeSyncPage;
    GroupPage* autoUpgradePage;
    SensorsPage* sensorsPage;
    ParameterPage* parameterPage;
    TagPage* tagPage;
    ActualPage* actualPage;
    DataOutputPage* dataOutputPage;
    AnalogOutputPage* analogOutputPage;
    ReviewPage* reviewPage;
    SdCardPage* sdcardPage;
    GsmPage* GSMPage;
    SignalStrengthPage* signalStrengthPage;
    GpsInfoPage* gpsinfoPage;
};

inline WindowPages Pages(const TMainForm& form) { return WindowPages(form); }

}  // namespace zel::test
