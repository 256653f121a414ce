/*
 * Keeps widget and message-key pairs in the order they were added. Apply writes each key's current
 * text into its widget, choosing the setter by the widget's class.
 */
#include "app/CaptionTable.h"

#include <QAbstractButton>
#include <QLabel>

#include "app/QtText.h"

namespace zel {

void CaptionTable::Add(QWidget* widget, std::string_view key) {
    // Duplicates are not merged; Apply handles every entry in order, so a later entry for the same
    // widget wins.
    entries_.push_back({widget, std::string(key)});
}

void CaptionTable::Apply() const {
    for (const Entry& entry : entries_) {
        // QPointer turns null once its widget is destroyed, so entries for deleted widgets are
        // skipped rather than removed.
        if (!entry.Widget) continue;
        const QString text = KeyText(entry.Key);
        if (auto* button = qobject_cast<QAbstractButton*>(entry.Widget)) {
            button->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(entry.Widget)) {
            label->setText(text);
        } else {
            entry.Widget->setWindowTitle(text);
        }
    }
}

}  // namespace zel
