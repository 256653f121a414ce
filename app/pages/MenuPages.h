#pragma once
// The menu pages of the main window: start, main menu, maintenance menu, load, save and the
// download menu. Each holds its buttons under the names the window's handlers use; the window
// connects them.

#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zel {

// The program's first page: this program, the two external configurator tools, exit.
class StartPage : public Page {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    // Start-up hides the four buttons and shows "Loading..." until the loads are done.
    void ShowLoading(bool loading);

    QPushButton* ZELConfiguratorBTN;
    QPushButton* ZEL93IConfiguratorBTN;
    QPushButton* ZEL717ConfiguratorBTN;
    QPushButton* ExitStartProgramBTN;
    QLabel* LoadingLabel;
};

class MainMenuPage : public Page {
    Q_OBJECT
public:
    explicit MainMenuPage(QWidget* parent = nullptr);

    QPushButton* ConfigureSubstationBTN;
    QPushButton* DownloadDataBTN;
    QPushButton* ReadActualValuesBTN;
    QPushButton* ReadSDCardBTN;
    QPushButton* MaintenanceBTN;
    QPushButton* ExitProgramBTN;
    QLabel* LanguageLBL;
    QComboBox* LanguageCB;  // display names; item data: the language code
};

// settingsPage: the maintenance menu.
class MaintenancePage : public Page {
    Q_OBJECT
public:
    explicit MaintenancePage(QWidget* parent = nullptr);

    QPushButton* TerminalWindowSubstationBTN;
    QPushButton* UpgradeFirmwareSubstationBTN;
    QPushButton* GSMInfoSubstationBTN;
    QPushButton* GPSInfoSubstationBTN;
    QPushButton* SDCardSubstationBTN;
    QPushButton* MainMenuBTN4;
};

class LoadPage : public Page {
    Q_OBJECT
public:
    explicit LoadPage(QWidget* parent = nullptr);

    QPushButton* ConfigureNewSubstationBTN;
    QPushButton* ReadConfigurationFromSubstationBTN;
    QPushButton* ReadConfigurationFromFileBTN;
    QPushButton* EmptyConfigurationBTN;
    QPushButton* MainMenuBTN;
};

class SavePage : public Page {
    Q_OBJECT
public:
    explicit SavePage(QWidget* parent = nullptr);

    QPushButton* WriteConfigurationToSubstationBTN;
    QPushButton* SaveConfigurationToFileBTN;
    QPushButton* ExitNoSaveBTN;
    QPushButton* SaveCancelBTN;
    QPushButton* MainMenuBTN13;
};

// dataPage: the download menu of a remembered substation.
class DataMenuPage : public Page {
    Q_OBJECT
public:
    explicit DataMenuPage(QWidget* parent = nullptr);

    QPushButton* DownloadDataSinceLastBTN;
    QPushButton* SelectDownloadPeriodBTN;
    QPushButton* CancelDownloadMenuBTN;
    QPushButton* MainMenuBTN6;
};

}  // namespace zel
