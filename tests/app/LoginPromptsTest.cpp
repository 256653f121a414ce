// The window answers the device side's questions: a family 1 log-in through the device's
// log-in gate on a real line (asked again after a refusal, saying so), a cancelled log-in,
// the family 2 password and yes/no questions.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "dialogs/Login717Form.h"
#include "dialogs/ModemLoginForm.h"
#include "exchange/DeviceSideHooks.h"
#include "link/LoginDialogue.h"
#include "link/Zel935xxInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "ui/QtText.h"

namespace {

using std::chrono::milliseconds;
using zel::test::Named;

// The user types a name and a password into the log-in dialog and presses OK; the dialog
// tells of a refused log-in exactly when `refused` is set.
zel::test::ScriptedDialogRunner::Act LogIn(QString user, QString password, bool refused = false) {
    return [user, password, refused](QDialog& shown) {
        auto& dialog = static_cast<TModemLoginForm&>(shown);
        QVERIFY(Named<QLineEdit>(dialog, "UserEdit")->text().isEmpty());
        QVERIFY(Named<QLineEdit>(dialog, "PasswordEdit")->text().isEmpty());
        QCOMPARE(Named<QLineEdit>(dialog, "PasswordEdit")->echoMode(), QLineEdit::Password);
        QCOMPARE(Named<QLabel>(dialog, "ReasonLBL")->isHidden(), !refused);
        if (refused)
            QCOMPARE(Named<QLabel>(dialog, "ReasonLBL")->text(), zel::KeyText("LOGIN_REFUSED"));
        Named<QLineEdit>(dialog, "UserEdit")->setText(user);
        Named<QLineEdit>(dialog, "PasswordEdit")->setText(password);
        dialog.OKBTN()->click();
    };
}

}  // namespace

class LoginPromptsTest : public zel::test::StartedWindowTest {
    Q_OBJECT

private slots:
    void aFamilyOneLogInOverAPseudoTerminal() {
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::sim::LoginGate::Config config;
        config.user = "field";
        config.password = "pw-9";
        config.refuseFirst = 1;
        // The prompt comes once the program has opened the line (an open drops what waits).
        config.promptDelay = milliseconds(400);
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnPty(gate);
        TZel935XXInterface link(runner->SlaveName(), &form->CancelRequested);
        link.OpenSettleTime = milliseconds(0);
        zel::GetDeviceSideHooks().PrepareLink(link);
        QCOMPARE(link.OpenComPort(115200), std::string());
        // The device refuses the first log-in; the dialog comes again, empty, and says so.
        app->Dialogs.Expect("TModemLoginForm", LogIn("field", "pw-9"));
        app->Dialogs.Expect("TModemLoginForm", LogIn("field", "pw-9", true));
        QCOMPARE(zel::RunLoginDialogue(link, zel::DevicePrompts()), std::string());
        std::string type;
        int major = 0, minor = 0;
        QCOMPARE(link.GetDeviceType(type, major, minor), std::string());
        QCOMPARE(type, std::string("ZEL93III"));
        link.Close();
        runner->Stop();
        QVERIFY(gate.Open());
        QCOMPARE(gate.Attempts(), 2);
        for (const std::string& error : gate.Errors()) QFAIL(error.c_str());
    }

    void aCancelledLogInFailsTheConnect() {
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::sim::LoginGate gate(device, {});
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        // The window's hooks, with the link's pause after the open run short.
        zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
        hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
            prepare(link);
            link.OpenSettleTime = milliseconds(0);
        };
        zel::SetDeviceSideHooks(hooks);
        QVERIFY(ConfigXml->SetDeviceType("ZEL93III", 1, 4));
        app->Dialogs.Expect("TModemLoginForm", [](QDialog& shown) {
            auto& dialog = static_cast<TModemLoginForm&>(shown);
            Named<QLineEdit>(dialog, "UserEdit")->setText("field");
            dialog.CancelBTN()->click();
        });
        QVERIFY(!ConfigXml->Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                    std::to_string(runner->Port()), &form->CancelRequested));
        QCOMPARE(ConfigXml->LastError, zel::Text("LOGIN_FAILED"));
        QVERIFY(!ConfigXml->DeviceInterface);
        runner->Stop();
        QVERIFY(!gate.Open());
        QCOMPARE(gate.Attempts(), 0);
    }

    void theFamilyTwoPasswordAndItsChange() {
        std::string password = "kept";
        std::string newPassword = "kept";
        app->Dialogs.Expect("TLogin717Form", [](QDialog& shown) {
            auto& dialog = static_cast<TLogin717Form&>(shown);
            Named<QLineEdit>(dialog, "PasswordEdit")->setText("old-pw");
            Named<QLineEdit>(dialog, "NewPasswordEdit")->setText("new-pw");
            Named<QLineEdit>(dialog, "ConfirmPasswordEdit")->setText("new-pw");
            Named<QPushButton>(dialog, "ChangeButton")->click();
        });
        QVERIFY(zel::DevicePrompts().AskDevicePassword(password, newPassword));
        QCOMPARE(password, std::string("old-pw"));
        QCOMPARE(newPassword, std::string("new-pw"));
        // Cancel leaves the caller's texts as they were.
        app->Dialogs.Expect("TLogin717Form", [](QDialog& shown) {
            auto& dialog = static_cast<TLogin717Form&>(shown);
            Named<QLineEdit>(dialog, "PasswordEdit")->setText("typed");
            dialog.CancelBTN()->click();
        });
        QVERIFY(!zel::DevicePrompts().AskDevicePassword(password, newPassword));
        QCOMPARE(password, std::string("old-pw"));
    }

    void aQuestionOfTheDeviceSideIsAYesNoBox() {
        app->Boxes.ExpectQuestion("Take over version 1.5?", false);
        QVERIFY(!zel::DevicePrompts().AskYesNo("Take over version 1.5?"));
        QCOMPARE(app->Boxes.Calls().back().Title, QStringLiteral("ZEL-Programmer"));
    }
};

ZEL_QTEST(LoginPromptsTest)
#include "LoginPromptsTest.moc"
