/*
 * Builds the main window: a banner, a title panel with three captions, and a stack of pages. On
 * top of the finished pages it creates the link-choice and editing controllers and the device
 * pages. Each page sits in pages_ at the slot of its PageId, and every id of AllPages gets one,
 * with a placeholder where no real page is built. Page signals reach their handlers through
 * OnIntent. The catalogue and the document are replaced only while no device call is busy, after
 * every page has dropped its models.
 */
#include "app/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/Banner.h"
#include "app/DevicePages.h"
#include "app/DialogPrompts.h"
#include "app/QtEditingView.h"
#include "app/QtLinkChoiceView.h"
#include "app/logic/rules/Navigation.h"
#include "app/logic/workflows/EditingFlow.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/workflows/OperationSlots.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/PlaceholderPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/SdCardPage.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TerminalPage.h"
#include "app/pages/WaitPage.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

// The selectors use the object name set on the panel, so the colours reach the panel and its
// labels only.
constexpr const char* kTitlePanelStyle =
    "#TitlePanel { background-color: #000080; }"
    "#TitlePanel QLabel { color: white; font-weight: bold; }";

// A PageId's underlying value is its slot in pages_.
std::size_t Index(zel::PageId id) { return static_cast<std::size_t>(id); }

}  // namespace

TMainForm::TMainForm(zel::Seams seams, QWidget* parent)
    : QMainWindow(parent), seams_(seams), clock_(&zel::DefaultClock()) {
    setObjectName("MainForm");
    BuildWindow();
    // Pages come first, because the views take references to them. ConnectHandlers comes after the
    // controllers, because it uses editing_ and linkChoice_.
    BuildPages();
    // The controllers, on the finished pages; their views reach the window through its
    // services.
    linkChoiceView_ =
        std::make_unique<zel::QtLinkChoiceView>(Services(), *selectPortPage, *selectStationPage);
    linkChoice_ = std::make_unique<zel::LinkChoiceFlow>(*linkChoiceView_, Configuration());
    editingView_ = std::make_unique<zel::QtEditingView>(
        Services(), zel::EditingPages{*stationPage, *emailPage, *advancedPage, *configPage},
        *linkChoice_);
    editing_ = std::make_unique<zel::EditingFlow>(
        *editingView_, Configuration(),
        zel::OperationSlots{OperationMode, LinkKind, CurrentSubStation, AccessLevel});
    // The device pages register their dispatcher branches with the link choice.
    devicePages_ = std::make_unique<zel::DevicePages>(Services(), *linkChoice_);
    ConnectHandlers();
    AddWindowKeys();
    InstallDeviceHooks();
}

void TMainForm::BuildWindow() {
    setWindowTitle(QStringLiteral("ZEL-Programmer"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // With no margins or spacing, the banner, the title panel and the pages sit edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    LogoPicture = new zel::Banner(central);

    TitlePanel = new QFrame(central);
    TitlePanel->setObjectName("TitlePanel");
    TitlePanel->setStyleSheet(kTitlePanelStyle);
    MenuCaptionLabel = new QLabel(TitlePanel);
    MenuCaptionLabel->setObjectName("MenuCaptionLabel");
    StationCaptionLabel = new QLabel(TitlePanel);
    StationCaptionLabel->setObjectName("StationCaptionLabel");
    StationCaptionLabel->setAlignment(Qt::AlignCenter);
    TarnwickInterfaceLBL = new QLabel(TitlePanel);
    TarnwickInterfaceLBL->setObjectName("TarnwickInterfaceLBL");
    TarnwickInterfaceLBL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleCaptions_.SetKey(MenuCaptionLabel, zel::NoCaptionKey);
    auto* title = new QGridLayout(TitlePanel);
    title->setContentsMargins(12, 5, 12, 5);
    title->addWidget(MenuCaptionLabel, 0, 0);
    title->addWidget(StationCaptionLabel, 0, 1);
    title->addWidget(TarnwickInterfaceLBL, 0, 2);
    // Equal stretch gives the three columns the same share of the width, so the centred station
    // caption stays in the middle.
    for (int column = 0; column < 3; ++column) title->setColumnStretch(column, 1);

    navControl = new QStackedWidget(central);
    navControl->setObjectName("navControl");

    layout->addWidget(LogoPicture);
    layout->addWidget(TitlePanel);
    // Stretch 1 gives the page stack all the height left over after the banner and the title
    // panel.
    layout->addWidget(navControl, 1);
    setCentralWidget(central);
    setMinimumSize(MinimumWidth, MinimumHeight);
    resize(MinimumWidth, MinimumHeight);
}

// The page is built with the given arguments followed by navControl as its parent. It is stored at
// the slot of its own Id, so a second page with the same Id would take over that slot.
template <class P, class... Args>
P* TMainForm::AddPage(Args&&... args) {
    auto* page = new P(std::forward<Args>(args)..., navControl);
    pages_[Index(page->Id())] = page;
    navControl->addWidget(page);
    return page;
}

void TMainForm::BuildPages() {
    startPage = AddPage<zel::StartPage>();
    mainPage = AddPage<zel::MainMenuPage>();
    settingsPage = AddPage<zel::MaintenancePage>();
    terminalPage = AddPage<zel::TerminalPage>();
    loadPage = AddPage<zel::LoadPage>();
    savePage = AddPage<zel::SavePage>();
    dataPage = AddPage<zel::DataMenuPage>();
    dataPeriodPage = AddPage<zel::DataPeriodPage>();
    waitPage = AddPage<zel::WaitPage>();
    selectPortPage = AddPage<zel::SelectPortPage>();
    selectModemPage = AddPage<zel::SelectModemPage>();
    selectStationPage = AddPage<zel::SelectStationPage>();
    stationPage = AddPage<zel::StationPage>();
    emailPage = AddPage<zel::EmailPage>();
    configPage = AddPage<zel::ConfigPage>();
    config6912Page = AddPage<zel::Config6912Page>();
    modemPage = AddPage<zel::ModemPage>();
    advancedPage = AddPage<zel::AdvancedPage>();
    // One page class serves six ids; each instance is given its id when it is built.
    dialinPage = AddPage<zel::GroupPage>(zel::PageId::dialinPage);
    dialoutPage = AddPage<zel::GroupPage>(zel::PageId::dialoutPage);
    deploymentPage = AddPage<zel::GroupPage>(zel::PageId::deploymentPage);
    alarmPage = AddPage<zel::GroupPage>(zel::PageId::alarmPage);
    timeSyncPage = AddPage<zel::GroupPage>(zel::PageId::timeSyncPage);
    autoUpgradePage = AddPage<zel::GroupPage>(zel::PageId::autoUpgradePage);
    // The sensor, parameter, tag, actual-value and output pages.
    sensorsPage = AddPage<zel::SensorsPage>();
    parameterPage = AddPage<zel::ParameterPage>();
    tagPage = AddPage<zel::TagPage>();
    actualPage = AddPage<zel::ActualPage>();
    dataOutputPage = AddPage<zel::DataOutputPage>();
    analogOutputPage = AddPage<zel::AnalogOutputPage>();
    reviewPage = AddPage<zel::ReviewPage>();
    sdcardPage = AddPage<zel::SdCardPage>();
    GSMPage = AddPage<zel::GsmPage>();
    signalStrengthPage = AddPage<zel::SignalStrengthPage>();
    gpsinfoPage = AddPage<zel::GpsInfoPage>();
    // Every id that no page above has claimed gets a placeholder, so PageOf and ShowPage find a
    // page for any id listed in AllPages.
    for (const zel::PageInfo& info : zel::AllPages()) {
        if (pages_[Index(info.Id)] == nullptr) AddPage<zel::PlaceholderPage>(info.Id);
    }
}

void TMainForm::ConnectHandlers() {
    const auto mainMenu = [this] { MainMenuReturn(); };
    OnIntent(startPage, &zel::StartPage::ConfiguratorRequested, mainMenu);
    OnIntent(startPage, &zel::StartPage::Zel93IConfiguratorRequested, [this] { LaunchTool(0); });
    OnIntent(startPage, &zel::StartPage::Zel717ConfiguratorRequested, [this] { LaunchTool(1); });
    const auto exit = [this] { close(); };
    OnIntent(startPage, &zel::StartPage::ExitRequested, exit);
    OnIntent(mainPage, &zel::MainMenuPage::ExitRequested, exit);
    OnIntent(savePage, &zel::SavePage::ExitWithoutSavingRequested, exit);
    OnIntent(savePage, &zel::SavePage::BackRequested, [this] {
        // Where Back leads depends on the document's family; with no document loaded, kNoFamily
        // chooses.
        ShowPage(zel::SaveCancelPage(ConfigXml ? ConfigXml->DeviceFamily : zel::kNoFamily));
    });
    OnIntent(loadPage, &zel::LoadPage::MainMenuRequested, mainMenu);
    OnIntent(settingsPage, &zel::MaintenancePage::MainMenuRequested, mainMenu);
    OnIntent(dataPage, &zel::DataMenuPage::MainMenuRequested, mainMenu);
    OnIntent(dataPeriodPage, &zel::DataPeriodPage::MainMenuRequested, mainMenu);
    OnIntent(mainPage, &zel::MainMenuPage::LanguageChosen, [this] { LanguageCBChange(); });
    using Station = zel::StationPage;
    zel::EditingFlow& edit = *editing_;
    OnIntent(stationPage, &Station::DeviceTypeChosen, [this] { DeviceTypeChange(); });
    OnIntent(stationPage, &Station::SystemNameEdited, [&edit] { edit.SystemNameChange(); });
    OnIntent(stationPage, &Station::SystemIdEdited, [&edit] { edit.SystemIdChange(); });
    OnIntent(stationPage, &Station::DataSendDelayEdited, [&edit] { edit.DataSendDelayChange(); });
    OnIntent(advancedPage, &zel::AdvancedPage::OptionBoardChosen, [this] { OptionBoardChange(); });
    OnIntent(emailPage, &zel::EmailPage::ProviderChosen,
             [this] { editing_->ProviderCBChange(emailPage->SelectedProvider()); });
    // The wait page's Cancel only sets the flag; nothing is stopped here.
    OnIntent<zel::Page>(waitPage, &zel::Page::CancelPressed, [this] { CancelRequested = true; });
    OnIntent(savePage, &zel::SavePage::WriteToSubstationRequested,
             [this] { WriteConfigurationToSubstationBTNClick(); });
    // The save page's button and the dispatcher's branch for omWriteConfiguration run the same
    // handler.
    linkChoice_->SetOperationBranch(omWriteConfiguration,
                                    [this] { WriteConfigurationToSubstationBTNClick(); });
    ConnectNavigation();
    ConnectFiles();
    ConnectLinkPages();
    ConnectEditing();
}

void TMainForm::AddWindowKeys() {
    // Window keys work on every page; the terminal widget lets exactly these two through.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // Help goes to the keyword of whichever page is showing when F1 is pressed.
    connect(help, &QAction::triggered, this, Guard([this] {
                UiSeams().Help->ShowHelp(this, PageOf(CurrentPageId())->HelpKeyword());
            }));
    addAction(help);
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] { close(); });
    addAction(quit);
}

void TMainForm::ShowPage(zel::PageId id) {
    zel::Page* page = pages_[Index(id)];
    // Computed before the switch, so the focus moves only when the page really changes.
    const bool changed = navControl->currentWidget() != page;
    navControl->setCurrentWidget(page);
    // The keyboard follows the page: the focus must not stay on a control now hidden. The wait
    // page is left alone: a key still arriving from the button that started the operation must
    // not land on its Cancel.
    if (changed && id != zel::PageId::waitPage) page->FocusFirstControl();
}

zel::PageId TMainForm::CurrentPageId() const {
    // Every widget added to navControl here goes through AddPage, so each one is a Page.
    return static_cast<zel::Page*>(navControl->currentWidget())->Id();
}

zel::Page* TMainForm::PageOf(zel::PageId id) const { return pages_[Index(id)]; }

void TMainForm::SetMenuCaption(std::string_view key) {
    titleCaptions_.SetKey(MenuCaptionLabel, key);
}

void TMainForm::MainMenuReturn() {
    SetMenuCaption("MAIN_MENU");
    // Back on the main menu, no station is named.
    StationCaptionLabel->clear();
    ShowPage(zel::PageId::mainPage);
}

void TMainForm::SetStationCaption(const std::string& name) {
    // An empty name clears the label rather than setting empty text.
    if (name.empty())
        StationCaptionLabel->clear();
    else
        StationCaptionLabel->setText(zel::Q(name));
}

bool TMainForm::ReplaceCatalogue(std::unique_ptr<TZelProgramXml> catalogue) {
    // Not under a device call, which may hold references into the catalogue.
    if (activity_.Busy()) return false;
    // Order matters: the models are reset and CurrentDeviceType is cleared while the old catalogue
    // still exists. The move then destroys it, and ProgramXml is pointed at the new one.
    for (zel::Page* page : pages_) page->ResetModels();
    CurrentDeviceType = nullptr;
    programXml_ = std::move(catalogue);
    ProgramXml = programXml_.get();
    return true;
}

bool TMainForm::ReplaceDocument(std::unique_ptr<TZelConfigXml> document) {
    // The running device call works on the document and its link.
    if (activity_.Busy()) return false;
    // The pages drop their models before the move destroys the old document; ConfigXml then
    // follows the new one. On false, the passed document is destroyed with the parameter.
    for (zel::Page* page : pages_) page->ResetModels();
    configXml_ = std::move(document);
    ConfigXml = configXml_.get();
    // A new document starts with nothing unsaved.
    MarkConfigurationKept();
    return true;
}

void TMainForm::ShowMessage(const std::string& text, zel::MessageBoxes::Kind kind) {
    // Boxes go through the UI seams, so a replacement set there receives every message.
    UiSeams().Boxes->Show(this, zel::Q(text), kind);
}

bool TMainForm::AskYesNo(const std::string& question) {
    return UiSeams().Boxes->AskYesNo(this, zel::Q(question));
}
