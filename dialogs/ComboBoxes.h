#pragma once
// Drop-down lists of the dialogs, filled from an editor's ComboChoices. A fill runs with the
// box's signals blocked, so no change handler sees it, and leaves exactly the editor's choice
// (a QComboBox would otherwise choose its first entry by itself). The dialogs' change handlers
// hang on `activated`, which only the user's own choice emits, and are called explicitly where
// the dialog runs them.

#include <QComboBox>
#include <functional>
#include <string>

#include "dialogs/logic/ControlState.h"

class QWidget;

namespace zel {

// Entries (text, key as item data), choice, enabled and shown; `label` shares the shown flag.
void FillCombo(QComboBox& box, const ComboChoices& choices, QWidget* label = nullptr);

// Shows and enables a control (and its label) as the editor says.
void ApplyControlState(QWidget& control, const ControlState& state, QWidget* label = nullptr);

// Runs `handler` when the user chooses an entry (not when a fill or the program chooses one).
void OnUserChoice(QComboBox& box, QObject* context, std::function<void()> handler);

}  // namespace zel
