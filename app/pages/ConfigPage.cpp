/*
 * Builds the configuration menu and the modem menu, whose buttons are wizard steps, each marked as
 * done, open or to be corrected. WizardButtons keeps one button pointer per WizardStep, indexed by
 * the step's enum value, together with the last mark given to each step. Show applies a
 * WizardState's enabled flags and marks. ShowMarks repaints from the stored marks, and Retranslate
 * calls it after the page's own retranslation so the mark words come out in the new language.
 * Buttons whose object name matches a SubPages row emit SubPageRequested with that row's page;
 * print, save and main menu emit signals of their own.
 */
#include "app/pages/ConfigPage.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

#include "app/StepState.h"
#include "app/logic/rules/SubPages.h"
#include "ui/QtText.h"

namespace zel {

namespace {

// Minimum size of each step button, so both columns line up whatever the text length.
constexpr int kStepHeight = 34;
constexpr int kStepWidth = 300;

// Navy means done and red means missing; plain, or any value the switch does not list, falls
// through to open.
StepState StateOf(StepMark mark) {
    switch (mark) {
        case StepMark::Navy:
            return StepState::Done;
        case StepMark::Red:
            return StepState::Missing;
        case StepMark::Plain:
            break;
    }
    return StepState::Open;
}

// The words that say what the colour says.
QString MarkText(StepMark mark) {
    switch (mark) {
        case StepMark::Navy:
            return KeyText("STEP_COMPLETE");
        case StepMark::Red:
            return KeyText("STEP_TO_CORRECT");
        case StepMark::Plain:
            break;
    }
    // A plain mark gets no words, just as it gets the open state.
    return {};
}

// The sub-page that the button named `name` enters; none for a button that enters none.
const SubPage* SubPageEnteredBy(std::string_view name) {
    // Linear search of the SubPages table by the button's object name; the first match wins.
    for (const SubPage& row : SubPages())
        if (row.EnterButton == name) return &row;
    return nullptr;
}

}  // namespace

// The step's enum value is the index, the same one Show uses into state.Steps.
void WizardButtons::Keep(WizardStep step, QPushButton* button) {
    buttons_[static_cast<std::size_t>(step)] = button;
}

// Steps without a kept button still store their mark; the modem page keeps only its dial-out
// button and ignores the rest.
void WizardButtons::Show(const WizardState& state) {
    for (std::size_t i = 0; i < WizardStepCount; ++i) {
        if (buttons_[i] != nullptr) buttons_[i]->setEnabled(state.Steps[i].Enabled);
        marks_[i] = state.Steps[i].Mark;
    }
    ShowMarks();
}

void WizardButtons::ShowMarks() {
    for (std::size_t i = 0; i < WizardStepCount; ++i)
        if (buttons_[i] != nullptr)
            ShowStepState(*buttons_[i], StateOf(marks_[i]), MarkText(marks_[i]));
}

// A step whose button was never kept counts as disabled.
bool WizardButtons::Enabled(WizardStep step) const {
    const QPushButton* button = buttons_[static_cast<std::size_t>(step)];
    return button != nullptr && button->isEnabled();
}

// The object name is the step's name, so that one name both finds the step's SubPages row and
// identifies the widget.
QPushButton* ConfigPage::MakeStep(WizardStep step, std::string_view key) {
    QPushButton* button = MakeButton(WizardStepName(step), key);
    button->setMinimumHeight(kStepHeight);
    button->setMinimumWidth(kStepWidth);
    steps_.Keep(step, button);
    // Only buttons listed in SubPages open a sub-page; the others, such as print and save below,
    // are connected by the caller.
    if (const SubPage* row = SubPageEnteredBy(WizardStepName(step))) {
        // The page is captured by value, so a click does not read the table again.
        connect(button, &QPushButton::clicked, this,
                [this, page = row->Page] { emit SubPageRequested(page); });
    }
    return button;
}

ConfigPage::ConfigPage(QWidget* parent) : Page(PageId::configPage, parent) {
    using enum WizardStep;
    QPushButton* const substation = MakeStep(SubstationBTN, "SUBSTATION_BTN");
    QPushButton* const sensors = MakeStep(SensorsBTN, "SENSORS_BTN");
    QPushButton* const parameters = MakeStep(ParameterListBTN, "PARAMETER_LIST_BTN");
    QPushButton* const tags = MakeStep(TagListBTN, "TAG_LIST_BTN");
    QPushButton* const dataOutputs = MakeStep(DataOutputBTN, "DATA_OUTPUT_BTN");
    QPushButton* const analogOutputs = MakeStep(AnalogueOutputBTN, "ANALOG_OUTPUT_BTN");
    QPushButton* const modem = MakeStep(ModemBTN, "MODEM_BTN");
    QPushButton* const alarms = MakeStep(AlarmHandlingBTN, "ALARM_HANDLING_BTN");
    QPushButton* const timeSync = MakeStep(TimeSyncSettingsBTN, "TIME_SYNC_SETTINGS_BTN");
    QPushButton* const autoUpgrade = MakeStep(AutoUpgradeSettingsBTN, "AUTO_UPGRADE_SETTINGS_BTN");
    QPushButton* const deployment = MakeStep(PlanDeploymentBTN, "PLAN_DEPLOYMENT_BTN");
    QPushButton* const advanced = MakeStep(AdvancedConfigBTN, "ADVANCED_CONFIG_BTN");
    QPushButton* const print = MakeStep(PrintConfigBTN, "PRINT_CONFIG_BTN");
    QPushButton* const save = MakeStep(SaveConfigurationBTN, "SAVE_CONFIGURATION_BTN");
    connect(print, &QPushButton::clicked, this, &ConfigPage::PrintRequested);
    connect(save, &QPushButton::clicked, this, &ConfigPage::SaveRequested);
    QPushButton* const mainMenu =
        MakeButton("MainMenuConfigBTN", "MAIN_MENU_BTN", &ConfigPage::MainMenuRequested);
    QPushButton* const cancel = MakeCancelButton();

    // Two columns: the configuration's parts, then the settings and the output of the work.
    QPushButton* const left[] = {substation,  sensors,       parameters, tags,
                                 dataOutputs, analogOutputs, advanced};
    QPushButton* const right[] = {modem, alarms, timeSync, autoUpgrade, deployment, print, save};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    std::vector<QWidget*> order;
    // Both arrays hold seven buttons, so one loop fills every row; adding a step to either column
    // means changing this count.
    for (int row = 0; row < 7; ++row) {
        grid->addWidget(left[row], row, 0);
        grid->addWidget(right[row], row, 1);
    }
    // Tab runs down the whole left column and then the right one, not row by row as the grid
    // reads.
    order.insert(order.end(), std::begin(left), std::end(left));
    order.insert(order.end(), std::begin(right), std::end(right));
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(grid);
    centre->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 20, 16, 16);
    page->addLayout(centre);
    page->addStretch(1);
    page->addLayout(BottomRow({mainMenu, cancel}));
    order.push_back(mainMenu);
    order.push_back(cancel);
    ChainTabOrder(order);
    // The rules from StepStateStyle cover all the step buttons on this page.
    setStyleSheet(StepStateStyle());
}

void ConfigPage::ShowWizard(const WizardState& state) { steps_.Show(state); }

void ConfigPage::Retranslate() {
    Page::Retranslate();
    steps_.ShowMarks();
}

// Like MakeStep, but without the minimum size and without keeping the button as a wizard step.
QPushButton* ModemPage::MakeSubPageButton(std::string_view name, std::string_view key) {
    QPushButton* button = MakeButton(name, key);
    if (const SubPage* row = SubPageEnteredBy(name)) {
        connect(button, &QPushButton::clicked, this,
                [this, page = row->Page] { emit SubPageRequested(page); });
    }
    return button;
}

ModemPage::ModemPage(QWidget* parent) : Page(PageId::modemPage, parent) {
    QPushButton* const email = MakeSubPageButton("EmailFTPBTN", "EMAIL_FTP_BTN");
    QPushButton* const dialIn = MakeSubPageButton("DialInCommunicationBTN", "DIAL_IN_COMM_BTN");
    // Only dial-out is a wizard step, named by WizardStepName so that it matches both its SubPages
    // row and its state; the e-mail and dial-in buttons carry no mark.
    QPushButton* const dialOut =
        MakeSubPageButton(WizardStepName(WizardStep::DialOutCommunicationBTN), "DIAL_OUT_COMM_BTN");
    steps_.Keep(WizardStep::DialOutCommunicationBTN, dialOut);
    QPushButton* const ok = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();
    LayOutMenu({email, dialIn, dialOut}, {ok, cancel});
}

void ModemPage::ShowWizard(const WizardState& state) { steps_.Show(state); }

// Page::Retranslate replaces the texts first, then the dial-out mark words are set again.
void ModemPage::Retranslate() {
    Page::Retranslate();
    steps_.ShowMarks();
}

}  // namespace zel
