#pragma once
// Where a device text edit shows why it refused a keystroke: the note must be shown, say the
// reason, and leave every other control free to click.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QWidget>

#include "dialogs/DeviceTextEdit.h"

namespace zel::test {

// Whether `edit`'s note shows `reason` under the edit, over none of the other controls of
// `window`; `why` says what is wrong when not.
inline bool ShowsRefusalClearOfFields(QWidget& window, QLineEdit& edit, const QString& reason,
                                      QString* why) {
    // The note's row is laid out once the event loop has run.
    QApplication::processEvents();
    const QLabel* note = RefusalNote(edit);
    if (note == nullptr || !note->isVisible()) {
        *why = edit.objectName() + " shows no refusal note";
        return false;
    }
    if (note->text() != reason) {
        *why = "the note says \"" + note->text() + "\"";
        return false;
    }
    const auto placed = [&window](const QWidget& widget) {
        return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    };
    const QRect area = placed(*note);
    if (area.top() < placed(edit).bottom()) {
        *why = QStringLiteral("the note stands above the edit's bottom");
        return false;
    }
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(control) != nullptr ||
                           qobject_cast<QComboBox*>(control) != nullptr ||
                           qobject_cast<QAbstractButton*>(control) != nullptr;
        if (input && control->isVisible() && placed(*control).intersects(area)) {
            *why = "the note covers " + control->objectName();
            return false;
        }
    }
    return true;
}

}  // namespace zel::test
