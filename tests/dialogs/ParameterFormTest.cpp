// The parameter-value dialog: the value typed or chosen, checked on OK, a failure shown while
// the dialog stays open; the keyboard, the tab chain and help.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/DeviceTextEdit.h"
#include "dialogs/ParameterForm.h"
#include "dialogs/logic/TextLimits.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/RefusalNoteCheck.h"
#include "ui/QtText.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

class ParameterFormTest : public QObject {
    Q_OBJECT

private:
    // The device parameters of the ZEL717 mask (INTERVAL: number 1...3600, MODE: AUTO/MAN).
    TZelXmlNode* Definitions() { return world_->mask->Parameters->Child.get(); }

    // A fresh world is made in init and dropped in cleanup, so no test sees another's mask or
    // parameters.
    std::unique_ptr<DialogWorld> world_;

private slots:
    void init() { world_ = std::make_unique<DialogWorld>(); }
    void cleanup() { world_.reset(); }

    // The INTERVAL definition is a number, so the form shows the text edit and hides the combo.
    // The title joins the EDIT_VALUE_LBL key with the parameter's Name. The edit starts with "120"
    // and holds the focus once the form is shown.
    void enterAcceptsTheTypedValue() {
        DialogSeams seams;
        TZelParameter parameter("INTERVAL", "120");
        parameter.Name = "Interval";
        TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, Definitions());
        QCOMPARE(form.windowTitle(), QStringLiteral("EDIT_VALUE_LBL: Interval"));
        QVERIFY(!Named<QLineEdit>(form, "ValueEdit")->isHidden());
        QVERIFY(Named<QComboBox>(form, "ValueCB")->isHidden());
        QCOMPARE(Named<QLineEdit>(form, "ValueEdit")->text(), QStringLiteral("120"));
        QVERIFY(zel::test::ShowActive(form));
        QCOMPARE(QApplication::focusWidget(), Named<QLineEdit>(form, "ValueEdit"));

        // Selecting everything first makes the typed "90" replace "120" instead of being added to
        // it, so Return writes "90" back.
        Named<QLineEdit>(form, "ValueEdit")->selectAll();
        QTest::keyClicks(Named<QLineEdit>(form, "ValueEdit"), "90");
        QTest::keyClick(Named<QLineEdit>(form, "ValueEdit"), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(parameter.Value, std::string("90"));
        QVERIFY(seams.Done());
    }

    // Where the device repeats the value in its answer, a '>', "Error", '"' or ',' never gets
    // in, and the edit says why; elsewhere all are text like any other. A number's ',' is its
    // decimal point, which the write sends as '.'.
    void aRepeatedValueRefusesWhatEndsTheDevicesAnswer() {
        // Each case runs twice, unrepeated and then repeated, with fresh seams and forms. The MODE
        // form gets no definitions and so shows the text edit, while the INTERVAL form gets them,
        // which makes its value a number.
        for (const bool repeated : {false, true}) {
            DialogSeams seams;
            TZelParameter parameter("MODE", "");
            TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, nullptr,
                                repeated);
            QVERIFY(zel::test::ShowActive(form));
            auto* edit = Named<QLineEdit>(form, "ValueEdit");
            // In repeated mode ">" is refused, and the refusal note must show without covering the
            // form's other fields. " 5" then leaves two spaces where ">" stood.
            QTest::keyClicks(edit, QStringLiteral("Call >"));
            QString why;
            if (repeated)
                QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                             form, *edit, zel::Q(zel::RepeatedTextRefusal(">")), &why),
                         qPrintable(why));
            QTest::keyClicks(edit, QStringLiteral(" 5"));
            QCOMPARE(edit->text(),
                     repeated ? QStringLiteral("Call  5") : QStringLiteral("Call > 5"));
            // In repeated mode the comma and both quotes are dropped, so "Call  5" becomes "Call
            // 5 x". The note names the quote, the last character refused.
            QTest::keyClicks(edit, QStringLiteral(", \"x\""));
            if (repeated)
                QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                             form, *edit, zel::Q(zel::RepeatedTextRefusal("\"")), &why),
                         qPrintable(why));
            QCOMPARE(edit->text(),
                     repeated ? QStringLiteral("Call  5 x") : QStringLiteral("Call > 5, \"x\""));
            form.reject();

            TZelParameter interval("INTERVAL", "");
            TParameterForm number(nullptr, seams.Get(), world_->Context(), interval, Definitions(),
                                  repeated);
            QVERIFY(zel::test::ShowActive(number));
            auto* value = Named<QLineEdit>(number, "ValueEdit");
            // In a number the comma is the decimal point, so "1,5" stays in both modes and no
            // refusal note is visible.
            QTest::keyClicks(value, QStringLiteral("1,5"));
            QCOMPARE(value->text(), QStringLiteral("1,5"));
            QVERIFY(zel::RefusalNote(*value) == nullptr || !zel::RefusalNote(*value)->isVisible());
            number.reject();
        }
    }

    // "0" lies below INTERVAL's range of 1 to 3600, so Return raises TYPED_NUMBER_REFUSED as a
    // warning and the form stays open. Escape then rejects it, and the value stays "120".
    void aFailedCheckIsShownAndTheDialogStays() {
        DialogSeams seams;
        TZelParameter parameter("INTERVAL", "120");
        TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, Definitions());
        QVERIFY(zel::test::ShowActive(form));
        Named<QLineEdit>(form, "ValueEdit")->setText("0");
        // Out of the definition's range: the rule of every typed number.
        seams.Boxes.ExpectMessage("TYPED_NUMBER_REFUSED");
        QTest::keyClick(Named<QLineEdit>(form, "ValueEdit"), Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(seams.Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Warning);
        // The old value is back; the edit keeps what the user typed.
        QCOMPARE(parameter.Value, std::string("120"));
        QCOMPARE(Named<QLineEdit>(form, "ValueEdit")->text(), QStringLiteral("0"));

        QTest::keyClick(Named<QLineEdit>(form, "ValueEdit"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(parameter.Value, std::string("120"));
        QVERIFY(seams.Done());
    }

    // MODE has two options, so the combo is shown and enabled and the edit is hidden. The stored
    // lower-case "man" still selects "Manual", and the combo gets the focus.
    void anOptionIsChosenFromTheList() {
        DialogSeams seams;
        TZelParameter parameter("MODE", "man");
        TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, Definitions());
        QVERIFY(Named<QLineEdit>(form, "ValueEdit")->isHidden());
        QVERIFY(!Named<QComboBox>(form, "ValueCB")->isHidden());
        QVERIFY(Named<QComboBox>(form, "ValueCB")->isEnabled());
        QCOMPARE(Named<QComboBox>(form, "ValueCB")->count(), 2);
        QCOMPARE(Named<QComboBox>(form, "ValueCB")->currentText(), QStringLiteral("Manual"));
        QVERIFY(zel::test::ShowActive(form));
        QCOMPARE(QApplication::focusWidget(), Named<QComboBox>(form, "ValueCB"));

        // With no entry chosen, Return neither closes the form nor shows a message, as
        // seams.Done() later confirms. Choosing entry 0 writes its data "AUTO", not its shown
        // text.
        Named<QComboBox>(form, "ValueCB")->setCurrentIndex(-1);
        QTest::keyClick(Named<QComboBox>(form, "ValueCB"),
                        Qt::Key_Return);  // nothing chosen: silently refused
        QVERIFY(form.isVisible());
        Named<QComboBox>(form, "ValueCB")->setCurrentIndex(0);
        QTest::keyClick(Named<QComboBox>(form, "ValueCB"), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(parameter.Value, std::string("AUTO"));
        QVERIFY(seams.Done());
    }

    void aPasswordIsNotShown() {
        TZelDeviceParameters definitions;
        // A string definition with MaxLen 16 for the PSWRD key, made outside the world's mask.
        DialogWorld::Define(definitions, "PSWRD", "Password", "string").MaxLen = 16;
        DialogSeams seams;
        TZelParameter parameter("PSWRD", "s3cret");
        TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter,
                            definitions.Child.get());
        // PasswordEchoOnEdit keeps the stored "s3cret" from ever appearing in the displayed text.
        QCOMPARE(Named<QLineEdit>(form, "ValueEdit")->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QVERIFY(
            !Named<QLineEdit>(form, "ValueEdit")->displayText().contains(QStringLiteral("s3cret")));
        QVERIFY(zel::test::ShowActive(form));
        // Typing replaces the stored password.
        QTest::keyClicks(Named<QLineEdit>(form, "ValueEdit"), "new");
        QTest::keyClick(Named<QLineEdit>(form, "ValueEdit"), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(parameter.Value, std::string("new"));
    }

    // Both the text edit and the combo must give four tab stops in the order of the layout.
    void theTabChainFollowsTheLayout() {
        for (const char* id : {"INTERVAL", "MODE"}) {
            DialogSeams seams;
            TZelParameter parameter(id, "");
            TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, Definitions());
            QVERIFY(zel::test::ShowActive(form));
            QString why;
            // Tab stops: the value, Help, OK, Cancel.
            QVERIFY2(zel::test::TabChainFollowsLayout(form, 4, &why), qPrintable(why));
        }
    }

    // F1 in the edit and the Help button must each ask once for "EDIT_VALUE_SCR", and Help must
    // leave the form open.
    void helpNamesTheDialogsKeyword() {
        DialogSeams seams;
        TZelParameter parameter("INTERVAL", "120");
        TParameterForm form(nullptr, seams.Get(), world_->Context(), parameter, Definitions());
        const auto help = zel::test::WireHelp(form, seams);
        QVERIFY(zel::test::ShowActive(form));
        seams.Help.ExpectHelp("EDIT_VALUE_SCR");
        QTest::keyClick(Named<QLineEdit>(form, "ValueEdit"), Qt::Key_F1);
        seams.Help.ExpectHelp("EDIT_VALUE_SCR");
        form.HelpBTN()->click();
        QVERIFY(form.isVisible());
        QVERIFY(seams.Done());
    }
};

ZEL_QTEST(ParameterFormTest)
#include "ParameterFormTest.moc"
