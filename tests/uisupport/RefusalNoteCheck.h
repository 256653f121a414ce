#pragma once
// Where a device text edit shows why it refused a keystroke: the note must be shown, say the
// whole reason, leave every other control free to click, move nothing when it appears or goes,
// and go at the edit's next accepted edit.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstddef>
#include <utility>
#include <vector>

#include "dialogs/DeviceTextEdit.h"

namespace zel::test {

// Where `widget` stands in `window`.
inline QRect PlacedIn(const QWidget& window, const QWidget& widget) {
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// Where every shown widget of `window` but `note` stands, and the window's own size.
inline std::vector<std::pair<const QWidget*, QRect>> Places(const QWidget& window,
                                                            const QWidget* note) {
    std::vector<std::pair<const QWidget*, QRect>> places{{&window, window.rect()}};
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (widget != note && widget->isVisible())
            places.emplace_back(widget, PlacedIn(window, *widget));
    return places;
}

// What moved between two lists of Places; empty when nothing did.
inline QString Moved(const std::vector<std::pair<const QWidget*, QRect>>& before,
                     const std::vector<std::pair<const QWidget*, QRect>>& after) {
    if (before == after) return {};
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i])
            return before[i].first->objectName() + " (" +
                   before[i].first->metaObject()->className() + ")";
    return QStringLiteral("the shown widgets");
}

// Whether `edit`'s note shows `reason` under the edit, whole, over none of the other controls
// of `window`, and whether nothing else moves when it goes and comes back; then whether it goes
// at the edit's next accepted edit (a Backspace at the end, or a letter typed into an empty
// edit), again with nothing moving. The edit's text is put back after (an undo, which the
// edit's text-edited listeners see); the note stays cleared. `why` says what is wrong when not.
inline bool ShowsRefusalClearOfFields(QWidget& window, QLineEdit& edit, const QString& reason,
                                      QString* why) {
    // The note's row is laid out once the event loop has run.
    QApplication::processEvents();
    QLabel* note = RefusalNote(edit);
    if (note == nullptr || !note->isVisible()) {
        *why = edit.objectName() + " shows no refusal note";
        return false;
    }
    if (note->text() != reason) {
        *why = "the note says \"" + note->text() + "\"";
        return false;
    }
    const QRect area = PlacedIn(window, *note);
    if (area.top() < PlacedIn(window, edit).bottom()) {
        *why = QStringLiteral("the note stands above the edit's bottom");
        return false;
    }
    // Whole: as high as the label's own measure of its text at its width, within the window.
    const int needed = note->QLabel::heightForWidth(note->width());
    if (note->height() < needed) {
        *why = QStringLiteral("the note is %1 px high, its text needs %2")
                   .arg(note->height())
                   .arg(needed);
        return false;
    }
    if (!window.rect().contains(area)) {
        *why = QStringLiteral("the note runs out of the window");
        return false;
    }
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(control) != nullptr ||
                           qobject_cast<QComboBox*>(control) != nullptr ||
                           qobject_cast<QAbstractButton*>(control) != nullptr;
        if (input && control->isVisible() && PlacedIn(window, *control).intersects(area)) {
            *why = "the note covers " + control->objectName();
            return false;
        }
    }
    // Nothing moves when the note goes or comes back.
    const auto shown = Places(window, note);
    note->hide();
    QApplication::processEvents();
    QString moved = Moved(shown, Places(window, note));
    note->show();
    QApplication::processEvents();
    if (moved.isEmpty()) moved = Moved(shown, Places(window, note));
    if (!moved.isEmpty()) {
        *why = moved + " moves when the note goes or comes";
        return false;
    }
    // The next accepted edit takes the reason away, and nothing moves then either.
    const QString text = edit.text();
    edit.end(false);
    if (text.isEmpty())
        QTest::keyClicks(&edit, QStringLiteral("x"));
    else
        QTest::keyClick(&edit, Qt::Key_Backspace);
    QApplication::processEvents();
    const bool edited = edit.text() != text;
    const bool gone = !note->isVisible();
    moved = Moved(shown, Places(window, note));
    edit.undo();
    QApplication::processEvents();
    if (!edited) {
        *why = edit.objectName() + " took no edit after the refusal";
        return false;
    }
    if (!gone) {
        *why = QStringLiteral("the note stays after an accepted edit");
        return false;
    }
    if (!moved.isEmpty()) {
        *why = moved + " moves when an accepted edit takes the note away";
        return false;
    }
    if (edit.text() != text) {
        *why = QStringLiteral("the undo does not give back \"%1\"").arg(text);
        return false;
    }
    return true;
}

}  // namespace zel::test
