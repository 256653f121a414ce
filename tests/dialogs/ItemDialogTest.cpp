// What every item dialog shares: its caption, Cancel or not, a check's three outcomes, help,
// the drop-down fill and the two-column list.

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include "dialogs/ComboBoxes.h"
#include "dialogs/DeviceTextEdit.h"
#include "dialogs/ItemDialog.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/logic/TextLimits.h"
#include "platform/MessageText.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uisupport/QtTestRegistry.h"

namespace {

// A dialog whose OK answers what the test says, over a list.
class ProbeDialog final : public zel::ItemDialog {
    Q_OBJECT
public:
    // The constructor sets the list's header keys, its two rows, its place in Body() and its
    // registration with AddList before SetTabChain and Retranslate run. This is why the first
    // caption already reads "SENSOR_LBL: Tank" and the headers already carry their keys.
    ProbeDialog(const zel::Seams& seams, Buttons buttons)
        : ItemDialog(nullptr, seams, "SENSOR_LBL", "PROBE_SCR", buttons),
          List(Make<zel::KeyValueList>("List")) {
        List->SetColumnKeys("ATTRIBUTES", "VALUE");
        List->SetRows({{"Interval", "60"}, {"Mode", "Manual"}});
        Body()->addWidget(List);
        AddList(List);
        SetTitleSuffix("Tank");
        SetTabChain();
        Retranslate();
    }

    // Public, so tests can select rows, spy on RowActivated and read the header data directly.
    zel::KeyValueList* List;
    // The next TryAccept returns this value, so each test sets it before clicking OK.
    zel::AcceptResult Answer;
    // Counts the TryAccept calls, so a test can tell whether a key press reached the OK check.
    int Checks = 0;

protected:
    // Replaces the real check with a counter and the canned Answer, so the three outcomes of OK
    // can be driven without any validation.
    zel::AcceptResult TryAccept() override {
        ++Checks;
        return Answer;
    }
};

// Types each character as a key press with that text (QTest types Latin-1 only).
void TypeText(QWidget& widget, const QString& text) {
    // Sends one KeyPress per character, with its text set and key code 0, straight to the widget.
    // Characters outside Latin-1, such as the euro sign, still reach the edit's input handling. No
    // KeyRelease is sent.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

}  // namespace

class ItemDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Without a lookup each key shows as itself. With the ScopedTextLookup in scope, every key is
    // wrapped in brackets, and one Retranslate call must renew the title, both buttons and both
    // list headers. The title keeps its untranslated suffix "Tank".
    void captionsFollowTheLanguage() {
        zel::test::DialogSeams seams;
        ProbeDialog dialog(seams.Get(), ProbeDialog::Buttons::OkCancel);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SENSOR_LBL: Tank"));
        QCOMPARE(dialog.HelpBTN()->text(), QStringLiteral("HELP_BTN"));
        const zel::ScopedTextLookup texts(
            [](std::string_view key) { return "[" + std::string(key) + "]"; });
        dialog.Retranslate();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("[SENSOR_LBL]: Tank"));
        QCOMPARE(dialog.OKBTN()->text(), QStringLiteral("[OK_BTN]"));
        QCOMPARE(dialog.CancelBTN()->text(), QStringLiteral("[CANCEL_BTN]"));
        QCOMPARE(dialog.List->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("[ATTRIBUTES]"));
        QCOMPARE(dialog.List->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("[VALUE]"));
    }

    // Refused keeps the dialog open with no message expected. Failed("", "X9") keeps it open and
    // must show exactly the expected message box. Accepted closes it with QDialog::Accepted.
    // Checks reaching 3 shows that each click ran the check once, and seams.Done() confirms that
    // the expected message was used.
    void okAcceptsRefusesOrShowsTheFailure() {
        zel::test::DialogSeams seams;
        ProbeDialog dialog(seams.Get(), ProbeDialog::Buttons::OkCancel);
        QVERIFY(zel::test::ShowActive(dialog));
        dialog.Answer = zel::AcceptResult::Refused();
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        dialog.Answer = zel::AcceptResult::Failed("", "X9");
        seams.Boxes.ExpectMessage("X9=<DOESNT_EXIST>");
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        dialog.Answer = zel::AcceptResult::Accepted();
        dialog.OKBTN()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Checks, 3);
        QVERIFY(seams.Done());
    }

    // With OkOnly there is no Cancel button. Escape and close() both end the dialog with
    // QDialog::Accepted, not Rejected. The dialog is shown a second time so that close() is tested
    // on its own.
    void withoutCancelEscapeAndCloseKeepTheEdits() {
        zel::test::DialogSeams seams;
        ProbeDialog dialog(seams.Get(), ProbeDialog::Buttons::OkOnly);
        QVERIFY(dialog.CancelBTN() == nullptr);
        QVERIFY(zel::test::ShowActive(dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(zel::test::ShowActive(dialog));
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Return on the selected row must emit RowActivated once, with the row number 1 as its first
    // argument. The dialog must stay open and TryAccept must never run, so Checks stays 0 and
    // Enter in the list is not taken as OK.
    void enterOnAListRowActivatesItWithoutClosing() {
        zel::test::DialogSeams seams;
        ProbeDialog dialog(seams.Get(), ProbeDialog::Buttons::OkCancel);
        QSignalSpy activated(dialog.List, &zel::KeyValueList::RowActivated);
        QVERIFY(zel::test::ShowActive(dialog));
        dialog.List->setFocus();
        dialog.List->selectRow(1);
        QTest::keyClick(dialog.List, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Checks, 0);
        // The rows are read-only and whole rows are selected.
        QCOMPARE(dialog.List->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(dialog.List->selectionBehavior(), QAbstractItemView::SelectRows);
        // A new value keeps the row current.
        dialog.List->SetRows({{"Interval", "60"}, {"Mode", "Automatic"}});
        // Row 1 was selected above. Replacing the rows with the same keys and a changed value must
        // leave row 1 current rather than resetting it.
        QCOMPARE(dialog.List->currentIndex().row(), 1);
    }

    // F1 pressed in the list rather than on the dialog itself must still ask for "PROBE_SCR", the
    // help keyword handed to the constructor.
    void f1AsksForTheDialogsHelp() {
        zel::test::DialogSeams seams;
        ProbeDialog dialog(seams.Get(), ProbeDialog::Buttons::OkCancel);
        const auto help = zel::test::WireHelp(dialog, seams);
        QVERIFY(zel::test::ShowActive(dialog));
        seams.Help.ExpectHelp("PROBE_SCR");
        QTest::keyClick(dialog.List, Qt::Key_F1);
        QVERIFY(seams.Done());
    }

    // The handler given to OnUserChoice must run only on activated, the signal a user's pick
    // raises. FillCombo must never emit currentIndexChanged or call the handler, whether it fills,
    // selects or hides.
    void aComboFillChoosesOnlyWhatTheEditorSays() {
        QWidget window;
        auto* box = new QComboBox(&window);
        auto* label = new QLabel(&window);
        int handled = 0;
        zel::OnUserChoice(*box, &window, [&handled] { ++handled; });
        QSignalSpy changes(box, &QComboBox::currentIndexChanged);

        zel::ComboChoices two;
        two.Entries = {{"Automatic", "AUTO"}, {"Manual", "MAN"}};
        // With Selected unset the index stays -1. Each entry's second string becomes the item
        // data, so item 1 carries "MAN".
        zel::FillCombo(*box, two, label);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), -1);  // no choice of its own
        QCOMPARE(box->itemData(1).toString(), QStringLiteral("MAN"));
        QCOMPARE(changes.count(), 0);  // the fill is silent

        // Selected is an index into Entries, so 1 picks "Manual". Even this change of index emits
        // nothing, as the later count of 0 shows.
        two.Selected = 1;
        zel::FillCombo(*box, two, label);
        QCOMPARE(box->currentIndex(), 1);

        zel::ComboChoices none;
        // An empty ComboChoices passed through kComboCommonRule makes FillCombo hide both the box
        // and its label and disable the box.
        zel::ApplyComboRule(none, zel::kComboCommonRule);
        zel::FillCombo(*box, none, label);
        QVERIFY(box->isHidden());
        QVERIFY(label->isHidden());
        QVERIFY(!box->isEnabled());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(handled, 0);

        // Refilling with entries shows the box and the label again, so hiding does not last.
        zel::FillCombo(*box, two, label);
        QVERIFY(!box->isHidden());
        QVERIFY(!label->isHidden());
        // Emitting activated by hand is the path a user's pick takes, and the handler must run
        // exactly once.
        emit box->activated(0);  // as the user's choice does
        QCOMPARE(handled, 1);
    }

    void aDeviceTextEditRefusesWhatTheFieldCannotHold() {
        QLineEdit edit;
        // The limit counts device bytes including the zero byte, so 3 leaves room for two
        // characters. "€" and "°" fit and the "C" is refused.
        zel::LimitToDeviceText(edit, 3);                     // two characters and the zero byte
        TypeText(edit, QString::fromUtf8("\u20AC\u00B0C"));  // "€°C"
        QCOMPARE(edit.text(), QString::fromUtf8("\u20AC\u00B0"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // After Backspace only "€" is left. "Ω" has no device byte and is dropped, while "x" fits,
        // giving "€x".
        TypeText(edit, QString::fromUtf8("\u03A9x"));  // "Ω" has no device byte
        QCOMPARE(edit.text(), QString::fromUtf8("\u20ACx"));

        QLineEdit free;
        // A limit of 0 removes the length limit, but "Ω" is still dropped, leaving two spaces
        // where it stood.
        zel::LimitToDeviceText(free, 0);
        TypeText(free, QString::fromUtf8("a long text \u03A9 without a limit"));
        QCOMPARE(free.text(), QStringLiteral("a long text  without a limit"));
    }

    // Each refusal text takes a %s for the refused part. The tooltip quotes a single character in
    // single quotes and the word "Error" in double quotes.
    void aRepeatedDeviceTextRefusesWhatEndsTheAnswerAndSaysWhy() {
        const zel::ScopedTextLookup texts([](std::string_view key) {
            if (key == "TEXT_STOPS_ANSWER") return std::string("holds %s");
            if (key == "TEXT_HOLDS_CONTROL_CHARACTER") return std::string("holds control %s");
            if (key == "TEXT_SPLITS_VALUE") return std::string("splits at %s");
            return std::string(key);
        });
        QLineEdit edit;
        // The third argument true marks text the device repeats in its answer. The edit is shown
        // so that QToolTip has a place to appear.
        zel::LimitToDeviceText(edit, 16, true);
        edit.show();
        TypeText(edit, QStringLiteral("Level > 5"));
        // Only ">" is dropped and both spaces around it stay, giving "Level  5".
        QCOMPARE(edit.text(), QStringLiteral("Level  5"));
        QCOMPARE(QToolTip::text(), QStringLiteral("holds '>'"));
        // "Error" is refused at its last letter; a paste that holds it as a whole.
        edit.clear();
        TypeText(edit, QStringLiteral("Error count"));
        // "Erro" passes letter by letter. The final "r" would complete "Error", so it is refused,
        // and " count" is then typed as usual.
        QCOMPARE(edit.text(), QStringLiteral("Erro count"));
        QCOMPARE(QToolTip::text(), QStringLiteral("holds \"Error\""));
        QToolTip::hideText();
        edit.clear();
        // A paste that holds "Error" anywhere is refused whole, so the cleared edit stays empty
        // instead of being trimmed.
        edit.insert(QStringLiteral("No Error"));
        QCOMPARE(edit.text(), QString());
        QCOMPARE(QToolTip::text(), QStringLiteral("holds \"Error\""));
        TypeText(edit, QStringLiteral("error"));
        // The lower-case "error" passes, so the word is matched with its case.
        QCOMPARE(edit.text(), QStringLiteral("error"));
        // A pasted control byte, which the device would drop from the line.
        edit.insert(QStringLiteral("\tx"));
        // The tab refuses the whole insert, the "x" included. The tooltip names the control
        // character and its code.
        QCOMPARE(edit.text(), QStringLiteral("error"));
        QCOMPARE(QToolTip::text(), QStringLiteral("holds control TAB (0x09)"));
        QToolTip::hideText();
        // A quote or a comma, which the device takes for a value's quote or end.
        edit.clear();
        TypeText(edit, QStringLiteral("Say \"hi\", 5"));
        // Both quotes and the comma are dropped one by one while the rest is kept. The tooltip
        // shows the last refusal, the comma.
        QCOMPARE(edit.text(), QStringLiteral("Say hi 5"));
        QCOMPARE(QToolTip::text(), QStringLiteral("splits at ','"));
        QToolTip::hideText();

        // A text the device does not repeat, on a line that carries them, takes them all.
        QLineEdit plain;
        zel::LimitToDeviceText(plain, 16);
        TypeText(plain, QStringLiteral("Error > 5, \"x\""));
        // Without the third argument the same characters and word all pass.
        QCOMPARE(plain.text(), QStringLiteral("Error > 5, \"x\""));
    }
};

ZEL_QTEST(ItemDialogTest)
#include "ItemDialogTest.moc"
