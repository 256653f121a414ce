// The modem log-in and family 2 password dialogs: captions, password echo, empty edits, what
// OK and Change hand over, the texts they refuse, and the focus they leave.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <string>

#include "dialogs/Login717Form.h"
#include "dialogs/ModemLoginForm.h"
#include "platform/MessageText.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "ui/QtText.h"

using zel::test::Named;

namespace {

// Texts in angle brackets, so each caption shows its key.
std::string Bracketed(std::string_view key) { return "<" + std::string(key) + ">"; }

}  // namespace

// Each slot builds its own forms over fresh std::string variables, because the forms write their
// results straight into the strings the caller hands them.
class LoginDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void captionsEchoAndEmptyEdits() {
        const zel::ScopedTextLookup texts(Bracketed);
        // All three strings start as "before", so edits that come up empty show that the forms do
        // not load the caller's texts.
        std::string user = "before", password = "before", newPassword = "before";
        TModemLoginForm login(user, password, nullptr);
        QCOMPARE(login.windowTitle(), QStringLiteral("<LOGIN_LBL>"));
        QCOMPARE(Named<QLabel>(login, "UserLBL")->text(), QStringLiteral("<USER_NAME>"));
        QCOMPARE(Named<QLabel>(login, "PasswordLBL")->text(), QStringLiteral("<PASSWORD_LBL>"));
        QCOMPARE(login.OKBTN()->text(), QStringLiteral("<OK_BTN>"));
        QCOMPARE(login.CancelBTN()->text(), QStringLiteral("<CANCEL_BTN>"));
        QCOMPARE(login.HelpBTN()->text(), QStringLiteral("<HELP_BTN>"));
        QVERIFY(Named<QLineEdit>(login, "UserEdit")->text().isEmpty() &&
                Named<QLineEdit>(login, "PasswordEdit")->text().isEmpty());
        QCOMPARE(Named<QLineEdit>(login, "UserEdit")->echoMode(), QLineEdit::Normal);
        QCOMPARE(Named<QLineEdit>(login, "PasswordEdit")->echoMode(), QLineEdit::Password);
        // Only the modem form's password edit hides its echo. OK is the default button, so Return
        // in an edit presses it.
        QVERIFY(login.OKBTN()->isDefault());

        // The family 2 form takes just two strings, the password and the new password, and has
        // three hidden edits: password, new and confirmation.
        TLogin717Form login717(password, newPassword, nullptr);
        QCOMPARE(login717.windowTitle(), QStringLiteral("<LOGIN_LBL>"));
        QCOMPARE(Named<QLabel>(login717, "NewPasswordLBL")->text(),
                 QStringLiteral("<NEW_PASSWORD_LBL>"));
        QCOMPARE(Named<QLabel>(login717, "ConfirmPasswordLBL")->text(),
                 QStringLiteral("<CONFIRM_PASSWORD_LBL>"));
        QCOMPARE(Named<QPushButton>(login717, "ChangeButton")->text(),
                 QStringLiteral("<OK_CHANGE_BTN>"));
        for (QLineEdit* edit : {Named<QLineEdit>(login717, "PasswordEdit"),
                                Named<QLineEdit>(login717, "NewPasswordEdit"),
                                Named<QLineEdit>(login717, "ConfirmPasswordEdit")}) {
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
        }
        // The family 2 form names its own help keyword, separate from the modem form's.
        QCOMPARE(login717.HelpKeyword(), std::string("LOGIN_717_SCR"));
    }

    // The help button and F1 in the user edit each emit HelpRequested once, so the spy counts 2.
    // Neither closes the dialog.
    void helpButtonAndF1AskForTheDialogsHelp() {
        std::string user, password;
        TModemLoginForm dialog(user, password, nullptr);
        QCOMPARE(dialog.HelpKeyword(), std::string("MODEM_LOGIN_SCR"));
        QSignalSpy asked(&dialog, &zel::ZelDialog::HelpRequested);
        dialog.show();
        // Waits until the window is active, so the F1 key event reaches a focused window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.HelpBTN()->click();
        QTest::keyClick(Named<QLineEdit>(dialog, "UserEdit"), Qt::Key_F1);
        QCOMPARE(asked.count(), 2);
        QVERIFY(dialog.isVisible());
    }

    // OK with both edits empty is accepted. It overwrites the caller's "before" with empty
    // strings, because no text is refused for being empty.
    void theModemLogInHandsOverBothTexts() {
        std::string user = "before", password = "before";
        TModemLoginForm dialog(user, password, nullptr);
        dialog.show();
        // Empty texts go to the device as they are.
        dialog.OKBTN()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(user, std::string());
        QCOMPARE(password, std::string());

        // In the modem log-in, quotes and commas reach the caller unchanged. After OK both edits
        // are cleared, so neither text remains in the widgets.
        TModemLoginForm second(user, password, nullptr);
        second.show();
        Named<QLineEdit>(second, "UserEdit")->setText("field \"tech\", night");
        Named<QLineEdit>(second, "PasswordEdit")->setText("pw,\"9\"");
        second.OKBTN()->click();
        QCOMPARE(user, std::string("field \"tech\", night"));
        QCOMPARE(password, std::string("pw,\"9\""));
        QVERIFY(Named<QLineEdit>(second, "PasswordEdit")->text().isEmpty());
        QVERIFY(Named<QLineEdit>(second, "UserEdit")->text().isEmpty());
    }

    // A carriage return in the password refuses OK. The dialog stays open, ReasonLBL shows the
    // LOGIN_CONTROL_CHARACTER text and the focus moves to the password edit. Both caller strings
    // keep "before", so the user name is not handed over alone. Once the password is corrected, OK
    // closes the dialog and hands over "pw".
    void theModemLogInRefusesControlCharacters() {
        std::string user = "before", password = "before";
        TModemLoginForm dialog(user, password, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Named<QLineEdit>(dialog, "UserEdit")->setText("field");
        Named<QLineEdit>(dialog, "PasswordEdit")->setText("pw\rATH");
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(Named<QLabel>(dialog, "ReasonLBL")->isVisible());
        QCOMPARE(Named<QLabel>(dialog, "ReasonLBL")->text(),
                 QString::fromStdString(zel::Text("LOGIN_CONTROL_CHARACTER")));
        // The focus lands on the edit that holds the refused character, so the user can correct it
        // at once.
        QCOMPARE(QApplication::focusWidget(), Named<QLineEdit>(dialog, "PasswordEdit"));
        QCOMPARE(user, std::string("before"));
        QCOMPARE(password, std::string("before"));
        Named<QLineEdit>(dialog, "PasswordEdit")->setText("pw");
        dialog.OKBTN()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(password, std::string("pw"));
    }

    // Cancel in either form ends the dialog with Rejected and leaves every caller string
    // untouched, even after text was typed into an edit.
    void cancelLeavesTheCallersTexts() {
        std::string user = "before", password = "before", newPassword = "new";
        TModemLoginForm login(user, password, nullptr);
        login.show();
        Named<QLineEdit>(login, "UserEdit")->setText("x");
        login.CancelBTN()->click();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        // The family 2 form shares the password string with the modem form, so the last checks
        // cover both cancels.
        TLogin717Form login717(password, newPassword, nullptr);
        login717.show();
        Named<QLineEdit>(login717, "PasswordEdit")->setText("x");
        login717.CancelBTN()->click();
        QCOMPARE(user, std::string("before"));
        QCOMPARE(password, std::string("before"));
        QCOMPARE(newPassword, std::string("new"));
    }

    // Each row gives the button to press, the three edit texts and whether the dialog closes. It
    // also gives the edit that must hold the focus when the dialog stays open, the text key of the
    // reason shown, and what the two caller strings hold afterwards. An empty focus or reason
    // means none is checked or shown.
    void okAndChangeOfTheFamilyTwoDialog_data() {
        QTest::addColumn<bool>("change");  // Change, else OK
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("focus");      // the edit with the focus when it stays open
        QTest::addColumn<QString>("reasonKey");  // the reason shown; empty: none
        QTest::addColumn<QString>("handedPassword");
        QTest::addColumn<QString>("handedNew");
        // OK ignores the new password and its confirmation and hands "old" to both strings, so the
        // new one becomes "old" and not "new".
        QTest::newRow("OK ignores the new password") << false << "old"
                                                     << "new"
                                                     << "new" << true << ""
                                                     << ""
                                                     << "old"
                                                     << "old";
        // Change with a matching confirmation hands "old" as the password and "new" as the new
        // password.
        QTest::newRow("change") << true << "old"
                                << "new"
                                << "new" << true << ""
                                << ""
                                << "old"
                                << "new";
        // Change with an empty new password is refused without any reason text. The focus goes to
        // NewPasswordEdit and both strings stay empty.
        QTest::newRow("change without a new password") << true << "old"
                                                       << ""
                                                       << "" << false << "NewPasswordEdit"
                                                       << ""
                                                       << ""
                                                       << "";
        // A confirmation that differs, "nwe" against "new", is refused without a reason text, with
        // the focus in ConfirmPasswordEdit.
        QTest::newRow("change with another confirmation") << true << "old"
                                                          << "new"
                                                          << "nwe" << false << "ConfirmPasswordEdit"
                                                          << ""
                                                          << ""
                                                          << "";
        // A quote in the password refuses even OK, shows PASSWORD_QUOTE and puts the focus in
        // PasswordEdit.
        QTest::newRow("a quote in the password") << false << "o\"ld"
                                                 << ""
                                                 << "" << false << "PasswordEdit"
                                                 << "PASSWORD_QUOTE"
                                                 << ""
                                                 << "";
        // A trailing line end in the password refuses Change with the LOGIN_CONTROL_CHARACTER
        // reason.
        QTest::newRow("a line end in the password") << true << "old\n"
                                                    << "new"
                                                    << "new" << false << "PasswordEdit"
                                                    << "LOGIN_CONTROL_CHARACTER"
                                                    << ""
                                                    << "";
        // A comma in the new password is refused with NEW_PASSWORD_COMMA, and the focus goes to
        // NewPasswordEdit.
        QTest::newRow("a comma in the new password") << true << "old"
                                                     << "a,b"
                                                     << "a,b" << false << "NewPasswordEdit"
                                                     << "NEW_PASSWORD_COMMA"
                                                     << ""
                                                     << "";
    }

    // The caller strings start empty, so an empty expected value in a refused row proves nothing
    // was handed over. On acceptance the password edit must be cleared. On refusal the focused
    // edit's objectName must match the row, and ReasonLBL must be visible exactly when a reason
    // key is given, showing that key's looked-up text.
    void okAndChangeOfTheFamilyTwoDialog() {
        QFETCH(bool, change);
        QFETCH(QString, password);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(bool, accepted);
        QFETCH(QString, focus);
        QFETCH(QString, reasonKey);
        QFETCH(QString, handedPassword);
        QFETCH(QString, handedNew);
        std::string handedOver, handedOverNew;
        TLogin717Form dialog(handedOver, handedOverNew, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Named<QLineEdit>(dialog, "PasswordEdit")->setText(password);
        Named<QLineEdit>(dialog, "NewPasswordEdit")->setText(newPassword);
        Named<QLineEdit>(dialog, "ConfirmPasswordEdit")->setText(confirmation);
        (change ? Named<QPushButton>(dialog, "ChangeButton") : dialog.OKBTN())->click();
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(QString::fromStdString(handedOver), handedPassword);
        QCOMPARE(QString::fromStdString(handedOverNew), handedNew);
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(Named<QLineEdit>(dialog, "PasswordEdit")->text().isEmpty());
            return;
        }
        // Checked only when the dialog stays open, since the row names no focus for a closed
        // dialog.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(Named<QLabel>(dialog, "ReasonLBL")->isVisible(), !reasonKey.isEmpty());
        if (!reasonKey.isEmpty()) {
            QCOMPARE(Named<QLabel>(dialog, "ReasonLBL")->text(),
                     QString::fromStdString(zel::Text(zel::S(reasonKey))));
        }
    }

    // Return in the confirmation edit acts as Change and hands over "new". Return in the password
    // edit, with the other edits empty, acts as OK, and OK hands the password to both strings, so
    // newPassword becomes "pw".
    void returnInTheNewPasswordMeansChange() {
        std::string password, newPassword;
        TLogin717Form dialog(password, newPassword, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Named<QLineEdit>(dialog, "PasswordEdit")->setText("old");
        Named<QLineEdit>(dialog, "NewPasswordEdit")->setText("new");
        Named<QLineEdit>(dialog, "ConfirmPasswordEdit")->setFocus();
        // Waits until the focus has really moved before typing, so the keys and Return go to the
        // confirmation edit.
        QTRY_COMPARE(QApplication::focusWidget(), Named<QLineEdit>(dialog, "ConfirmPasswordEdit"));
        QTest::keyClicks(Named<QLineEdit>(dialog, "ConfirmPasswordEdit"), "new");
        QTest::keyClick(Named<QLineEdit>(dialog, "ConfirmPasswordEdit"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(newPassword, std::string("new"));

        TLogin717Form second(password, newPassword, nullptr);
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        Named<QLineEdit>(second, "PasswordEdit")->setFocus();
        // The same wait for the password edit, so that Return is pressed there and not in another
        // edit.
        QTRY_COMPARE(QApplication::focusWidget(), Named<QLineEdit>(second, "PasswordEdit"));
        QTest::keyClicks(Named<QLineEdit>(second, "PasswordEdit"), "pw");
        QTest::keyClick(Named<QLineEdit>(second, "PasswordEdit"), Qt::Key_Return);
        QVERIFY(!second.isVisible());
        QCOMPARE(newPassword, std::string("pw"));
    }
};

ZEL_QTEST(LoginDialogsTest)
#include "LoginDialogsTest.moc"
