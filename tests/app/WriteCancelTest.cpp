// A Cancel belongs to the write it was pressed in, in the window against a ZEL-717 simulator
// over a pseudo-terminal: a write cancelled while connecting says that nothing was written,
// and the next write, refused before it connects, says its own reason; a Cancel in the
// write's device-password dialog says that nothing was written too.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/pages/MenuPages.h"
#include "app/pages/WaitPage.h"
#include "dialogs/Login717Form.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

class WriteCancelTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The save page's write, over the link chosen before.
    void Write() {
        form->ShowPage(PageId::savePage);
        Named<QPushButton>(*Pages(*form).savePage, "WriteConfigurationToSubstationBTN")->click();
    }

    // The command lines the device received (the bare CRs that ask for its prompt left out).
    static int CommandLines(const zel::sim::Family2Sim& device) {
        return static_cast<int>(std::ranges::count_if(
            device.Received(), [](const std::string& line) { return !line.empty(); }));
    }

private slots:
    void aCancelWhileConnectingAnswersOnlyForItsOwnWrite() {
        zel::test::ShortenLinkPauses();
        QVERIFY(OpenFixture("config_full.xml"));
        // A ZEL-717 that never shows its prompt: the connect waits for it.
        zel::sim::Family2Sim device(zel::sim::Family2Sim::Zel717("1.2"));
        device.GetFaults().silentLines = 1000;
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        // As after a read over the cable: the write goes straight to the device.
        OperationMode = omReadConfiguration;
        LinkKind = lkDirectCom;
        LinkTarget = runner->SlaveName();
        BaudRate = 9600;

        // Cancel once the wait page says it is connecting.
        bool pressed = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, form.get(), [this, &pressed] {
            if (pressed || form->CurrentPageId() != PageId::waitPage ||
                Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")->text() !=
                    zel::KeyText("CONNECTING"))
                return;
            pressed = true;
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        poll.start(20);
        // What a technician needs to know: the device keeps what it had.
        app->Boxes.ExpectMessage(zel::Text("WRITE_CANCELLED"));
        Write();
        poll.stop();
        QVERIFY(pressed);
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!ConfigXml->DeviceInterface);
        QCOMPARE(CommandLines(device), 0);

        // A tag whose answer cannot fit the link's buffer: the write refuses it before it
        // connects, and says so, not that it was cancelled.
        ConfigXml->Sensors->First()->Outputs->First()->Name = std::string(300, 't');
        app->Boxes.ExpectMessage(zel::Text("SYS_CONFIG_UPDATE_FAILED"));
        Write();
        const auto& refusal = app->Boxes.Calls().back();
        QVERIFY2(!refusal.Text.contains(zel::KeyText("OPERATION_CANCELLED")),
                 qPrintable(refusal.Text));
        QVERIFY2(refusal.Text.contains(QStringLiteral("A1")), qPrintable(refusal.Text));
        QCOMPARE(refusal.BoxKind, zel::MessageBoxes::Kind::Error);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(CommandLines(device), 0);
        runner->Stop();
    }

    // Cancel in the device-password dialog of a write: no log-in was tried and nothing was
    // sent, so the box says what the write's own Cancel says, not that a log-in failed.
    void aCancelInTheDevicePasswordDialogSaysNothingWasWritten() {
        zel::test::ShortenLinkPauses();
        QVERIFY(OpenFixture("config_full.xml"));
        zel::sim::Family2Sim device(zel::sim::Family2Sim::Zel717("1.2"));
        device.SetPromptOnConnect(true);
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        OperationMode = omReadConfiguration;
        LinkKind = lkDirectCom;
        LinkTarget = runner->SlaveName();
        BaudRate = 9600;

        app->Dialogs.Expect("TLogin717Form", [](QDialog& shown) {
            auto& dialog = static_cast<TLogin717Form&>(shown);
            Named<QLineEdit>(dialog, "PasswordEdit")->setText("typed");
            dialog.CancelBTN()->click();
        });
        app->Boxes.ExpectMessage(zel::Text("WRITE_CANCELLED"));
        Write();
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!ConfigXml->DeviceInterface);
        // The identity only: no password, no setting.
        QCOMPARE(CommandLines(device), 1);
        QCOMPARE(device.CountStartingWith("SYID"), 1);
        runner->Stop();
        for (const std::string& error : device.Errors()) QFAIL(error.c_str());
    }
};

ZEL_QTEST(WriteCancelTest)
#include "WriteCancelTest.moc"
