// The dialogs' common ground: OK as default, Escape as Cancel, a check that keeps the dialog
// open, captions from the language file, and the scripted dialog runner.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "dialogs/ZelDialog.h"
#include "platform/MessageText.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/ScriptedSeams.h"

namespace {

// A dialog that accepts a non-empty name only.
class NameDialog final : public zel::ZelDialog {
    Q_OBJECT
public:
    // The base takes the title key "SUBSTATION" and the help keyword "substation-name";
    // Retranslate runs last, once the label and buttons exist, so every registered caption gets
    // its text.
    explicit NameDialog(QWidget* parent = nullptr)
        : ZelDialog("SUBSTATION", "substation-name", parent), name(new QLineEdit(this)) {
        name->setObjectName("name");
        auto* label = new QLabel(this);
        AddCaption(label, "PHONE_NBR_OR_URL_PORT");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(name);
        layout->addLayout(MakeOkCancelRow());
        Retranslate();
    }

    QLineEdit* name;
    // Counts AcceptEdits calls, so tests can see whether OK, Return or Escape ran the check.
    int checks = 0;

protected:
    // Returning false keeps the dialog open; here an empty name is refused.
    bool AcceptEdits() override {
        ++checks;
        return !name->text().isEmpty();
    }
};

}  // namespace

class ZelDialogTest : public QObject {
    Q_OBJECT

private slots:
    void captionsComeFromTheLanguageFile() {
        const zel::ScopedTextLookup texts(
            [](std::string_view key) { return "<" + std::string(key) + ">"; });
        NameDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("<SUBSTATION>"));
        QCOMPARE(dialog.OKBTN()->text(), QStringLiteral("<OK_BTN>"));
        QCOMPARE(dialog.CancelBTN()->text(), QStringLiteral("<CANCEL_BTN>"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("<PHONE_NBR_OR_URL_PORT>"));
        QCOMPARE(dialog.HelpKeyword(), std::string("substation-name"));
    }

    void returnIsOkAndTheCheckCanKeepTheDialogOpen() {
        NameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.name->setFocus();
        QTest::keyClick(dialog.name, Qt::Key_Return);
        // Return on the edit ran the check once; the empty name kept the dialog open.
        QCOMPARE(dialog.checks, 1);
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(dialog.name, "North");
        QTest::keyClick(dialog.name, Qt::Key_Return);
        // With "North" typed the check passes and the same key accepts.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void escapeCancels() {
        NameDialog dialog;
        dialog.name->setText("North");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.name, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Escape rejects without running the check, even with a valid name filled in.
        QCOMPARE(dialog.checks, 0);
    }

    void theScriptedRunnerActsAsTheUser() {
        zel::test::ScriptedDialogRunner runner;
        // Each Expect is used by one Run, in order: the first fills in a name and presses OK, the
        // second presses Cancel.
        runner.Expect("NameDialog", [](QDialog& shown) {
            auto& dialog = static_cast<NameDialog&>(shown);
            dialog.name->setText("Dam");
            dialog.OKBTN()->click();
        });
        runner.Expect("NameDialog",
                      [](QDialog& shown) { static_cast<NameDialog&>(shown).CancelBTN()->click(); });
        NameDialog first;
        // Run returns true for an accepted dialog and false for a cancelled one.
        QVERIFY(runner.Run(first));
        QCOMPARE(first.name->text(), QStringLiteral("Dam"));
        NameDialog second;
        QVERIFY(!runner.Run(second));
        // Both scripted steps were used, and no dialog appeared that the script did not expect.
        QVERIFY(runner.Done());
        QVERIFY(zel::test::TakeUnexpected().empty());
    }
};

ZEL_QTEST(ZelDialogTest)
#include "ZelDialogTest.moc"
