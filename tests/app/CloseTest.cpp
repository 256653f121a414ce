// Closing the main window: the quit question, the settings save, and a close while a device
// call runs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/MainForm.h"
#include "app/logic/workflows/DeviceActivity.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;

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
        // A close from a running operation asks nothing more and saves nothing.
        QVERIFY(!std::filesystem::exists(app.Folder.File("zelsettings.xml")));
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
};

ZEL_QTEST(CloseTest)
#include "CloseTest.moc"
