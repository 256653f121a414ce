#include "app/pages/MenuPages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/QtText.h"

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
    connect(ZELConfiguratorBTN, &QPushButton::clicked, this, &StartPage::ConfiguratorRequested);
    connect(ZEL93IConfiguratorBTN, &QPushButton::clicked, this,
            &StartPage::Zel93IConfiguratorRequested);
    connect(ZEL717ConfiguratorBTN, &QPushButton::clicked, this,
            &StartPage::Zel717ConfiguratorRequested);
    connect(ExitStartProgramBTN, &QPushButton::clicked, this, &StartPage::ExitRequested);
}

void StartPage::ShowLoading(bool loading) {
    for (QPushButton* button :
         {ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN, ExitStartProgramBTN}) {
        button->setVisible(!loading);
    }
    LoadingLabel->setVisible(loading);
}

void StartPage::OfferTools(bool zel93I, bool zel717) {
    ZEL93IConfiguratorBTN->setEnabled(zel93I);
    ZEL717ConfiguratorBTN->setEnabled(zel717);
}

void StartPage::FocusConfigurator() { ZELConfiguratorBTN->setFocus(); }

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
    using P = MainMenuPage;
    connect(ConfigureSubstationBTN, &QPushButton::clicked, this, &P::ConfigureSubstationRequested);
    connect(DownloadDataBTN, &QPushButton::clicked, this, &P::DownloadDataRequested);
    connect(ReadActualValuesBTN, &QPushButton::clicked, this, &P::ReadActualValuesRequested);
    connect(ReadSDCardBTN, &QPushButton::clicked, this, &P::ReadSdCardRequested);
    connect(MaintenanceBTN, &QPushButton::clicked, this, &P::MaintenanceRequested);
    connect(ExitProgramBTN, &QPushButton::clicked, this, &P::ExitRequested);
    connect(LanguageCB, &QComboBox::activated, this, &P::LanguageChosen);
}

void MainMenuPage::ShowLanguages(const std::vector<std::pair<std::string, std::string>>& languages,
                                 int chosen) {
    const QSignalBlocker quiet(LanguageCB);
    LanguageCB->clear();
    for (const auto& [name, code] : languages) LanguageCB->addItem(Q(name), Q(code));
    if (chosen >= 0) LanguageCB->setCurrentIndex(chosen);
}

std::optional<std::string> MainMenuPage::ChosenLanguage() const {
    if (LanguageCB->currentIndex() < 0) return std::nullopt;
    return S(LanguageCB->currentData().toString());
}

void MainMenuPage::ChooseLanguage(const std::string& code) {
    const QSignalBlocker quiet(LanguageCB);
    LanguageCB->setCurrentIndex(LanguageCB->findData(Q(code)));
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
    using P = MaintenancePage;
    connect(TerminalWindowSubstationBTN, &QPushButton::clicked, this, &P::TerminalRequested);
    connect(UpgradeFirmwareSubstationBTN, &QPushButton::clicked, this,
            &P::FirmwareUpgradeRequested);
    connect(GSMInfoSubstationBTN, &QPushButton::clicked, this, &P::GsmInfoRequested);
    connect(GPSInfoSubstationBTN, &QPushButton::clicked, this, &P::GpsInfoRequested);
    connect(SDCardSubstationBTN, &QPushButton::clicked, this, &P::SdCardRequested);
    connect(MainMenuBTN4, &QPushButton::clicked, this, &P::MainMenuRequested);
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
    using P = LoadPage;
    connect(ConfigureNewSubstationBTN, &QPushButton::clicked, this, &P::NewSubstationRequested);
    connect(ReadConfigurationFromSubstationBTN, &QPushButton::clicked, this,
            &P::ReadFromSubstationRequested);
    connect(ReadConfigurationFromFileBTN, &QPushButton::clicked, this, &P::ReadFromFileRequested);
    connect(EmptyConfigurationBTN, &QPushButton::clicked, this, &P::EmptyConfigurationRequested);
    connect(MainMenuBTN, &QPushButton::clicked, this, &P::MainMenuRequested);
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
    using P = SavePage;
    connect(WriteConfigurationToSubstationBTN, &QPushButton::clicked, this,
            &P::WriteToSubstationRequested);
    connect(SaveConfigurationToFileBTN, &QPushButton::clicked, this, &P::SaveToFileRequested);
    connect(ExitNoSaveBTN, &QPushButton::clicked, this, &P::ExitWithoutSavingRequested);
    connect(SaveCancelBTN, &QPushButton::clicked, this, &P::BackRequested);
    connect(MainMenuBTN13, &QPushButton::clicked, this, &P::MainMenuRequested);
}

DataMenuPage::DataMenuPage(QWidget* parent) : Page(PageId::dataPage, parent) {
    DownloadDataSinceLastBTN =
        MakeButton("DownloadDataSinceLastBTN", "DOWNLOAD_DATA_SINCE_LAST_BTN");
    SelectDownloadPeriodBTN = MakeButton("SelectDownloadPeriodBTN", "DOWNLOAD_DATA_PERIOD_BTN");
    CancelDownloadMenuBTN = MakeCancelButton();
    MainMenuBTN6 = MakeButton("MainMenuBTN6", kMainMenuKey);
    LayOutMenu({DownloadDataSinceLastBTN, SelectDownloadPeriodBTN},
               {CancelDownloadMenuBTN, MainMenuBTN6});
    using P = DataMenuPage;
    connect(DownloadDataSinceLastBTN, &QPushButton::clicked, this, &P::DownloadSinceLastRequested);
    connect(SelectDownloadPeriodBTN, &QPushButton::clicked, this, &P::DownloadPeriodRequested);
    connect(CancelDownloadMenuBTN, &QPushButton::clicked, this, &P::BackRequested);
    connect(MainMenuBTN6, &QPushButton::clicked, this, &P::MainMenuRequested);
}

}  // namespace zel
