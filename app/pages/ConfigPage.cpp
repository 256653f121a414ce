#include "app/pages/ConfigPage.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

#include "app/StepState.h"
#include "ui/QtText.h"

namespace zel {

namespace {

constexpr int kStepHeight = 34;
constexpr int kStepWidth = 300;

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
    return {};
}

}  // namespace

ConfigPage::ConfigPage(QWidget* parent) : Page(PageId::configPage, parent) {
    const auto step = [this](WizardStep id, std::string_view key) {
        QPushButton* button = MakeButton(WizardStepName(id), key);
        button->setMinimumHeight(kStepHeight);
        button->setMinimumWidth(kStepWidth);
        steps_[static_cast<std::size_t>(id)] = button;
        return button;
    };
    SubstationBTN = step(WizardStep::SubstationBTN, "SUBSTATION_BTN");
    SensorsBTN = step(WizardStep::SensorsBTN, "SENSORS_BTN");
    ParameterListBTN = step(WizardStep::ParameterListBTN, "PARAMETER_LIST_BTN");
    TagListBTN = step(WizardStep::TagListBTN, "TAG_LIST_BTN");
    DataOutputBTN = step(WizardStep::DataOutputBTN, "DATA_OUTPUT_BTN");
    AnalogueOutputBTN = step(WizardStep::AnalogueOutputBTN, "ANALOG_OUTPUT_BTN");
    ModemBTN = step(WizardStep::ModemBTN, "MODEM_BTN");
    AlarmHandlingBTN = step(WizardStep::AlarmHandlingBTN, "ALARM_HANDLING_BTN");
    TimeSyncSettingsBTN = step(WizardStep::TimeSyncSettingsBTN, "TIME_SYNC_SETTINGS_BTN");
    AutoUpgradeSettingsBTN = step(WizardStep::AutoUpgradeSettingsBTN, "AUTO_UPGRADE_SETTINGS_BTN");
    PlanDeploymentBTN = step(WizardStep::PlanDeploymentBTN, "PLAN_DEPLOYMENT_BTN");
    AdvancedConfigBTN = step(WizardStep::AdvancedConfigBTN, "ADVANCED_CONFIG_BTN");
    PrintConfigBTN = step(WizardStep::PrintConfigBTN, "PRINT_CONFIG_BTN");
    SaveConfigurationBTN = step(WizardStep::SaveConfigurationBTN, "SAVE_CONFIGURATION_BTN");
    MainMenuConfigBTN = MakeButton("MainMenuConfigBTN", "MAIN_MENU_BTN");
    ConfigCancelBTN = MakeCancelButton();

    // Two columns: the configuration's parts, then the settings and the output of the work.
    QPushButton* const left[] = {SubstationBTN, SensorsBTN,        ParameterListBTN, TagListBTN,
                                 DataOutputBTN, AnalogueOutputBTN, AdvancedConfigBTN};
    QPushButton* const right[] = {
        ModemBTN,          AlarmHandlingBTN, TimeSyncSettingsBTN, AutoUpgradeSettingsBTN,
        PlanDeploymentBTN, PrintConfigBTN,   SaveConfigurationBTN};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    std::vector<QWidget*> order;
    for (int row = 0; row < 7; ++row) {
        grid->addWidget(left[row], row, 0);
        grid->addWidget(right[row], row, 1);
    }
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
    page->addLayout(BottomRow({MainMenuConfigBTN, ConfigCancelBTN}));
    order.push_back(MainMenuConfigBTN);
    order.push_back(ConfigCancelBTN);
    ChainTabOrder(order);
    setStyleSheet(StepStateStyle());
}

void ConfigPage::ShowWizard(const WizardState& state) {
    for (std::size_t i = 0; i < WizardStepCount; ++i) {
        if (steps_[i] != nullptr) steps_[i]->setEnabled(state.Steps[i].Enabled);
        marks_[i] = state.Steps[i].Mark;
    }
    ShowMarks();
}

void ConfigPage::ShowMarks() {
    for (std::size_t i = 0; i < WizardStepCount; ++i)
        if (steps_[i] != nullptr)
            ShowStepState(*steps_[i], StateOf(marks_[i]), MarkText(marks_[i]));
}

void ConfigPage::Retranslate() {
    Page::Retranslate();
    ShowMarks();
}

ModemPage::ModemPage(QWidget* parent) : Page(PageId::modemPage, parent) {
    EmailFTPBTN = MakeButton("EmailFTPBTN", "EMAIL_FTP_BTN");
    DialInCommunicationBTN = MakeButton("DialInCommunicationBTN", "DIAL_IN_COMM_BTN");
    DialOutCommunicationBTN = MakeButton("DialOutCommunicationBTN", "DIAL_OUT_COMM_BTN");
    ModenOKBTN = MakeAcceptButton();
    ModemCancelBTN = MakeCancelButton();
    LayOutMenu({EmailFTPBTN, DialInCommunicationBTN, DialOutCommunicationBTN},
               {ModenOKBTN, ModemCancelBTN});
}

}  // namespace zel
