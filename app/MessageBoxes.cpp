/*
 * Shows Qt message boxes owned by the caller's widget and titled with its window's caption, with
 * the arrow cursor while each box is open. Kinds map to Qt icons, and each question starts on its
 * refusing button.
 */
#include "app/MessageBoxes.h"

#include <QMessageBox>
#include <QWidget>

#include "app/BusyCursor.h"

namespace zel {

namespace {

QMessageBox::Icon IconOf(MessageBoxes::Kind kind) {
    switch (kind) {
        case MessageBoxes::Kind::Warning:
            return QMessageBox::Warning;
        case MessageBoxes::Kind::Error:
            return QMessageBox::Critical;
        case MessageBoxes::Kind::Information:
            break;
    }
    // Information, and any value the switch does not name, gets the Information icon.
    return QMessageBox::Information;
}

}  // namespace

QString BoxTitle(const QWidget* owner) {
    // A null owner gives an empty title; otherwise the top-level window's caption, so a box over a
    // child widget still carries the window's name.
    return owner ? owner->window()->windowTitle() : QString();
}

void QtMessageBoxes::Show(QWidget* owner, const QString& text, Kind kind) {
    ArrowCursor arrow;
    QMessageBox box(IconOf(kind), BoxTitle(owner), text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtMessageBoxes::AskYesNo(QWidget* owner, const QString& question) {
    ArrowCursor arrow;
    QMessageBox box(QMessageBox::Question, BoxTitle(owner), question,
                    QMessageBox::Yes | QMessageBox::No, owner);
    // No is the default button, so Enter alone answers No.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtMessageBoxes::AskOkCancel(QWidget* owner, const QString& question) {
    ArrowCursor arrow;
    QMessageBox box(QMessageBox::Question, BoxTitle(owner), question,
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace zel
