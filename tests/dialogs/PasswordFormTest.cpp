// The access-password dialog: which level each text grants, what a wrong or unconfigured
// password says, a password file that is not used and why, and that the typed text does not
// stay in the edit.

#include <sys/stat.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <string>

#include "dialogs/PasswordForm.h"
#include "platform/MessageText.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/ScriptedSeams.h"
#include "ui/logic/AccessPasswords.h"

using zel::test::Named;

namespace {

// Wraps each text key in angle brackets so a caption shows which key it came from: "OK_BTN"
// becomes "<OK_BTN>".
std::string KeyInBrackets(std::string_view key) { return "<" + std::string(key) + ">"; }

// Two configured levels, each set with MinimumHashLimits(); tests type the same texts to reach
// level 1 or 2.
zel::AccessPasswords TwoLevels() {
    zel::AccessPasswords passwords;
    passwords.Set(1, "maint-one", zel::MinimumHashLimits());
    passwords.Set(2, "admin-two", zel::MinimumHashLimits());
    return passwords;
}

}  // namespace

class PasswordFormTest : public QObject {
    Q_OBJECT

private slots:
    void captionsAndALevelSetToZeroAtTheStart() {
        const zel::ScopedTextLookup texts(KeyInBrackets);
        const zel::AccessPasswords passwords = TwoLevels();
        zel::test::ScriptedMessageBoxes boxes;
        // Starts at 2, so the 0 compared below can only have been written by the dialog's
        // constructor.
        int level = 2;
        TPasswordForm dialog(level, passwords, boxes, nullptr);
        QCOMPARE(level, 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("<PASSWORD_LBL>"));
        QCOMPARE(dialog.OKBTN()->text(), QStringLiteral("<OK_BTN>"));
        QCOMPARE(Named<QLineEdit>(dialog, "PasswordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.HelpKeyword(), std::string("PASSWORD_SCR"));
        QVERIFY(dialog.OKBTN()->isDefault());
        // With passwords configured, the not-configured label stays hidden.
        QVERIFY(Named<QLabel>(dialog, "NotConfiguredLBL")->isHidden());
    }

    // Matching is exact: "Admin-Two" differs from "admin-two" only in letter case and grants 0, as
    // does an empty text.
    void eachTextGrantsItsLevel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::newRow("level 1") << "maint-one" << 1;
        QTest::newRow("level 2") << "admin-two" << 2;
        QTest::newRow("other letter case") << "Admin-Two" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void eachTextGrantsItsLevel() {
        QFETCH(QString, typed);
        QFETCH(int, level);
        const zel::ScopedTextLookup texts(KeyInBrackets);
        const zel::AccessPasswords passwords = TwoLevels();
        zel::test::ScriptedMessageBoxes boxes;
        // Only rows that grant nothing script the wrong-password message; boxes.Done() at the end
        // checks the script against what was shown.
        if (level == 0) boxes.ExpectMessage("<WRONG_PASSWORD>");
        // Starts at -1 so a refusal's 0 is told apart from a level the dialog never wrote.
        int granted = -1;
        TPasswordForm dialog(granted, passwords, boxes, nullptr);
        dialog.show();
        Named<QLineEdit>(dialog, "PasswordEdit")->setText(typed);
        dialog.OKBTN()->click();
        QCOMPARE(granted, level);
        // A granted level closes the dialog; a refusal leaves it open for another try.
        QCOMPARE(dialog.isVisible(), level == 0);
        // The edit is emptied in both cases, accepted or refused.
        QVERIFY(Named<QLineEdit>(dialog, "PasswordEdit")->text().isEmpty());
        QVERIFY(boxes.Done());
    }

    void cancelLeavesLevelZero() {
        const zel::AccessPasswords passwords = TwoLevels();
        zel::test::ScriptedMessageBoxes boxes;
        // Cancel writes 0 although a valid level-1 text was typed before it.
        int level = 1;
        TPasswordForm dialog(level, passwords, boxes, nullptr);
        dialog.show();
        Named<QLineEdit>(dialog, "PasswordEdit")->setText("maint-one");
        dialog.CancelBTN()->click();
        QCOMPARE(level, 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void aFileNotUsedIsNamedWithItsReason() {
        const zel::ScopedTextLookup texts([](std::string_view key) {
            return key == "ACCESS_FILE_REFUSED" ? std::string("Not used: %s (%s)") : KeyInBrackets(key);
        });
        zel::test::TempFolder folder;
        // Save returns an empty string when it succeeds.
        QCOMPARE(TwoLevels().Save(folder.File("zelaccess.xml")), std::string());
        // Mode 0666 lets group and others write the file, which is the reason the label must name.
        QCOMPARE(::chmod(folder.File("zelaccess.xml").c_str(), 0666), 0);
        zel::AccessPasswords passwords;
        // The test's own file stands for root's: only its mode is wrong.
        zel::AccessFileTrust trust;
        trust.OwnedByRoot = [](const struct stat&) { return true; };
        // The only file searched is the one whose mode is refused, so no password is loaded and
        // the not-configured label shows as well.
        passwords.Search({{folder.File("zelaccess.xml")}}, trust);
        zel::test::ScriptedMessageBoxes boxes;
        int level = 0;
        TPasswordForm dialog(level, passwords, boxes, nullptr);
        dialog.show();
        QVERIFY(Named<QLabel>(dialog, "NotConfiguredLBL")->isVisible());
        QVERIFY(Named<QLabel>(dialog, "RefusedLBL")->isVisible());
        // The refused line fills "Not used: %s (%s)" with the path first and the reason second.
        QCOMPARE(Named<QLabel>(dialog, "RefusedLBL")->text(),
                 QString::fromStdString("Not used: " + folder.File("zelaccess.xml") +
                                        " (group or others may change it (mode 0666))"));
        // Nothing refused: no such line.
        const zel::AccessPasswords none;
        // A password set that never searched a file has no refusal, so its dialog keeps the line
        // hidden.
        TPasswordForm clean(level, none, boxes, nullptr);
        QVERIFY(Named<QLabel>(clean, "RefusedLBL")->isHidden());
    }

    void anUnconfiguredPasswordSaysSoAndGrantsNothing() {
        const zel::ScopedTextLookup texts(KeyInBrackets);
        const zel::AccessPasswords none;
        zel::test::ScriptedMessageBoxes boxes;
        // An unconfigured set answers OK with this message, not the wrong-password one.
        boxes.ExpectMessage("<ACCESS_PASSWORD_NOT_CONFIGURED>");
        int level = 0;
        TPasswordForm dialog(level, none, boxes, nullptr);
        dialog.show();
        QVERIFY(Named<QLabel>(dialog, "NotConfiguredLBL")->isVisible());
        QCOMPARE(Named<QLabel>(dialog, "NotConfiguredLBL")->text(),
                 QStringLiteral("<ACCESS_PASSWORD_NOT_CONFIGURED>"));
        Named<QLineEdit>(dialog, "PasswordEdit")->setText("");
        // Even an empty text grants nothing here; level stays 0 and the dialog stays open.
        dialog.OKBTN()->click();
        QCOMPARE(level, 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(boxes.Done());
    }
};

ZEL_QTEST(PasswordFormTest)
#include "PasswordFormTest.moc"
