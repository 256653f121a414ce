// The signals taken while the window starts up: a box of the start-up (shown where nobody may
// see it) does not keep a SIGTERM waiting, and the window still receives the signal once it
// runs.

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <vector>

#include "app/QuitSignals.h"
#include "tests/uisupport/QtTestRegistry.h"

class QuitSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void ASignalWhileHeldEndsABoxAndWaitsForTheRelease() {
        std::vector<int> received;
        zel::QuitSignals quitSignals([&received](int signal) { received.push_back(signal); }, true);

        // The box stands for a start-up error: without the signal only a click would end it.
        QMessageBox box(QMessageBox::Critical, "zelprogrammer", "The settings cannot be read.");
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        bool timedOut = false;
        QTimer::singleShot(5000, &box, [&] {
            timedOut = true;
            box.done(0);
        });
        box.exec();
        QVERIFY(!timedOut);
        // A box opened after the signal returns at once too.
        QMessageBox later(QMessageBox::Warning, "zelprogrammer", "Kept aside.");
        QTimer::singleShot(5000, &later, [&] {
            timedOut = true;
            later.done(0);
        });
        later.exec();
        QVERIFY(!timedOut);
        QVERIFY(received.empty());

        quitSignals.Release();
        QTRY_COMPARE(received, std::vector<int>{SIGTERM});
        // From then on each one as it comes.
        ::raise(SIGHUP);
        QTRY_COMPARE(received, (std::vector<int>{SIGTERM, SIGHUP}));
    }
};

ZEL_QTEST(QuitSignalsTest)

#include "QuitSignalsTest.moc"
