#pragma once
// The menu pages of the main window: start, main menu, maintenance menu, load, save and the
// download menu. Each keeps its buttons and says through its signals what the user asked
// for; the window connects its handlers to those.

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // The two external tools are offered only where they were found.
    void OfferTools(bool zel93I, bool zel717);
    void FocusConfigurator();

signals:
    void ConfiguratorRequested();
    void Zel93IConfiguratorRequested();
    void Zel717ConfiguratorRequested();
    void ExitRequested();

private:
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

    // The languages as (display name, code); `chosen`, when one is, becomes current. No signal.
    void ShowLanguages(const std::vector<std::pair<std::string, std::string>>& languages,
                       int chosen);
    // The code of the current language; none when no language is current.
    std::optional<std::string> ChosenLanguage() const;
    // Makes the language of `code` current again, without a signal.
    void ChooseLanguage(const std::string& code);

signals:
    void ConfigureSubstationRequested();
    void DownloadDataRequested();
    void ReadActualValuesRequested();
    void ReadSdCardRequested();
    void MaintenanceRequested();
    void ExitRequested();
    // The user chose a language in the list.
    void LanguageChosen();

private:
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

signals:
    void TerminalRequested();
    void FirmwareUpgradeRequested();
    void GsmInfoRequested();
    void GpsInfoRequested();
    void SdCardRequested();
    void MainMenuRequested();

private:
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

signals:
    void NewSubstationRequested();
    void ReadFromSubstationRequested();
    void ReadFromFileRequested();
    void EmptyConfigurationRequested();
    void MainMenuRequested();

private:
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

signals:
    void WriteToSubstationRequested();
    void SaveToFileRequested();
    void ExitWithoutSavingRequested();
    // Back to the configuration.
    void BackRequested();
    void MainMenuRequested();

private:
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

signals:
    void DownloadSinceLastRequested();
    void DownloadPeriodRequested();
    void BackRequested();
    void MainMenuRequested();

private:
    QPushButton* DownloadDataSinceLastBTN;
    QPushButton* SelectDownloadPeriodBTN;
    QPushButton* CancelDownloadMenuBTN;
    QPushButton* MainMenuBTN6;
};

}  // namespace zel
