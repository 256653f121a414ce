#include "app/TerminalWidget.h"

#include <QKeyEvent>

namespace zel {

namespace {

Qt::KeyboardModifiers Modifiers(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

// F1 and Ctrl+Q belong to the window everywhere.
bool IsWindowKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F1 && Modifiers(key) == Qt::NoModifier) return true;
    return key.key() == Qt::Key_Q && Modifiers(key) == Qt::ControlModifier;
}

// +1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab, else 0.
int FocusStep(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = Modifiers(key);
    if (key.key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) return 1;
    const bool tab = key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab;
    if (tab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return -1;
    return 0;
}

// A modifier pressed on its own types nothing.
bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

TerminalWidget::TerminalWidget(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("TerminalWND");
    setReadOnly(true);  // text comes from the device; typed keys go to it
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::StrongFocus);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
}

bool TerminalWidget::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override keeps every shortcut away from the device's keys.
        key->setAccepted(!IsWindowKey(*key) && FocusStep(*key) == 0);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int step = FocusStep(*key)) {
            QWidget::focusNextPrevChild(step > 0);
            return true;
        }
        if (IsWindowKey(*key)) {
            key->ignore();
            return false;
        }
        if (!IsModifierKey(key->key())) emit keyTyped(key->key(), Modifiers(*key), key->text());
        key->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

}  // namespace zel
