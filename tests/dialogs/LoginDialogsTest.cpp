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
#include "tests/uisupport/QtTestRegistry.h"
#include "ui/QtText.h"

namespace {

// Texts in angle brackets, so each caption shows its key.
std::string Bracketed(std::string_view key) { return "<" + std::string(key) + ">"; }

}  // namespace

class LoginDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void captionsEchoAndEmptyEdits() {
        const zel::ScopedTextLookup texts(Bracketed);
        std::string user = "before", password = "before", newPassword = "before";
        TModemLoginForm login(user, password, nullptr);
        QCOMPARE(login.windowTitle(), QStringLiteral("<LOGIN_LBL>"));
        QCOMPARE(login.UserLBL->text(), QStringLiteral("<USER_NAME>"));
        QCOMPARE(login.PasswordLBL->text(), QStringLiteral("<PASSWORD_LBL>"));
        QCOMPARE(login.OKBTN()->text(), QStringLiteral("<OK_BTN>"));
        QCOMPARE(login.CancelBTN()->text(), QStringLiteral("<CANCEL_BTN>"));
        QCOMPARE(login.HelpBTN()->text(), QStringLiteral("<HELP_BTN>"));
        QVERIFY(login.UserEdit->text().isEmpty() && login.PasswordEdit->text().isEmpty());
        QCOMPARE(login.UserEdit->echoMode(), QLineEdit::Normal);
        QCOMPARE(login.PasswordEdit->echoMode(), QLineEdit::Password);
        QVERIFY(login.OKBTN()->isDefault());

        TLogin717Form login717(password, newPassword, nullptr);
        QCOMPARE(login717.windowTitle(), QStringLiteral("<LOGIN_LBL>"));
        QCOMPARE(login717.NewPasswordLBL->text(), QStringLiteral("<NEW_PASSWORD_LBL>"));
        QCOMPARE(login717.ConfirmPasswordLBL->text(), QStringLiteral("<CONFIRM_PASSWORD_LBL>"));
        QCOMPARE(login717.ChangeButton->text(), QStringLiteral("<OK_CHANGE_BTN>"));
        for (QLineEdit* edit :
             {login717.PasswordEdit, login717.NewPasswordEdit, login717.ConfirmPasswordEdit}) {
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
        }
        QCOMPARE(login717.HelpKeyword(), std::string("LOGIN_717_SCR"));
    }

    void helpButtonAndF1AskForTheDialogsHelp() {
        std::string user, password;
        TModemLoginForm dialog(user, password, nullptr);
        QCOMPARE(dialog.HelpKeyword(), std::string("MODEM_LOGIN_SCR"));
        QSignalSpy asked(&dialog, &zel::ZelDialog::HelpRequested);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.HelpBTN()->click();
        QTest::keyClick(dialog.UserEdit, Qt::Key_F1);
        QCOMPARE(asked.count(), 2);
        QVERIFY(dialog.isVisible());
    }

    void theModemLogInHandsOverBothTexts() {
        std::string user = "before", password = "before";
        TModemLoginForm dialog(user, password, nullptr);
        dialog.show();
        // Empty texts go to the device as they are.
        dialog.OKBTN()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(user, std::string());
        QCOMPARE(password, std::string());

        TModemLoginForm second(user, password, nullptr);
        second.show();
        second.UserEdit->setText("field \"tech\", night");
        second.PasswordEdit->setText("pw,\"9\"");
        second.OKBTN()->click();
        QCOMPARE(user, std::string("field \"tech\", night"));
        QCOMPARE(password, std::string("pw,\"9\""));
        QVERIFY(second.PasswordEdit->text().isEmpty());
        QVERIFY(second.UserEdit->text().isEmpty());
    }

    void theModemLogInRefusesControlCharacters() {
        std::string user = "before", password = "before";
        TModemLoginForm dialog(user, password, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.UserEdit->setText("field");
        dialog.PasswordEdit->setText("pw\rATH");
        dialog.OKBTN()->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ReasonLBL->isVisible());
        QCOMPARE(dialog.ReasonLBL->text(),
                 QString::fromStdString(zel::Text("LOGIN_CONTROL_CHARACTER")));
        QCOMPARE(QApplication::focusWidget(), dialog.PasswordEdit);
        QCOMPARE(user, std::string("before"));
        QCOMPARE(password, std::string("before"));
        dialog.PasswordEdit->setText("pw");
        dialog.OKBTN()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(password, std::string("pw"));
    }

    void cancelLeavesTheCallersTexts() {
        std::string user = "before", password = "before", newPassword = "new";
        TModemLoginForm login(user, password, nullptr);
        login.show();
        login.UserEdit->setText("x");
        login.CancelBTN()->click();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        TLogin717Form login717(password, newPassword, nullptr);
        login717.show();
        login717.PasswordEdit->setText("x");
        login717.CancelBTN()->click();
        QCOMPARE(user, std::string("before"));
        QCOMPARE(password, std::string("before"));
        QCOMPARE(newPassword, std::string("new"));
    }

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
        QTest::newRow("OK ignores the new password") << false << "old"
                                                     << "new"
                                                     << "new" << true << ""
                                                     << ""
                                                     << "old"
                                                     << "old";
        QTest::newRow("change") << true << "old"
                                << "new"
                                << "new" << true << ""
                                << ""
                                << "old"
                                << "new";
        QTest::newRow("change without a new password") << true << "old"
                                                       << ""
                                                       << "" << false << "NewPasswordEdit"
                                                       << ""
                                                       << ""
                                                       << "";
        QTest::newRow("change with another confirmation") << true << "old"
                                                          << "new"
                                                          << "nwe" << false << "ConfirmPasswordEdit"
                                                          << ""
                                                          << ""
                                                          << "";
        QTest::newRow("a quote in the password") << false << "o\"ld"
                                                 << ""
                                                 << "" << false << "PasswordEdit"
                                                 << "PASSWORD_QUOTE"
                                                 << ""
                                                 << "";
        QTest::newRow("a line end in the password") << true << "old\n"
                                                    << "new"
                                                    << "new" << false << "PasswordEdit"
                                                    << "LOGIN_CONTROL_CHARACTER"
                                                    << ""
                                                    << "";
        QTest::newRow("a comma in the new password") << true << "old"
                                                     << "a,b"
                                                     << "a,b" << false << "NewPasswordEdit"
                                                     << "NEW_PASSWORD_COMMA"
                                                     << ""
                                                     << "";
    }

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
        dialog.PasswordEdit->setText(password);
        dialog.NewPasswordEdit->setText(newPassword);
        dialog.ConfirmPasswordEdit->setText(confirmation);
        (change ? dialog.ChangeButton : dialog.OKBTN())->click();
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(QString::fromStdString(handedOver), handedPassword);
        QCOMPARE(QString::fromStdString(handedOverNew), handedNew);
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.PasswordEdit->text().isEmpty());
            return;
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(dialog.ReasonLBL->isVisible(), !reasonKey.isEmpty());
        if (!reasonKey.isEmpty()) {
            QCOMPARE(dialog.ReasonLBL->text(),
                     QString::fromStdString(zel::Text(zel::S(reasonKey))));
        }
    }

    void returnInTheNewPasswordMeansChange() {
        std::string password, newPassword;
        TLogin717Form dialog(password, newPassword, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.PasswordEdit->setText("old");
        dialog.NewPasswordEdit->setText("new");
        dialog.ConfirmPasswordEdit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog.ConfirmPasswordEdit);
        QTest::keyClicks(dialog.ConfirmPasswordEdit, "new");
        QTest::keyClick(dialog.ConfirmPasswordEdit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(newPassword, std::string("new"));

        TLogin717Form second(password, newPassword, nullptr);
        second.show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        second.PasswordEdit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), second.PasswordEdit);
        QTest::keyClicks(second.PasswordEdit, "pw");
        QTest::keyClick(second.PasswordEdit, Qt::Key_Return);
        QVERIFY(!second.isVisible());
        QCOMPARE(newPassword, std::string("pw"));
    }
};

ZEL_QTEST(LoginDialogsTest)
#include "LoginDialogsTest.moc"
