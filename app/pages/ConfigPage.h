#pragma once
// configPage: the menu of one substation configuration, laid out as a wizard whose steps are
// offered in order (see app/logic/ConfigWizard.h); and modemPage, the menu of the
// communication pages. The pages only show the state the wizard computes.

#include <array>

#include "app/logic/ConfigWizard.h"
#include "app/pages/Page.h"

class QPushButton;

namespace zel {

class ConfigPage : public Page {
    Q_OBJECT
public:
    explicit ConfigPage(QWidget* parent = nullptr);

    // Every step's button enabled and marked as the wizard says.
    void ShowWizard(const WizardState& state);
    QPushButton* Step(WizardStep step) const { return steps_[static_cast<std::size_t>(step)]; }
    // A step whose button stands on another page (the modem page's dial-out button).
    void AttachStep(WizardStep step, QPushButton* button) {
        steps_[static_cast<std::size_t>(step)] = button;
    }
    void Retranslate() override;

    QPushButton* SubstationBTN;
    QPushButton* SensorsBTN;
    QPushButton* ParameterListBTN;
    QPushButton* TagListBTN;
    QPushButton* DataOutputBTN;
    QPushButton* AnalogueOutputBTN;
    QPushButton* ModemBTN;
    QPushButton* AlarmHandlingBTN;
    QPushButton* TimeSyncSettingsBTN;
    QPushButton* AutoUpgradeSettingsBTN;
    QPushButton* PlanDeploymentBTN;
    QPushButton* AdvancedConfigBTN;
    QPushButton* PrintConfigBTN;
    QPushButton* SaveConfigurationBTN;
    QPushButton* MainMenuConfigBTN;
    QPushButton* ConfigCancelBTN;

private:
    void ShowMarks();

    std::array<QPushButton*, WizardStepCount> steps_{};
    std::array<StepMark, WizardStepCount> marks_{};
};

class ModemPage : public Page {
    Q_OBJECT
public:
    explicit ModemPage(QWidget* parent = nullptr);

    QPushButton* EmailFTPBTN;
    QPushButton* DialInCommunicationBTN;
    QPushButton* DialOutCommunicationBTN;
    QPushButton* ModenOKBTN;
    QPushButton* ModemCancelBTN;
};

}  // namespace zel
