/*
 * Shows Qt message boxes titled with the caption of the owner's window, with the arrow cursor held
 * while each box runs. Show and the two-button questions build a box on the stack and run it at
 * once. The two-button questions share Ask, which makes the refusing button the default.
 * AskYesNoCancel takes its box from YesNoCancelBox, so that box's setup can also be had without
 * showing it.
 */
#include "ui/MessageBoxes.h"

#include <QMessageBox>
#include <QWidget>

#include "ui/BusyCursor.h"

namespace zel {

namespace {

// Information leaves the switch and gets the icon returned after it.
QMessageBox::Icon IconOf(MessageBoxes::Kind kind) {
    switch (kind) {
        case MessageBoxes::Kind::Warning:
            return QMessageBox::Warning;
        case MessageBoxes::Kind::Error:
            return QMessageBox::Critical;
        case MessageBoxes::Kind::Information:
            break;
    }
    return QMessageBox::Information;
}

// A question whose safe answer is the default.
bool Ask(QWidget* owner, const QString& question, QMessageBox::StandardButton agree,
         QMessageBox::StandardButton refuse) {
    ArrowCursor arrow;
    QMessageBox box(QMessageBox::Question, BoxTitle(owner), question, agree | refuse, owner);
    box.setDefaultButton(refuse);
    return box.exec() == agree;
}

}  // namespace

QString BoxTitle(const QWidget* owner) {
    // A null owner gives an empty title; otherwise it is the top-level window's caption, not the
    // widget's own.
    return owner ? owner->window()->windowTitle() : QString();
}

void QtMessageBoxes::Show(QWidget* owner, const QString& text, Kind kind) {
    ArrowCursor arrow;
    QMessageBox box(IconOf(kind), BoxTitle(owner), text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtMessageBoxes::AskYesNo(QWidget* owner, const QString& question) {
    return Ask(owner, question, QMessageBox::Yes, QMessageBox::No);
}

bool QtMessageBoxes::AskOkCancel(QWidget* owner, const QString& question) {
    return Ask(owner, question, QMessageBox::Ok, QMessageBox::Cancel);
}

std::unique_ptr<QMessageBox> YesNoCancelBox(QWidget* owner, const QString& question) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Question, BoxTitle(owner), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

MessageBoxes::Answer QtMessageBoxes::AskYesNoCancel(QWidget* owner, const QString& question) {
    ArrowCursor arrow;
    const std::unique_ptr<QMessageBox> box = YesNoCancelBox(owner, question);
    // Escape presses Cancel, as set in YesNoCancelBox; any result other than Yes or No is taken as
    // Cancel too.
    switch (box->exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

}  // namespace zel
