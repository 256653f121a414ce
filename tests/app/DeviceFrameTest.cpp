// The device-operation frame: busy start and end, Cancel and Main Menu while a device call
// pumps, exchanges that wait for the running call, the device side's hooks, and help inside a
// modal dialog.

#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/QtDialogRunner.h"
#include "app/QtHelpViewer.h"
#include "app/QtStepTimer.h"
#include "app/pages/WaitPage.h"
#include "dialogs/ModemLoginForm.h"
#include "exchange/DeviceSideHooks.h"
#include "link/LinkGlobals.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/sim/FdServing.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using std::chrono::milliseconds;
using zel::PageId;

using zel::test::Named;
using zel::test::Pages;

// Named rather than anonymous: the test class holds these types.
namespace device_frame_test {

// A serial link on a pseudo-terminal whose far end never answers: every wait for the device
// runs until its time-out, pumping the window's events, unless it is cancelled.
class SilentLine {
public:
    SilentLine() : pty_(zel::sim::OpenRawPty()) {}
    ~SilentLine() {
        for (int fd : {pty_.master, pty_.slave}) {
            if (fd >= 0) close(fd);
        }
    }
    // A link on the line, prepared by the window's hooks and open.
    std::unique_ptr<TZelInterface> Open(std::atomic<bool>* cancel) const {
        auto link = std::make_unique<TZelInterface>(pty_.slavePath, cancel);
        link->OpenSettleTime = milliseconds(0);
        zel::GetDeviceSideHooks().PrepareLink(*link);
        if (!link->OpenComPort(9600).empty()) return nullptr;
        return link;
    }

private:
    zel::sim::RawPty pty_;
};

// One wait for the device on the document's link, as an operation does it.
TZelInterface::WaitResult WaitForDevice(milliseconds limit) {
    std::uint8_t byte = 0;
    return ConfigXml->DeviceInterface->ReadByte(byte, limit);
}

}  // namespace device_frame_test

using namespace device_frame_test;

class DeviceFrameTest : public zel::test::StartedWindowTest {
    Q_OBJECT

private:
    SilentLine line;

    void AttachLink() {
        std::unique_ptr<TZelInterface> link = line.Open(&form->CancelRequested);
        QVERIFY(link);
        ConfigXml->DeviceInterface.reset(link.release());
    }

private slots:
    void busyStartShowsTheWaitPageAndBusyEndRestoresTheCursor() {
        Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->setEnabled(false);
        {
            zel::DeviceOperation operation(form->Services(), "CONNECTING");
            QCOMPARE(form->CurrentPageId(), PageId::waitPage);
            QCOMPARE(Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")->text(),
                     zel::KeyText("CONNECTING"));
            QVERIFY(Named<QLabel>(*Pages(*form).waitPage, "EstimatedLabel")->text().isEmpty());
            QCOMPARE(Named<QProgressBar>(*Pages(*form).waitPage, "WaitProgressBar")->maximum(), 0);
            QVERIFY(Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled());
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QVERIFY(form->Activity().Busy());
            operation.Status("READING");
            QCOMPARE(Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")->text(),
                     zel::KeyText("READING"));
            QVERIFY(!operation.Abandoned());
        }
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!form->Activity().Busy());
    }

    void theHooksGiveEveryLinkThePumpAndTheDialogs() {
        const zel::DeviceSideHooks& hooks = zel::GetDeviceSideHooks();
        QVERIFY(hooks.PrepareLink);
        QVERIFY(hooks.Prompts != nullptr);
        QCOMPARE(&zel::DevicePrompts(), hooks.Prompts);
        app->Boxes.ExpectQuestion("Overwrite?", true);
        QVERIFY(zel::DevicePrompts().AskYesNo("Overwrite?"));
        QCOMPARE(app->Boxes.Calls().back().Title, QStringLiteral("ZEL-Programmer"));
        // What a link says outside an operation comes up in a box.
        app->Boxes.ExpectMessage("Could not close comport");
        zel::NotifyUser("Could not close comport");
        form.reset();
        QCOMPARE(zel::GetDeviceSideHooks().Prompts, nullptr);
        zel::NotifyUser("nobody listens now");
    }

    void cancelDuringAPumpingCallEndsIt() {
        AttachLink();
        TZelInterface::WaitResult result{};
        const auto start = std::chrono::steady_clock::now();
        {
            zel::DeviceOperation operation(form->Services(), "CONNECTING");
            QTimer::singleShot(20, form.get(), [this] {
                QTest::mouseClick(Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN"),
                                  Qt::LeftButton);
            });
            result = WaitForDevice(milliseconds(5000));
        }
        QCOMPARE(result, TZelInterface::WaitResult::Cancelled);
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(3));
        QVERIFY(form->CancelRequested);
    }

    void mainMenuDuringACallClosesTheLinkOnlyAfterIt() {
        AttachLink();
        form->SetMenuCaption("DOWNLOAD_DATA");
        bool linkDuringCall = false;
        bool abandoned = false;
        TZelInterface::WaitResult result{};
        {
            zel::DeviceOperation operation(form->Services(), "READING");
            QTimer::singleShot(20, form.get(), [this] {
                form->LeaveDevicePage([this] {
                    form->SetMenuCaption("MAIN_MENU");
                    form->ShowPage(PageId::mainPage);
                });
            });
            result = WaitForDevice(milliseconds(5000));
            // The call still has its link, and the page has not changed under it.
            linkDuringCall = ConfigXml->DeviceInterface != nullptr;
            QCOMPARE(form->CurrentPageId(), PageId::waitPage);
            abandoned = operation.Abandoned();
        }
        QCOMPARE(result, TZelInterface::WaitResult::Cancelled);
        QVERIFY(linkDuringCall);
        QVERIFY(abandoned);
        // Once the call has unwound, the link goes and the main menu comes.
        QTRY_VERIFY(ConfigXml->DeviceInterface == nullptr);
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(), zel::KeyText("MAIN_MENU"));
    }

    void leavingWithoutACallClosesAtOnce() {
        AttachLink();
        bool left = false;
        form->LeaveDevicePage([&] { left = true; });
        QVERIFY(left);
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QVERIFY(!form->CancelRequested);
    }

    void aDeviceButtonDuringAPumpingStepWaitsForIt() {
        AttachLink();
        // A device call on a worker's step that pumps while it waits for the device, as a device
        // page's refresh does; meanwhile the user asks for another exchange on the same link,
        // which the window runs only once the call has returned. (The watches' own steps and
        // their idle waits are their controller tests'.)
        std::vector<std::string> events;
        QPushButton select(QStringLiteral("Select provider"));
        connect(&select, &QPushButton::clicked, form.get(), [&] {
            events.push_back("clicked");
            form->WhenDeviceIdle([&] {
                events.push_back(form->Activity().Busy() ? "exchange while busy" : "exchange");
            });
        });
        zel::Metronome worker(milliseconds(1), std::make_unique<zel::QtStepTimer>());
        worker.Start([&] {
            zel::DeviceCall call(form->Services());
            events.push_back("step");
            worker.Stop();
            QTimer::singleShot(10, &select, [&] { select.click(); });
            WaitForDevice(milliseconds(60));
            events.push_back(call.Abandoned() ? "step abandoned" : "step done");
        });
        QTRY_COMPARE(events.size(), std::size_t{4});
        QCOMPARE(events, (std::vector<std::string>{"step", "clicked", "step done", "exchange"}));
    }

    void helpInAModalDialogScrollsAndCloses() {
        zel::QtHelpViewer help;
        zel::QtDialogRunner runner(help);
        HelpFileName = app->Folder.File("help/TST/");
        std::string user, password;
        TModemLoginForm dialog(user, password, form.get());
        QWidget* shown = nullptr;
        bool visible = false;
        bool inDialog = false;
        bool longPage = false;
        int scrolled = -1;
        bool closed = false;
        bool dialogStayed = false;
        // Acts as the user once the dialog is up; whatever happens, the dialog closes.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; })) {
                QTest::keyClick(Named<QLineEdit>(dialog, "UserEdit"), Qt::Key_F1);
                shown = help.Window();
            }
            if (shown && QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; })) {
                visible = shown->isVisible();
                inDialog = shown->parentWidget() == &dialog;
                auto* browser = shown->findChild<QTextBrowser*>("HelpBrowser");
                longPage = browser->toPlainText().contains("[TST] Help line 80");
                browser->setFocus();
                QTest::keyClick(browser, Qt::Key_PageDown);
                QTest::keyClick(browser, Qt::Key_PageDown);
                scrolled = browser->verticalScrollBar()->value();
                QTest::keyClick(browser, Qt::Key_Escape);
                closed = !shown->isVisible();
                dialogStayed = dialog.isVisible();
            }
            dialog.reject();
        });
        QVERIFY(!runner.Run(dialog));
        QVERIFY(shown);
        QVERIFY(visible);
        QVERIFY(inDialog);
        QVERIFY(longPage);
        QVERIFY(scrolled > 0);
        QVERIFY(closed);
        QVERIFY(dialogStayed);
        // The help window outlives the dialog: it went back to the main window.
        QCOMPARE(help.Window()->parentWidget(), form.get());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

ZEL_QTEST(DeviceFrameTest)
#include "DeviceFrameTest.moc"
