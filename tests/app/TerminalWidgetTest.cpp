// The terminal's text area on its own: what a key sends and shows, what the device's bytes
// show, and that no text ever lands anywhere but at the end.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QtTest>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/TerminalWidget.h"
#include "tests/uisupport/QtTestRegistry.h"

// Each slot runs against a fresh widget made by init, so the bytes in sent and the text shown
// never carry over from one test to the next.
class TerminalWidgetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<zel::TerminalWidget> terminal;
    // Every byte the widget hands to its sender, in order; the tests compare the whole vector, so
    // one extra or missing byte fails them.
    std::vector<std::uint8_t> sent;

    // Delivers a single key press, with no release, straight to the widget; control keys such as
    // Return or Ctrl+C carry their control character as the text.
    void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(terminal.get(), &press);
    }

    QString Shown() const { return terminal->toPlainText(); }
    // True only when the cursor sits after the last character with nothing selected, which is
    // where the tests require every piece of text to land.
    bool InsertionAtEnd() const {
        return terminal->textCursor().position() == Shown().size() &&
               !terminal->textCursor().hasSelection();
    }

private slots:
    // Showing the widget and waiting until it is exposed lets clicks and focus-dependent input
    // reach it; the sender is wired before any key is pressed.
    void init() {
        sent.clear();
        terminal = std::make_unique<zel::TerminalWidget>();
        terminal->SetSender([this](std::uint8_t byte) { sent.push_back(byte); });
        terminal->resize(400, 200);
        terminal->show();
        QVERIFY(QTest::qWaitForWindowExposed(terminal.get()));
        terminal->setFocus();
    }

    void cleanup() { terminal.reset(); }

    // é is sent as 0xE9 and € as 0x80, while ж has no Windows-1252 byte and must be neither sent
    // nor shown.
    void aKeySendsItsWindows1252ByteAndShowsIt() {
        Key(Qt::Key_A, "a");
        Key(Qt::Key_E, QString::fromUtf8("é"));
        Key(Qt::Key_unknown, QString::fromUtf8("€"));
        Key(Qt::Key_unknown, QString::fromUtf8("ж"));  // outside the set: nothing at all
        QCOMPARE(sent, (std::vector<std::uint8_t>{'a', 0xE9, 0x80}));
        QCOMPARE(Shown(), QString::fromUtf8("aé€"));
        QVERIFY(InsertionAtEnd());
    }

    // Six bytes leave, but only three characters stay visible: Backspace removes the local b,
    // Return shows as a line break, and Ctrl+C shows nothing.
    void returnBackspaceAndTabSendTheirCodes() {
        Key(Qt::Key_A, "a");
        Key(Qt::Key_B, "b");
        Key(Qt::Key_Backspace, "\b");
        Key(Qt::Key_Return, "\r");
        Key(Qt::Key_Tab, "\t");
        Key(Qt::Key_C, "\x03", Qt::ControlModifier);
        QCOMPARE(sent, (std::vector<std::uint8_t>{'a', 'b', 8, 13, 9, 3}));
        QCOMPARE(Shown(), QString("a\n\t"));
    }

    // é comes from 0xE9, the bell is dropped, each CR LF becomes one line break and 0x80 shows as
    // €; the form feed then clears everything before "new".
    void theDevicesBytesAreDecodedAndFiltered() {
        terminal->Receive("caf\xe9\x07\r\n\r\nok\x80");
        QCOMPARE(Shown(), QString::fromUtf8("café\n\nok€"));
        terminal->Receive("\x0cnew");
        QCOMPARE(Shown(), QString("new"));
        QVERIFY(InsertionAtEnd());
    }

    // The locally shown a and its echo must merge into one a, and Return followed by the echoed CR
    // LF must give one line break, not two.
    void enterAndTheDevicesEchoGiveOneLine() {
        Key(Qt::Key_A, "a");
        terminal->Receive("a");
        Key(Qt::Key_Return, "\r");
        terminal->Receive("\r\nOK\r\n");
        QCOMPARE(Shown(), QString("a\nOK\n"));
    }

    // The click lands in the first line, yet the typed x must still be appended after "second
    // line".
    void aClickNeverMovesTheInsertionPointFromTheEnd() {
        terminal->Receive("first line\r\nsecond line");
        QTest::mouseClick(terminal->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(InsertionAtEnd());
        Key(Qt::Key_X, "x");
        QCOMPARE(Shown(), QString("first line\nsecond linex"));
    }

    // The middle click, the drop and Ctrl+V must each add nothing to the text; only Ctrl+V reaches
    // the device, as its control byte 0x16.
    void pastedDroppedAndMiddleClickedTextIsRefused() {
        terminal->Receive("abc");
        QApplication::clipboard()->setText("pasted");
        if (QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->setText("selected", QClipboard::Selection);
        QTest::mouseClick(terminal->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));

        QMimeData data;
        data.setText("dropped");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(terminal->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(terminal->viewport(), &drop);

        // Ctrl+V is a key for the device like any other.
        Key(Qt::Key_V, "\x16", Qt::ControlModifier);
        QCOMPARE(sent, (std::vector<std::uint8_t>{0x16}));
        QCOMPARE(Shown(), QString("abc"));
        QVERIFY(InsertionAtEnd());
    }

    // The committed ü is sent as 0xFC, and after its echo it is shown once, just as a typed key
    // and its echo are.
    void inputMethodTextGoesTheWayOfTypedText() {
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf8("ü"));
        QApplication::sendEvent(terminal.get(), &composed);
        QCOMPARE(sent, (std::vector<std::uint8_t>{0xFC}));
        terminal->Receive("\xfc");  // the echo
        QCOMPARE(Shown(), QString::fromUtf8("ü"));
    }
};

ZEL_QTEST(TerminalWidgetTest)
#include "TerminalWidgetTest.moc"
