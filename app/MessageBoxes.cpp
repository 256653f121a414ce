#include "app/MessageBoxes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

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
    return QMessageBox::Information;
}

// Shows the arrow cursor for the life of a box.
class ArrowCursor {
public:
    ArrowCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursor() { QGuiApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

}  // namespace

QString BoxTitle(const QWidget* owner) {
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
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace zel
