// The actual-value page against the family 1 simulator over a pseudo-terminal: the operation
// button, the link pages, the dispatcher's branch, the rows a refresh shows (a failing one
// marks them), the toggle and the ways out. How the worker reads and fails is
// ActualValuesWatchTest's.

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>

#include "app/ActualValuesView.h"
#include "app/MainForm.h"
#include "app/logic/rows/TagRows.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {

// After the leading fields come two outputs of three fields each, and each output's middle field
// is what the value column shows. kSecondValues, for example, yields 7.75 and 3.
constexpr const char* kFirstValues = "D;14/12/26 10:00:00;11;1.5;0;12;-2.25;0;";
constexpr const char* kSecondValues = "D;14/12/26 10:00:05;13;7.75;0;14;3;0;";

}  // namespace

class ActualValuesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    std::unique_ptr<zel::sim::Family1Sim> device;
    // Declared after `device`, so on destruction the runner goes first and never serves a
    // destroyed device.
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

    // A device holding the known configuration, served on a pseudo-terminal.
    void StartDevice(std::optional<std::string> values) {
        // Any previous runner is stopped before the world is prepared for the new device.
        runner.reset();
        const std::string prepared = zel::test::PrepareFamily1World(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        runner.reset();  // the old device goes only after its runner
        device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        const std::string seeded = zel::test::SeedFamily1(*device);
        QVERIFY2(seeded.empty(), seeded.c_str());
        // nullopt is also accepted here; SetValues(std::nullopt) is how a test makes refreshes
        // fail.
        device->SetActualValues(std::move(values));
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        // The pseudo-terminal becomes the only port offered, so OK on the port page opens it.
        app->Ports.Ports = {runner->SlaveName()};
    }

    void SetValues(std::optional<std::string> values) {
        // The change goes through the runner's Locked call rather than touching the device
        // directly while the runner serves it.
        runner->Locked([&] { device->SetActualValues(std::move(values)); });
    }

    // The main menu's button, the direct cable, OK on the port page.
    void ReadActualValues() {
        form->ShowPage(PageId::mainPage);
        // The click order matters: the read button leads to the modem page, the direct-cable
        // button to the port page, and only then is OK pressed.
        Named<QPushButton>(*Pages(*form).mainPage, "ReadActualValuesBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    // The cells of one column of the table, top to bottom.
    QStringList Cells(int column) const {
        QStringList cells;
        const zel::ActualValueModel& model =
            *Named<zel::ActualValueTable>(*Pages(*form).actualPage, "ActualValueList")->Model();
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }
    QStringList ValueCells() const { return Cells(zel::actualValueListValue); }
    QStringList StatusCells() const { return Cells(zel::actualValueListStatus); }

    // The page's watch, whose steps the test runs itself.
    zel::ActualValuesWatch& Watch() const {
        return Named<zel::ActualValuesView>(*form, "ActualValuesView")->Watch();
    }

    bool Connected() const {
        // All three must hold: the worker runs, the configuration holds a device interface, and
        // the toggle offers to disconnect.
        return Watch().Worker().Running() && ConfigXml->DeviceInterface != nullptr &&
               Named<QPushButton>(*Pages(*form).actualPage, "ActualValuesConnectToggleBTN")
                       ->text() == QString::fromStdString(zel::Text("DISCONNECT_BTN"));
    }

    bool Disconnected() const {
        // The status label is checked as well, because a failure path must also reset what the
        // page tells the user.
        return !Watch().Worker().Running() && ConfigXml->DeviceInterface == nullptr &&
               Named<QPushButton>(*Pages(*form).actualPage, "ActualValuesConnectToggleBTN")
                       ->text() == QString::fromStdString(zel::Text("CONNECT_BTN")) &&
               Named<QLabel>(*Pages(*form).actualPage, "ActualValuesStatusLBL")->text() ==
                   QString::fromStdString(zel::Text("DISCONNECTED_STATUS_LBL"));
    }

    static int SensorCount() {
        int count = 0;
        if (ConfigXml->Sensors) {
            // Counts by iterating the items, and gives 0 when the configuration has no sensors at
            // all.
            for ([[maybe_unused]] const TZelSensor& sensor : ConfigXml->Sensors->Items()) ++count;
        }
        return count;
    }

    void StopDevice() {
        // Some tests never start a device, so there is no runner to stop.
        if (!runner) return;
        runner->Stop();
        // The simulator's recorded errors are read only after the runner has stopped, so none is
        // missed.
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
    }

private slots:
    void toggleTwiceKeepsTheConfigurationAndClosesTheLink() {
        StartDevice(kFirstValues);
        ReadActualValues();
        QVERIFY(Connected());
        Named<QPushButton>(*Pages(*form).actualPage, "ActualValuesConnectToggleBTN")->click();
        QVERIFY(Disconnected());
        QCOMPARE(form->CurrentPageId(), PageId::actualPage);
        // Connect again (a new read), then disconnect.
        Named<QPushButton>(*Pages(*form).actualPage, "ActualValuesConnectToggleBTN")->click();
        QVERIFY(Connected());
        QCOMPARE(form->CurrentPageId(), PageId::actualPage);
        Named<QPushButton>(*Pages(*form).actualPage, "ActualValuesConnectToggleBTN")->click();
        QVERIFY(Disconnected());
        // After two connects and disconnects, the configuration prepared by PrepareFamily1World is
        // still there unchanged: one sensor, the same name.
        QCOMPARE(SensorCount(), 1);
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        StopDevice();
    }

    void aValueIsShownOnlyOnceTheDeviceGaveIt() {
        // The answer holds the first output's fields only.
        StartDevice("D;14/12/26 10:00:00;11;1.5;0;");
        ReadActualValues();
        QCOMPARE(form->CurrentPageId(), PageId::actualPage);
        QVERIFY(Connected());
        QCOMPARE(Named<QLabel>(*Pages(*form).actualPage, "ActualValuesStatusLBL")->text(),
                 QString::fromStdString(zel::Text("CONNECTED_STATUS_LBL")));
        const QString notRead = QString::fromStdString(zel::Text("STS_NOT_READ"));
        const QString ok = QString::fromStdString(zel::Text("STS_OK"));
        // Before the first answer: nothing read, no 0 shown.
        QCOMPARE(ValueCells(), (QStringList{"", ""}));
        QCOMPARE(StatusCells(), (QStringList{notRead, notRead}));
        // The test drives one refresh step by hand instead of waiting for the worker's timing.
        Watch().UpdateActualValues();
        // The answer held only the first output, so the second stays blank and not read, rather
        // than showing 0.
        QCOMPARE(ValueCells(), (QStringList{"1.5", ""}));
        QCOMPARE(StatusCells(), (QStringList{ok, notRead}));
        SetValues(kSecondValues);
        Watch().UpdateActualValues();
        QCOMPARE(ValueCells(), (QStringList{"7.75", "3"}));
        QCOMPARE(StatusCells(), (QStringList{ok, ok}));
        // A failed refresh keeps the last values, marked as not current. The page says it is
        // disconnected (the link closed) before the failure, which names its cause, is shown.
        SetValues(std::nullopt);
        bool disconnectedUnderTheBox = false;
        // The callback runs while the box is up and records whether the page had already switched
        // to disconnected.
        app->Boxes.ExpectMessage(
            zel::FormatText(zel::Text("ACTUAL_VALUES_STOPPED"), {zel::Text("CONNECT_BTN")}),
            [&] { disconnectedUnderTheBox = Disconnected(); });
        Watch().UpdateActualValues();
        QVERIFY(app->Boxes.Done());
        QVERIFY(disconnectedUnderTheBox);
        // Exactly one box: the failure must not also raise a second message for the link closing.
        QCOMPARE(app->Boxes.Calls().size(), std::size_t(1));
        QVERIFY(Disconnected());
        QCOMPARE(ValueCells(), (QStringList{"7.75", "3"}));
        const QString stale = QString::fromStdString(
            zel::FormatText(zel::Text("STS_NOT_CURRENT"), {zel::Text("STS_OK")}));
        // Both rows keep their last values, but the status wraps the OK text in the not-current
        // format.
        QCOMPARE(StatusCells(), (QStringList{stale, stale}));
        StopDevice();
    }

    void anUnreachablePortLeavesThePageDisconnectedAndEmpty() {
        const std::string prepared = zel::test::PrepareFamily1World(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        app->Ports.Ports = {"/dev/zel-no-such-port"};
        // Opening the missing port is expected to raise one message box.
        app->Boxes.ExpectMessage("");
        ReadActualValues();
        QCOMPARE(form->CurrentPageId(), PageId::actualPage);
        QVERIFY(Disconnected());
        // No link was made, so the table has no rows at all.
        QVERIFY(ValueCells().isEmpty());
    }

    void cancelAndMainMenuCloseTheLink() {
        StartDevice(kFirstValues);
        ReadActualValues();
        QVERIFY(Connected());
        Named<QPushButton>(*Pages(*form).actualPage, "MainMenuActualValuesBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QVERIFY(!Watch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);

        ReadActualValues();
        QVERIFY(Connected());
        Named<QPushButton>(*Pages(*form).actualPage, "CancelActualBTN")->click();
        // Cancel steps back to the port page instead of the main menu, and it too stops the worker
        // and drops the interface.
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!Watch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        // Main Menu while disconnected only returns.
        form->ShowPage(PageId::actualPage);
        // With no link open, the Main Menu button only changes the page.
        Named<QPushButton>(*Pages(*form).actualPage, "MainMenuActualValuesBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        StopDevice();
    }
};

ZEL_QTEST(ActualValuesTest)
#include "ActualValuesTest.moc"
