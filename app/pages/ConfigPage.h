#pragma once
// configPage: the menu of one substation configuration, laid out as a wizard whose steps are
// offered in order (see app/logic/rules/ConfigWizard.h); and modemPage, the menu of the
// communication pages. The pages only show the state the wizard computes, and say through
// their signals what the user asked for: a sub-page (app/logic/rules/SubPages.h), the preview, the
// save page, the main menu.

#include <array>
#include <string_view>

#include "app/logic/rules/ConfigWizard.h"
#include "app/pages/Page.h"

namespace zel {

// The wizard's steps whose buttons stand on one page: their state and its words.
class WizardButtons {
public:
    void Keep(WizardStep step, QPushButton* button);
    // Every button's step enabled and marked as the wizard says.
    void Show(const WizardState& state);
    // The words of the marks again, in the current language.
    void ShowMarks();
    bool Enabled(WizardStep step) const;

private:
    std::array<QPushButton*, WizardStepCount> buttons_{};
    std::array<StepMark, WizardStepCount> marks_{};
};

class ConfigPage : public Page {
    Q_OBJECT
public:
    explicit ConfigPage(QWidget* parent = nullptr);

    // Every step's button of this page enabled and marked as the wizard says.
    void ShowWizard(const WizardState& state);
    // Whether the step's button is offered (as the last wizard run left it).
    bool StepOffered(WizardStep step) const { return steps_.Enabled(step); }
    void Retranslate() override;

signals:
    // A step that enters one of the sub-pages.
    void SubPageRequested(zel::PageId page);
    void PrintRequested();
    void SaveRequested();
    void MainMenuRequested();

private:
    QPushButton* MakeStep(WizardStep step, std::string_view key);

    WizardButtons steps_;
};

class ModemPage : public Page {
    Q_OBJECT
public:
    explicit ModemPage(QWidget* parent = nullptr);

    // The dial-out button is a step of the wizard.
    void ShowWizard(const WizardState& state);
    void Retranslate() override;

signals:
    void SubPageRequested(zel::PageId page);

private:
    QPushButton* MakeSubPageButton(std::string_view name, std::string_view key);

    WizardButtons steps_;
};

}  // namespace zel
