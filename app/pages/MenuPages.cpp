#include "app/pages/MenuPages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zel {

namespace {

// The start page's buttons: navy with white bold text, a light frame when they have the focus.
constexpr const char* kStartButtonStyle =
    "QPushButton { background-color: #000080; color: white; font-weight: bold;"
    " border: 2px solid #000080; border-radius: 3px; padding: 6px 12px; }"
    "QPushButton:focus { border-color: #8fb8ff; }"
    "QPushButton:pressed { background-color: #00005a; }"
    "QPushButton:disabled { background-color: #8080b0; color: #e0e0ee; border-color: #8080b0; }";

constexpr const char* kMainMenuKey = "MAIN_MENU_BTN";

}  // namespace

StartPage::StartPage(QWidget* parent) : Page(PageId::startPage, parent) {
    ZELConfiguratorBTN = MakeButton("ZELConfiguratorBTN", "ZEL_CONFIGURATOR_BTN");
    ZEL93IConfiguratorBTN = MakeButton("ZEL93IConfiguratorBTN", "ZEL93I_CONFIGURATOR_BTN");
    ZEL717ConfiguratorBTN = MakeButton("ZEL717ConfiguratorBTN", "ZEL717_CONFIGURATOR_BTN");
    ExitStartProgramBTN = MakeAcceptButton();
    for (QPushButton* button :
         {ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN, ExitStartProgramBTN}) {
        button->setStyleSheet(kStartButtonStyle);
    }
    ZEL93IConfiguratorBTN->setEnabled(false);
    ZEL717ConfiguratorBTN->setEnabled(false);
    // Shown before any language text is loaded, so it is not a language text.
    LoadingLabel = new QLabel(QStringLiteral("Loading..."), this);
    LoadingLabel->setObjectName("LoadingLabel");
    LoadingLabel->setAlignment(Qt::AlignCenter);
    LayOutMenu({ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN,
                ExitStartProgramBTN, LoadingLabel},
               {});
}

void StartPage::ShowLoading(bool loading) {
    for (QPushButton* button :
         {ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN, ExitStartProgramBTN}) {
        button->setVisible(!loading);
    }
    LoadingLabel->setVisible(loading);
}

MainMenuPage::MainMenuPage(QWidget* parent) : Page(PageId::mainPage, parent) {
    ConfigureSubstationBTN = MakeButton("ConfigureSubstationBTN", "CONFIGURE_SUBSTATION_BTN");
    DownloadDataBTN = MakeButton("DownloadDataBTN", "DOWNLOAD_DATA_BTN");
    ReadActualValuesBTN = MakeButton("ReadActualValuesBTN", "READ_ACTUAL_VALUES_BTN");
    ReadSDCardBTN = MakeButton("ReadSDCardBTN", "READ_SDCARD_BTN");
    MaintenanceBTN = MakeButton("MaintenanceBTN", "MAINTENANCE_BTN");
    ExitProgramBTN = MakeButton("ExitProgramBTN", "EXIT_PROGRAM_BTN");
    LanguageLBL = MakeLabel("LanguageLBL", "LANGUAGE_LBL");
    LanguageCB = new QComboBox(this);
    LanguageCB->setObjectName("LanguageCB");
    LanguageLBL->setBuddy(LanguageCB);
    auto* gap = new QWidget(this);
    gap->setFixedHeight(14);
    LayOutMenu({ConfigureSubstationBTN, DownloadDataBTN, ReadActualValuesBTN, ReadSDCardBTN,
                MaintenanceBTN, ExitProgramBTN, gap, LanguageLBL, LanguageCB},
               {});
}

MaintenancePage::MaintenancePage(QWidget* parent) : Page(PageId::settingsPage, parent) {
    TerminalWindowSubstationBTN = MakeButton("TerminalWindowSubstationBTN", "TERMINAL_WINDOW_BTN");
    UpgradeFirmwareSubstationBTN =
        MakeButton("UpgradeFirmwareSubstationBTN", "UPGRADE_FIRMWARE_BTN");
    GSMInfoSubstationBTN = MakeButton("GSMInfoSubstationBTN", "GSM_INFO_BTN");
    GPSInfoSubstationBTN = MakeButton("GPSInfoSubstationBTN", "GPS_INFO_BTN");
    SDCardSubstationBTN = MakeButton("SDCardSubstationBTN", "SD_CARD_BTN");
    MainMenuBTN4 = MakeCancelButton();
    LayOutMenu({TerminalWindowSubstationBTN, UpgradeFirmwareSubstationBTN, GSMInfoSubstationBTN,
                GPSInfoSubstationBTN, SDCardSubstationBTN},
               {MainMenuBTN4});
}

LoadPage::LoadPage(QWidget* parent) : Page(PageId::loadPage, parent) {
    ConfigureNewSubstationBTN =
        MakeButton("ConfigureNewSubstationBTN", "CONFIGURE_NEW_SUBSTATION_BTN");
    ReadConfigurationFromSubstationBTN =
        MakeButton("ReadConfigurationFromSubstationBTN", "READ_CONFIGURATION_SUBSTATION_BTN");
    ReadConfigurationFromFileBTN =
        MakeButton("ReadConfigurationFromFileBTN", "READ_CONFIGURATION_FILE_BTN");
    EmptyConfigurationBTN = MakeButton("EmptyConfigurationBTN", "EMPTY_CONFIGURATION_BTN");
    MainMenuBTN = MakeCancelButton();
    LayOutMenu({ConfigureNewSubstationBTN, ReadConfigurationFromSubstationBTN,
                ReadConfigurationFromFileBTN, EmptyConfigurationBTN},
               {MainMenuBTN});
}

SavePage::SavePage(QWidget* parent) : Page(PageId::savePage, parent) {
    WriteConfigurationToSubstationBTN =
        MakeButton("WriteConfigurationToSubstationBTN", "WRITE_CONFIGURATION_SUBSTATION_BTN");
    SaveConfigurationToFileBTN =
        MakeButton("SaveConfigurationToFileBTN", "SAVE_CONFIGURATION_FILE_BTN");
    ExitNoSaveBTN = MakeButton("ExitNoSaveBTN", "EXIT_NO_SAVE_BTN");
    SaveCancelBTN = MakeCancelButton();
    MainMenuBTN13 = MakeButton("MainMenuBTN13", kMainMenuKey);
    LayOutMenu({WriteConfigurationToSubstationBTN, SaveConfigurationToFileBTN, ExitNoSaveBTN},
               {SaveCancelBTN, MainMenuBTN13});
}

DataMenuPage::DataMenuPage(QWidget* parent) : Page(PageId::dataPage, parent) {
    DownloadDataSinceLastBTN =
        MakeButton("DownloadDataSinceLastBTN", "DOWNLOAD_DATA_SINCE_LAST_BTN");
    SelectDownloadPeriodBTN = MakeButton("SelectDownloadPeriodBTN", "DOWNLOAD_DATA_PERIOD_BTN");
    CancelDownloadMenuBTN = MakeCancelButton();
    MainMenuBTN6 = MakeButton("MainMenuBTN6", kMainMenuKey);
    LayOutMenu({DownloadDataSinceLastBTN, SelectDownloadPeriodBTN},
               {CancelDownloadMenuBTN, MainMenuBTN6});
}

}  // namespace zel
