#pragma once
// Combo boxes filled from a list of choices, with their signals blocked: a fill is never a
// choice of the user.

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include "ui/QtText.h"

namespace zel {

// Replaces the entries with `choices`; `data` gives an entry's item data. No entry is selected
// afterwards.
template <class Range, class Data>
void FillCombo(QComboBox& combo, const Range& choices, Data data) {
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const auto& choice : choices) combo.addItem(Q(choice.Text), data(choice));
    combo.setCurrentIndex(-1);
}

// Selects the entry shown as `text`; none when there is no such entry.
inline void SelectComboText(QComboBox& combo, const QString& text) {
    const QSignalBlocker quiet(combo);
    combo.setCurrentIndex(combo.findText(text, Qt::MatchExactly));
}

}  // namespace zel
