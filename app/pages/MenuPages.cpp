/*
 * Builds the main window's menu pages (start, main menu, maintenance, load, save and download
 * menu) from the Page helpers. MakeButton gives each button its caption key and wires its click to
 * one of the page's own signals, MakeAcceptButton and MakeCancelButton take the buttons the page
 * table names, and LayOutMenu places everything and chains the tab order. Apart from its widgets a
 * page keeps no state. The window listens to the signals and calls the few setters to show what it
 * knows: loading, which external tools exist, and the list of languages.
 */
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

}  // namespace

StartPage::StartPage(QWidget* parent) : Page(PageId::startPage, parent) {
    using P = StartPage;
    ZELConfiguratorBTN =
        MakeButton("ZELConfiguratorBTN", "ZEL_CONFIGURATOR_BTN", &P::ConfiguratorRequested);
    ZEL93IConfiguratorBTN = MakeButton("ZEL93IConfiguratorBTN", "ZEL93I_CONFIGURATOR_BTN",
                                       &P::Zel93IConfiguratorRequested);
    ZEL717ConfiguratorBTN = MakeButton("ZEL717ConfiguratorBTN", "ZEL717_CONFIGURATOR_BTN",
                                       &P::Zel717ConfiguratorRequested);
    // This is the page table's accept button. Its click emits OkPressed (connected in
    // MakeAcceptButton) and also ExitRequested (connected below). Return on the page presses it
    // when no focused button or list takes the key.
    ExitStartProgramBTN = MakeAcceptButton();
    for (QPushButton* button :
         {ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN, ExitStartProgramBTN}) {
        button->setStyleSheet(kStartButtonStyle);
    }
    // Both external tools start disabled. OfferTools enables only those the window reports as
    // found.
    ZEL93IConfiguratorBTN->setEnabled(false);
    ZEL717ConfiguratorBTN->setEnabled(false);
    // Shown before any language text is loaded, so it is not a language text.
    LoadingLabel = new QLabel(QStringLiteral("Loading..."), this);
    LoadingLabel->setObjectName("LoadingLabel");
    LoadingLabel->setAlignment(Qt::AlignCenter);
    // The bottom list is empty, so no bottom row is added and the exit button stays in the centred
    // column with the other buttons.
    LayOutMenu({ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN,
                ExitStartProgramBTN, LoadingLabel},
               {});
    connect(ExitStartProgramBTN, &QPushButton::clicked, this, &P::ExitRequested);
}

// The label and the four buttons are never shown together. A hidden exit button also fails the
// visible-and-enabled test in keyPressEvent, so Return does nothing while loading.
void StartPage::ShowLoading(bool loading) {
    for (QPushButton* button :
         {ZELConfiguratorBTN, ZEL93IConfiguratorBTN, ZEL717ConfiguratorBTN, ExitStartProgramBTN}) {
        button->setVisible(!loading);
    }
    LoadingLabel->setVisible(loading);
}

// Only the two external tools change here; the configurator and exit buttons keep whatever state
// they have.
void StartPage::OfferTools(bool zel93I, bool zel717) {
    ZEL93IConfiguratorBTN->setEnabled(zel93I);
    ZEL717ConfiguratorBTN->setEnabled(zel717);
}

void StartPage::FocusConfigurator() { ZELConfiguratorBTN->setFocus(); }

// No accept or cancel button is made here, so accept_ and cancel_ stay null and page-level Return
// and Escape press nothing; only a focused button takes Return.
MainMenuPage::MainMenuPage(QWidget* parent) : Page(PageId::mainPage, parent) {
    using P = MainMenuPage;
    ConfigureSubstationBTN = MakeButton("ConfigureSubstationBTN", "CONFIGURE_SUBSTATION_BTN",
                                        &P::ConfigureSubstationRequested);
    DownloadDataBTN = MakeButton("DownloadDataBTN", "DOWNLOAD_DATA_BTN", &P::DownloadDataRequested);
    ReadActualValuesBTN =
        MakeButton("ReadActualValuesBTN", "READ_ACTUAL_VALUES_BTN", &P::ReadActualValuesRequested);
    ReadSDCardBTN = MakeButton("ReadSDCardBTN", "READ_SDCARD_BTN", &P::ReadSdCardRequested);
    MaintenanceBTN = MakeButton("MaintenanceBTN", "MAINTENANCE_BTN", &P::MaintenanceRequested);
    ExitProgramBTN = MakeButton("ExitProgramBTN", "EXIT_PROGRAM_BTN", &P::ExitRequested);
    LanguageLBL = MakeLabel("LanguageLBL", "LANGUAGE_LBL");
    LanguageCB = new QComboBox(this);
    LanguageCB->setObjectName("LanguageCB");
    // Through the buddy, a mnemonic in the label's text moves the focus to the combo.
    LanguageLBL->setBuddy(LanguageCB);
    auto* gap = new QWidget(this);
    // A fixed 14-pixel spacer in the column that sets the language label and list apart from the
    // buttons above.
    gap->setFixedHeight(14);
    LayOutMenu({ConfigureSubstationBTN, DownloadDataBTN, ReadActualValuesBTN, ReadSDCardBTN,
                MaintenanceBTN, ExitProgramBTN, gap, LanguageLBL, LanguageCB},
               {});
    // activated is emitted only on user interaction, so the setCurrentIndex calls in ShowLanguages
    // and ChooseLanguage never raise LanguageChosen.
    connect(LanguageCB, &QComboBox::activated, this, &P::LanguageChosen);
}

void MainMenuPage::ShowLanguages(const std::vector<std::pair<std::string, std::string>>& languages,
                                 int chosen) {
    // While the combo is cleared and refilled, it emits nothing until this blocker goes out of
    // scope.
    const QSignalBlocker quiet(LanguageCB);
    LanguageCB->clear();
    // The display name becomes the item text and the code the item data, which ChosenLanguage and
    // ChooseLanguage read back; for a pair ("English", "en") the item shows English and carries
    // "en".
    for (const auto& [name, code] : languages) LanguageCB->addItem(Q(name), Q(code));
    // With a negative `chosen` the combo keeps whichever item filling left current.
    if (chosen >= 0) LanguageCB->setCurrentIndex(chosen);
}

std::optional<std::string> MainMenuPage::ChosenLanguage() const {
    // An empty list, or a code ChooseLanguage could not find, leaves the index at -1.
    if (LanguageCB->currentIndex() < 0) return std::nullopt;
    return S(LanguageCB->currentData().toString());
}

void MainMenuPage::ChooseLanguage(const std::string& code) {
    const QSignalBlocker quiet(LanguageCB);
    // findData returns -1 for a code that is not listed, which leaves no item current, so
    // ChosenLanguage then yields none.
    LanguageCB->setCurrentIndex(LanguageCB->findData(Q(code)));
}

// The only page-table button here is the cancel button. Its click emits CancelPressed and
// MainMenuRequested, and Escape presses it where the page's rule is PressCancel.
MaintenancePage::MaintenancePage(QWidget* parent) : Page(PageId::settingsPage, parent) {
    using P = MaintenancePage;
    TerminalWindowSubstationBTN =
        MakeButton("TerminalWindowSubstationBTN", "TERMINAL_WINDOW_BTN", &P::TerminalRequested);
    UpgradeFirmwareSubstationBTN = MakeButton("UpgradeFirmwareSubstationBTN",
                                              "UPGRADE_FIRMWARE_BTN", &P::FirmwareUpgradeRequested);
    GSMInfoSubstationBTN = MakeButton("GSMInfoSubstationBTN", "GSM_INFO_BTN", &P::GsmInfoRequested);
    GPSInfoSubstationBTN = MakeButton("GPSInfoSubstationBTN", "GPS_INFO_BTN", &P::GpsInfoRequested);
    SDCardSubstationBTN = MakeButton("SDCardSubstationBTN", "SD_CARD_BTN", &P::SdCardRequested);
    MainMenuBTN4 = MakeCancelButton();
    LayOutMenu({TerminalWindowSubstationBTN, UpgradeFirmwareSubstationBTN, GSMInfoSubstationBTN,
                GPSInfoSubstationBTN, SDCardSubstationBTN},
               {MainMenuBTN4});
    connect(MainMenuBTN4, &QPushButton::clicked, this, &P::MainMenuRequested);
}

// As with the maintenance page, the cancel button doubles as the way back to the main menu.
LoadPage::LoadPage(QWidget* parent) : Page(PageId::loadPage, parent) {
    using P = LoadPage;
    ConfigureNewSubstationBTN = MakeButton(
        "ConfigureNewSubstationBTN", "CONFIGURE_NEW_SUBSTATION_BTN", &P::NewSubstationRequested);
    ReadConfigurationFromSubstationBTN =
        MakeButton("ReadConfigurationFromSubstationBTN", "READ_CONFIGURATION_SUBSTATION_BTN",
                   &P::ReadFromSubstationRequested);
    ReadConfigurationFromFileBTN = MakeButton(
        "ReadConfigurationFromFileBTN", "READ_CONFIGURATION_FILE_BTN", &P::ReadFromFileRequested);
    EmptyConfigurationBTN = MakeButton("EmptyConfigurationBTN", "EMPTY_CONFIGURATION_BTN",
                                       &P::EmptyConfigurationRequested);
    MainMenuBTN = MakeCancelButton();
    LayOutMenu({ConfigureNewSubstationBTN, ReadConfigurationFromSubstationBTN,
                ReadConfigurationFromFileBTN, EmptyConfigurationBTN},
               {MainMenuBTN});
    connect(MainMenuBTN, &QPushButton::clicked, this, &P::MainMenuRequested);
}

// Cancel goes back to the configuration (BackRequested). Main menu is a separate plain button.
// Without an accept button, Return acts only on a focused button.
SavePage::SavePage(QWidget* parent) : Page(PageId::savePage, parent) {
    using P = SavePage;
    WriteConfigurationToSubstationBTN =
        MakeButton("WriteConfigurationToSubstationBTN", "WRITE_CONFIGURATION_SUBSTATION_BTN",
                   &P::WriteToSubstationRequested);
    SaveConfigurationToFileBTN = MakeButton("SaveConfigurationToFileBTN",
                                            "SAVE_CONFIGURATION_FILE_BTN", &P::SaveToFileRequested);
    ExitNoSaveBTN = MakeButton("ExitNoSaveBTN", "EXIT_NO_SAVE_BTN", &P::ExitWithoutSavingRequested);
    SaveCancelBTN = MakeCancelButton();
    // An ordinary button with the shared main-menu caption. Escape never presses it; only
    // SaveCancelBTN is the page's cancel.
    MainMenuBTN13 = MakeButton("MainMenuBTN13", kMainMenuKey, &P::MainMenuRequested);
    LayOutMenu({WriteConfigurationToSubstationBTN, SaveConfigurationToFileBTN, ExitNoSaveBTN},
               {SaveCancelBTN, MainMenuBTN13});
    // The cancel click emits both CancelPressed and BackRequested.
    connect(SaveCancelBTN, &QPushButton::clicked, this, &P::BackRequested);
}

// Laid out like the save page: cancel means back, and a separate plain button leads to the main
// menu.
DataMenuPage::DataMenuPage(QWidget* parent) : Page(PageId::dataPage, parent) {
    using P = DataMenuPage;
    DownloadDataSinceLastBTN = MakeButton(
        "DownloadDataSinceLastBTN", "DOWNLOAD_DATA_SINCE_LAST_BTN", &P::DownloadSinceLastRequested);
    SelectDownloadPeriodBTN = MakeButton("SelectDownloadPeriodBTN", "DOWNLOAD_DATA_PERIOD_BTN",
                                         &P::DownloadPeriodRequested);
    CancelDownloadMenuBTN = MakeCancelButton();
    MainMenuBTN6 = MakeButton("MainMenuBTN6", kMainMenuKey, &P::MainMenuRequested);
    LayOutMenu({DownloadDataSinceLastBTN, SelectDownloadPeriodBTN},
               {CancelDownloadMenuBTN, MainMenuBTN6});
    connect(CancelDownloadMenuBTN, &QPushButton::clicked, this, &P::BackRequested);
}

}  // namespace zel
