#pragma once
// The terminal window's text area: every key typed in it is meant for the device, Tab,
// Return and Escape included. Only the window's own keys pass: F1 (help) and Ctrl+Q (quit),
// and Ctrl+Tab / Ctrl+Shift+Tab, which move the focus out of it.
//
// A typed character goes to the device in Windows-1252 (one outside that set sends nothing),
// Return as CR and Backspace as 8, and is then shown at the end of the text. Bytes from the
// device are decoded from Windows-1252 and pass the echo filter before they are appended.
// Nothing is ever inserted at another place: pasted, dropped and middle-clicked text is
// refused, input-method text goes the way of typed text, and a click that selects nothing
// leaves the insertion point at the end. White fixed-pitch text on blue.

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/logic/rules/TerminalFilter.h"

namespace zel {

class TerminalWidget : public QPlainTextEdit {
    Q_OBJECT
public:
    // Sends one byte to the device.
    using Sender = std::function<void(std::uint8_t)>;

    explicit TerminalWidget(QWidget* parent = nullptr);

    // Where typed bytes go; without a sender they are only shown.
    void SetSender(Sender sender) { sender_ = std::move(sender); }
    // Bytes from the device.
    void Receive(std::string_view bytes);
    const TerminalEchoFilter& Filter() const { return filter_; }

signals:
    // A key typed for the device.
    void keyTyped(int key, Qt::KeyboardModifiers modifiers, const QString& text);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Sends the bytes of typed text and shows them.
    void Type(std::string_view bytes);
    // Shows one byte at the end: CR and LF as a new line, Backspace removes the character
    // before the end, other control characters show nothing.
    void ShowAtEnd(std::uint8_t byte);
    void KeepInsertionAtEnd();

    Sender sender_;
    TerminalEchoFilter filter_;
};

}  // namespace zel
