/*
 * Shows a byte terminal in a read-only plain text edit. Bytes from the device pass through the
 * filter and are drawn at the end. Typed keys become Windows-1252 bytes that are handed to the
 * sender, reported to the filter and drawn locally. F1, Ctrl+Q and Ctrl+Tab or Ctrl+Shift+Tab stay
 * with the window, while every other key, composed input included, is typed. Pasting, dropping and
 * middle-click paste are refused, and the insertion point returns to the end unless the user is
 * selecting.
 */
#include "app/TerminalWidget.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <string>

#include "platform/CodePages.h"

namespace zel {

namespace {

// Bytes given their own handling both when typed and when shown.
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCr = 13;

// Long sessions keep this many lines; older ones scroll away.
constexpr int kKeptLines = 5000;

// Keypad keys carry an extra modifier. Removing it makes keypad keys compare like their
// main-keyboard twins, e.g. keypad Enter with no other modifier.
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
    // Ctrl+Shift+Tab may come as Backtab or as Tab, so both are accepted.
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

// The Windows-1252 bytes of `text`; a character outside that set gives nothing.
std::string Cp1252Of(const QString& text) {
    std::string bytes;
    // Each character is converted on its own, so an unmappable one drops only itself. For example,
    // "a", an unmappable character, "b" gives the two bytes "ab".
    for (const char32_t code : text.toUcs4()) {
        const std::string one = Utf8ToCp1252(QString::fromUcs4(&code, 1).toStdString());
        // A result of "?" counts as a failed mapping unless the character was "?" itself.
        if (one.size() != 1 || (one == "?" && code != U'?')) continue;
        bytes += one;
    }
    return bytes;
}

// What a key sends to the device.
std::string BytesOfKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter both send CR alone, never CR LF.
            return std::string(1, static_cast<char>(kCr));
        case Qt::Key_Backspace:
            return std::string(1, static_cast<char>(kBackspace));
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab and Shift+Tab send a tab byte; with Ctrl they never get here, as event() moves
            // the focus instead.
            return std::string(1, static_cast<char>(kTab));
        default:
            // A key with empty text sends nothing.
            return Cp1252Of(key.text());
    }
}

}  // namespace

TerminalWidget::TerminalWidget(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("TerminalWND");
    // Text comes from the device and typed keys go to it; the read-only edit refuses every
    // other way of putting text in, and the keyboard flag keeps its insertion point visible.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptDrops(false);
    setFocusPolicy(Qt::StrongFocus);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMaximumBlockCount(kKeptLines);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    setFont(font);
    // Tab stops every eight space widths of the monospace font.
    setTabStopDistance(8 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    QPalette colours = palette();
    // Only the Active and Inactive groups are set, so a disabled terminal keeps the style's
    // disabled colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, QColor(0, 0, 160));
        colours.setColor(group, QPalette::Text, Qt::white);
        colours.setColor(group, QPalette::Highlight, QColor(192, 192, 192));
        colours.setColor(group, QPalette::HighlightedText, QColor(0, 0, 160));
    }
    setPalette(colours);
}

void TerminalWidget::Receive(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The filter decides each received byte: drop it, clear the whole text, or show it. Type
        // below reports every sent byte to the same filter.
        switch (filter_.Received(byte)) {
            case TerminalEchoFilter::Action::Drop:
                break;
            case TerminalEchoFilter::Action::Clear:
                clear();
                break;
            case TerminalEchoFilter::Action::Show:
                ShowAtEnd(byte);
                break;
        }
    }
    // The view moves to the end once per batch, not per byte.
    KeepInsertionAtEnd();
}

void TerminalWidget::Type(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The byte is sent before it is shown; with no sender set it is only shown, but the filter
        // still hears of it.
        if (sender_) sender_(byte);
        filter_.Typed(byte);
        ShowAtEnd(byte);
    }
    KeepInsertionAtEnd();
}

void TerminalWidget::ShowAtEnd(std::uint8_t byte) {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // CR and LF each start a new line, so a CR LF pair the filter lets through leaves an empty
    // line.
    if (byte == kCr || byte == kLf) {
        end.insertBlock();
    } else if (byte == kBackspace) {
        // Backspace removes the last thing shown, even text from the device, and joins lines when
        // it follows a line break; at the start of the text it removes nothing.
        end.deletePreviousChar();
    } else if (byte == kTab || byte >= 32) {
        const char c = static_cast<char>(byte);
        end.insertText(QString::fromStdString(Cp1252ToUtf8(std::string_view(&c, 1))));
    }
}

void TerminalWidget::KeepInsertionAtEnd() {
    if (textCursor().hasSelection()) return;  // the user is selecting text to copy
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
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
            // Ctrl+Tab and Ctrl+Shift+Tab move the focus out of the terminal, as Tab does in an
            // ordinary widget, since plain Tab is typed.
            QWidget::focusNextPrevChild(step > 0);
            return true;
        }
        if (IsWindowKey(*key)) {
            // Ignored and not handled here, the key goes on to the parent widgets, where the
            // window's F1 and Ctrl+Q act.
            key->ignore();
            return false;
        }
        if (!IsModifierKey(key->key())) {
            // The signal carries the key as pressed, before it becomes bytes.
            emit keyTyped(key->key(), Modifiers(*key), key->text());
            Type(BytesOfKey(*key));
        }
        // Lone modifier keys are accepted too, so no key press reaches the edit's own handling.
        key->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TerminalWidget::mousePressEvent(QMouseEvent* event) {
    // The middle button would paste the selection somewhere in the text.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TerminalWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
    // Once a click or a selection ends, the insertion point goes back to the end unless text is
    // still selected.
    KeepInsertionAtEnd();
}

void TerminalWidget::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text is typed text: it goes to the device like a key.
    Type(Cp1252Of(event->commitString()));
    event->accept();
}

// Pasting is refused at both ends: no mime data is accepted, and inserting it does nothing.
bool TerminalWidget::canInsertFromMimeData(const QMimeData*) const { return false; }

void TerminalWidget::insertFromMimeData(const QMimeData*) {}

// Drags and drops are ignored at every stage, beyond setAcceptDrops(false).
void TerminalWidget::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void TerminalWidget::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }

void TerminalWidget::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace zel
