#pragma once
// The terminal window's text area: every key typed in it is meant for the device, Tab,
// Return and Escape included. Only the window's own keys pass: F1 (help) and Ctrl+Q (quit),
// and Ctrl+Tab / Ctrl+Shift+Tab, which move the focus out of it.

#include <QPlainTextEdit>

namespace zel {

class TerminalWidget : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TerminalWidget(QWidget* parent = nullptr);

signals:
    // A key typed for the device.
    void keyTyped(int key, Qt::KeyboardModifiers modifiers, const QString& text);

protected:
    bool event(QEvent* event) override;
};

}  // namespace zel
