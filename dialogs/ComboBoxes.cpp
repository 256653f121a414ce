/*
 * Fills combo boxes from editor choices with their signals blocked, applies enabled and shown
 * state to a control and its label, and connects handlers that run only on the user's choice.
 */
#include "dialogs/ComboBoxes.h"

#include <QSignalBlocker>
#include <utility>

#include "ui/QtText.h"

namespace zel {

void FillCombo(QComboBox& box, const ComboChoices& choices, QWidget* label) {
    {
        const QSignalBlocker blocker(&box);
        box.clear();
        for (const ComboEntry& entry : choices.Entries) box.addItem(Q(entry.Text), Q(entry.Key));
        // With no selection the index is -1, which leaves the box showing no entry.
        box.setCurrentIndex(choices.HasSelection() ? choices.Selected : -1);
    }
    // State is applied after the blocker ends; showing and enabling emit no combo change signal.
    ApplyControlState(box, choices.State, label);
}

void ApplyControlState(QWidget& control, const ControlState& state, QWidget* label) {
    control.setEnabled(state.Enabled);
    control.setHidden(!state.Shown);
    if (label != nullptr) label->setHidden(!state.Shown);
}

void OnUserChoice(QComboBox& box, QObject* context, std::function<void()> handler) {
    // The index is dropped; handlers read currentIndex themselves.
    QObject::connect(&box, &QComboBox::activated, context,
                     [handler = std::move(handler)](int) { handler(); });
}

}  // namespace zel
