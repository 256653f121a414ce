// Closing the main window: the quit question, the settings save, and a close while a device
// call runs. Once a cancelled operation has stopped, the close goes on as the close of an idle
// window whose quit question was answered Yes: the unsaved-changes question when there are
// edits, the settings saved, the end; against devices that have stopped answering.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/logic/workflows/DeviceActivity.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/WaitPage.h"
#include "dialogs/KeyValueList.h"
#include "model/Globals.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "platform/MessageText.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {

std::string T(const char* key) { return zel::Text(key); }

// A device call as the window runs one: marked busy, on the wait page, pumping events until
// the cancel flag rises or `limitMs` has passed. `during` runs while it is on the stack.
void FakeDeviceCall(TMainForm& form, int limitMs, const std::function<void()>& during) {
    zel::DeviceBusy busy(form.Activity());
    form.ShowPage(zel::PageId::waitPage);
    QElapsedTimer clock;
    clock.start();
    while (!form.CancelRequested && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    during();
}

// Closes the window once its wait page shows `statusKey`: the operation is then waiting for
// the device.
class CloseWhileWaiting {
public:
    CloseWhileWaiting(TMainForm& form, const char* statusKey) {
        QObject::connect(&poll_, &QTimer::timeout, &form, [this, &form, statusKey] {
            if (closed_ || form.CurrentPageId() != PageId::waitPage ||
                Named<QLabel>(*Pages(form).waitPage, "WaitLabel")->text() !=
                    zel::KeyText(statusKey))
                return;
            closed_ = true;
            form.close();
        });
        poll_.start(20);
    }
    bool Closed() const { return closed_; }

private:
    QTimer poll_;
    bool closed_ = false;
};

// The pump station of config_full.xml, read from a file through the load page: nothing
// unsaved.
bool LoadPumpStation(zel::test::AppFixture& app, TMainForm& form) {
    app.Folder.Write("pump.xml", zel::test::ReadWholeFile(
                                     zel::test::FixtureFolder::FixtureFile("config_full.xml")));
    form.ShowPage(PageId::loadPage);
    app.Files.ExpectOpen(QString::fromStdString(app.Folder.File("pump.xml")));
    Named<QPushButton>(*Pages(form).loadPage, "ReadConfigurationFromFileBTN")->click();
    return form.CurrentPageId() == PageId::configPage && !form.HasUnsavedChanges();
}

// The name of the second alarm's input, which the file leaves for the validation to fill in.
std::string SecondAlarmInputName() {
    const TZelAlarm* alarm = ConfigXml->Alarms ? ConfigXml->Alarms->First() : nullptr;
    if (alarm != nullptr) alarm = static_cast<const TZelAlarm*>(alarm->Next.get());
    if (alarm == nullptr || !alarm->Inputs || alarm->Inputs->First() == nullptr) return "?";
    return alarm->Inputs->First()->Name;
}

}  // namespace

class CloseTest : public QObject {
    Q_OBJECT

private slots:
    void noKeepsTheProgramAndItsPage() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        form->ShowPage(zel::PageId::loadPage);
        app.Boxes.ExpectQuestion(T("QUIT_PROGRAM"), false);
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        QCOMPARE(form->CurrentPageId(), zel::PageId::loadPage);
        QVERIFY(app.AllScriptsDone());
    }

    void yesWritesTheSettings() {
        zel::test::AppFixture app;
        app.Folder.Remove("zelsettings.xml");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        app.Boxes.ExpectQuestion(T("QUIT_PROGRAM"), true);
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QVERIFY(app.Folder.Read("zelsettings.xml").find("language=\"ENG\"") != std::string::npos);
        QVERIFY(app.AllScriptsDone());
    }

    void failedSave_data() {
        QTest::addColumn<bool>("quitAnyway");
        QTest::newRow("No keeps the program") << false;
        QTest::newRow("Yes quits without the settings") << true;
    }

    void failedSave() {
        QFETCH(bool, quitAnyway);
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        // Something the settings file cannot replace.
        app.Folder.Remove("zelsettings.xml");
        std::filesystem::create_directory(app.Folder.File("zelsettings.xml"));
        app.Boxes.ExpectQuestion(T("QUIT_PROGRAM"), true);
        app.Boxes.ExpectMessage("zelsettings.xml");
        app.Boxes.ExpectQuestion(T("QUIT_WITHOUT_SETTINGS"), quitAnyway);
        QCOMPARE(form->close(), quitAnyway);
        QCOMPARE(form->isVisible(), !quitAnyway);
        QVERIFY(app.AllScriptsDone());
    }

    void closeDuringDeviceCallWaitsForItsEnd() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        app.Folder.Remove("zelsettings.xml");
        TZelConfigXml* document = ConfigXml;
        TZelSettingsXml* settings = SettingsXml;
        app.Boxes.ExpectQuestion(T("QUIT_CANCEL_OPERATION"), true);
        bool checked = false;
        QTimer::singleShot(0, form.get(), [&] { form->close(); });
        FakeDeviceCall(*form, 5000, [&] {
            // The close only raised the cancel flag: window and documents are all there.
            checked = form->CancelRequested && form->isVisible() && ConfigXml == document &&
                      SettingsXml == settings;
        });
        QVERIFY(checked);
        QTRY_VERIFY(!form->isVisible());
        // Nothing unsaved: the close asks nothing more, and the settings are kept as a Yes to
        // the quit question keeps them.
        QVERIFY(std::filesystem::exists(app.Folder.File("zelsettings.xml")));
        QVERIFY(app.AllScriptsDone());
    }

    void closeDuringAWriteIsRefused() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->setEnabled(false);
        app.Boxes.ExpectMessage(T("QUIT_REFUSED_DEVICE_BUSY"));
        QTimer::singleShot(0, form.get(), [&] { form->close(); });
        bool visible = false;
        FakeDeviceCall(*form, 200, [&] { visible = form->isVisible(); });
        QVERIFY(visible);
        QVERIFY(!form->CancelRequested);
        QTest::qWait(20);
        QVERIFY(form->isVisible());
        QVERIFY(app.AllScriptsDone());
    }

    // A write that waits for a ZEL-717 which never shows its prompt, closed while it connects.
    void aWriteClosedWhileConnecting() {
        struct Case {
            const char* what;
            bool edited;
            bool quitAnyway;  // the answer to the unsaved-changes question, when asked
        };
        const Case cases[] = {
            {"an edit, No keeps the window and the edit", true, false},
            {"an edit, Yes quits and saves the settings", true, true},
            // What the write's validation filled in is no edit: nothing is asked.
            {"a file loaded and not edited", false, true},
        };
        for (const Case& c : cases) {
            zel::test::AppFixture app;
            std::unique_ptr<TMainForm> form = app.StartedForm();
            QVERIFY(form);
            zel::test::ShortenLinkPauses();
            QVERIFY2(LoadPumpStation(app, *form), c.what);
            QCOMPARE(SecondAlarmInputName(), std::string());
            if (c.edited) ConfigXml->Name = "Pump station South";
            app.Folder.Remove("zelsettings.xml");

            zel::sim::Family2Sim device(zel::sim::Family2Sim::Zel717("1.2"));
            device.GetFaults().silentLines = 1000;
            auto runner = zel::sim::SimPeerRunner::OnPty(device);
            // As after a read over the cable: the write goes straight to the device.
            OperationMode = omReadConfiguration;
            LinkKind = lkDirectCom;
            LinkTarget = runner->SlaveName();
            BaudRate = 9600;

            app.Boxes.ExpectQuestion(T("QUIT_CANCEL_OPERATION"), true);
            if (c.edited) app.Boxes.ExpectQuestion(T("QUIT_UNSAVED_CHANGES"), c.quitAnyway);
            const CloseWhileWaiting closing(*form, "CONNECTING");
            form->ShowPage(PageId::savePage);
            Named<QPushButton>(*Pages(*form).savePage, "WriteConfigurationToSubstationBTN")
                ->click();
            QVERIFY2(closing.Closed(), c.what);
            // The close goes on once the write has returned.
            QTRY_VERIFY2(app.Boxes.Done(), c.what);
            QTest::qWait(20);
            QVERIFY2(app.AllScriptsDone(), c.what);
            QVERIFY2(form->isVisible() == !c.quitAnyway, c.what);
            QVERIFY2(std::filesystem::exists(app.Folder.File("zelsettings.xml")) == c.quitAnyway,
                     c.what);
            // The validation did fill the name in, and the cancel is no news at a quit.
            QVERIFY2(!SecondAlarmInputName().empty(), c.what);
            for (const auto& call : app.Boxes.Calls())
                QVERIFY2(call.Text != zel::KeyText("WRITE_CANCELLED"), c.what);
            if (!c.quitAnyway) {
                QCOMPARE(form->CurrentPageId(), PageId::configPage);
                QCOMPARE(ConfigXml->Name, std::string("Pump station South"));
                QVERIFY(form->HasUnsavedChanges());
            }
            QVERIFY(!ConfigXml->DeviceInterface);
            runner->Stop();
        }
    }

    // A read through a remembered substation whose device never asks for the log-in: the
    // substation the user remembered survives the close.
    void aReadClosedWhileConnectingKeepsTheRememberedSubstation() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        zel::test::UseFamily1World(*form, app.Folder);
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::sim::LoginGate::Config config;
        config.mode = zel::sim::LoginGate::Mode::Silent;
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        zel::test::RememberFamily1Station("127.0.0.1:" + std::to_string(runner->Port()));
        app.Folder.Remove("zelsettings.xml");

        app.Boxes.ExpectQuestion(T("QUIT_CANCEL_OPERATION"), true);
        const CloseWhileWaiting closing(*form, "CONNECTING");
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        zel::KeyValueList& list =
            *Named<zel::KeyValueList>(*Pages(*form).selectStationPage, "SubStationsList");
        list.setCurrentIndex(list.model()->index(0, 0));
        Named<QPushButton>(*Pages(*form).selectStationPage, "SelectStationOKBTN")->click();
        QVERIFY(closing.Closed());
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(app.AllScriptsDone());
        const std::string settings = app.Folder.Read("zelsettings.xml");
        QVERIFY2(settings.find("Riverside") != std::string::npos, settings.c_str());
        QVERIFY(!ConfigXml->DeviceInterface);
        runner->Stop();
    }
};

ZEL_QTEST(CloseTest)
#include "CloseTest.moc"
