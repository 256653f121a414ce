// The window's workers (zel::Metronome, whose schedule MetronomeTest checks) at tear-down,
// and the transfer-progress step.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <memory>

#include "app/GsmView.h"
#include "app/MainForm.h"
#include "app/TerminalView.h"
#include "app/pages/WaitPage.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/Clock.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

class WorkersTest : public QObject {
    Q_OBJECT

private slots:
    void destroyingTheWindowWithRunningWorkersIsClean() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        int steps = 0;
        for (zel::Metronome* worker :
             {&Named<zel::TerminalView>(*form, "TerminalView")->Session().Worker(),
              &Named<zel::GsmView>(*form, "GsmView")->Watch().Worker(),
              &form->BytesTransmittedThread}) {
            worker->Start([&steps, window = form.get()] {
                ++steps;
                Named<QLabel>(*Pages(*window).waitPage, "WaitLabel")
                    ->setText(QString::number(steps));
            });
        }
        QTRY_VERIFY(steps >= 3);
        form.reset();
        // No step may come after the window is gone.
        const int before = steps;
        QTest::qWait(30);
        QCOMPARE(steps, before);
    }

    void transferProgressOnTheWaitPage() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        zel::VirtualClock clock;
        form->SetClock(clock);
        ConfigXml->DeviceInterface.reset(
            std::make_unique<TZelInterface>("ttyS9", &form->CancelRequested).release());
        TZelInterface& link = *ConfigXml->DeviceInterface;
        zel::WaitPage& page = *Pages(*form).waitPage;

        struct Step {
            int mode;
            const char* statusKey;  // the status the operation set
            int done, total;
            int afterSeconds;    // since the step before
            const char* amount;  // behind the status once data moves: "done/total" in KB
            const char* left;    // the time left; empty while nothing moves
            bool cancel;
            int barMaximum;  // 0: busy
            int barValue;
        };
        const Step steps[] = {
            // Nothing moved yet: the texts stay and the clock restarts.
            {6, "UPGRADING", 0, 8192, 30, "", "", true, 100, 0},
            {6, "UPGRADING", 4096, 8192, 10, "4/8", " 0:00:10", false, 100, 50},
            {1, "SAVING", 0, -1, 5, "", "", true, 0, 0},
            // No size known: the total is what has moved, and there is no estimate.
            {1, "SAVING", 2048, -1, 4, "2/2", "", true, 0, 0},
            // Other operations keep their status; the bar and the time left still show.
            {3, "READING", 1024, 4096, 3, "", " 0:00:21", true, 100, 25},
            // More moved than announced (a padded last block): never past 100 %.
            {1, "SAVING", 11264, 10240, 1, "11/11", " 0:00:00", true, 100, 100},
        };
        for (const Step& s : steps) {
            OperationMode = s.mode;
            page.Begin(s.statusKey);
            if (s.done == 0) form->StartTransferProgress();
            link.BytesTransferred = s.done;
            link.TotalBytes = s.total;
            clock.Advance(std::chrono::seconds(s.afterSeconds));
            form->UpdateTransferProgress();
            QString status = zel::KeyText(s.statusKey);
            if (const QStringList kb = QString(s.amount).split('/'); kb.size() == 2) {
                status += " (" + kb[0] + " KB " + zel::KeyText("FROM") + " " + kb[1] + " KB)";
            }
            QCOMPARE(Named<QLabel>(page, "WaitLabel")->text(), status);
            QCOMPARE(Named<QLabel>(page, "EstimatedLabel")->text(),
                     s.left[0] ? zel::KeyText("TIME_REMAINING") + s.left : QString());
            QCOMPARE(Named<QPushButton>(page, "WaitCancelBTN")->isEnabled(), s.cancel);
            QCOMPARE(Named<QProgressBar>(page, "WaitProgressBar")->maximum(), s.barMaximum);
            if (s.barMaximum > 0)
                QCOMPARE(Named<QProgressBar>(page, "WaitProgressBar")->value(), s.barValue);
            if (s.done == 0) QCOMPARE(form->TransferStartTime, clock.Now());
        }
        form->StopTransferProgress();
        QVERIFY(!form->BytesTransmittedThread.Running());
    }
};

ZEL_QTEST(WorkersTest)
#include "WorkersTest.moc"
