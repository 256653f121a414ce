// The whole road of reading a configuration: the operation button, the link pages and the
// dispatcher against the family 1 simulator, over a pseudo-terminal (direct cable) and over
// loopback TCP through the device's log-in; a connect that fails, and a Cancel on the wait page.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/ModemLoginForm.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStations.h"
#include "platform/MessageText.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {}  // namespace

// Runs a configuration read end to end. The test clicks through the load page, the link choice and
// the port or station page, and the dispatcher talks to a family 1 simulator that SimPeerRunner
// serves on a pseudo-terminal or a loopback TCP port. Each test calls PrepareWorld first, so the
// window uses the family 1 catalogue and settings under app->Folder; Seed then fills the device. A
// good read ends on the configuration menu with the device's document in ConfigXml. The failure
// and cancel cases check which page the form falls back to and what box was shown, and tests fail
// on any error the simulator or gate recorded.
class ReadFromDeviceTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    void PrepareWorld() { zel::test::UseFamily1World(*form, app->Folder); }

    // Uses the same two numbers as the Zel93III calls below. readsOverAPseudoTerminal expects the
    // name "Riverside" and one sensor from this seed.
    void Seed(zel::sim::Family1Sim& device) {
        zel::test::SeedFamily1Device(device, "ZEL93III", 1, 4);
    }

    void ReadOverTheCable(const std::string& port) {
        // Offering only `port` makes the port page's OK use it.
        app->Ports.Ports = {port};
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    // Picks the first remembered station. The caller registers it first with
    // RememberFamily1Station.
    void ChooseTheStation() {
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        zel::KeyValueList& list =
            *Named<zel::KeyValueList>(*Pages(*form).selectStationPage, "SubStationsList");
        list.setCurrentIndex(list.model()->index(0, 0));
        Named<QPushButton>(*Pages(*form).selectStationPage, "SelectStationOKBTN")->click();
    }

    static int SensorCount() {
        int count = 0;
        // Returns 0 when the document has no sensor list.
        if (ConfigXml->Sensors) {
            for ([[maybe_unused]] const TZelSensor& sensor : ConfigXml->Sensors->Items()) ++count;
        }
        return count;
    }

private slots:
    void readsOverAPseudoTerminal() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        Seed(device);
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        ReadOverTheCable(runner->SlaveName());
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        QCOMPARE(SensorCount(), 1);
        // A cable read leaves no open link in the document and stores the port it used in the
        // settings.
        QVERIFY(!ConfigXml->DeviceInterface);
        QCOMPARE(SettingsXml->Settings->ComPort, runner->SlaveName());
        runner->Stop();
        for (const std::string& error : device.Errors()) QFAIL(error.c_str());
    }

    void readsOverTcpThroughTheLogIn() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        Seed(device);
        zel::sim::LoginGate::Config config;
        config.user = "field";
        config.password = "pw-9";
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        // The station address points at the runner's loopback port. The log-in dialog is answered
        // with the gate's user and password, and afterwards the gate must report Open.
        zel::test::RememberFamily1Station("127.0.0.1:" + std::to_string(runner->Port()));
        app->Dialogs.Expect("TModemLoginForm", zel::test::LogIn("field", "pw-9"));
        ChooseTheStation();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(SensorCount(), 1);
        QCOMPARE(LinkKind, int(lkTcpIp));
        runner->Stop();
        QVERIFY(gate.Open());
        for (const std::string& error : gate.Errors()) QFAIL(error.c_str());
    }

    void aFailedConnectReturnsToThePortPage() {
        PrepareWorld();
        Named<QLabel>(*form, "StationCaptionLabel")->setText("North");
        app->Boxes.ExpectMessage("");
        // The test checks afterwards that the box shown had text and that the station caption was
        // cleared.
        ReadOverTheCable("/nonexistent/ttyZEL");
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
    }

    void aFailedTcpConnectReturnsToTheStationList() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::sim::LoginGate::Config config;
        // A silent gate never answers, so the connect stays on the wait page until the timer
        // presses Cancel after 300 ms. `waited` records that the wait page was current at that
        // moment.
        config.mode = zel::sim::LoginGate::Mode::Silent;
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        zel::test::RememberFamily1Station("127.0.0.1:" + std::to_string(runner->Port()));
        // Cancel on the wait page while the connect waits for the log-in.
        bool waited = false;
        QTimer::singleShot(300, form.get(), [this, &waited] {
            waited = form->CurrentPageId() == PageId::waitPage;
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        // Reported as cancelled, not as a failure of the read.
        app->Boxes.ExpectMessage(zel::Text("OPERATION_CANCELLED"));
        ChooseTheStation();
        QVERIFY(waited);
        // Cancel returns to the station list, reports in an information box and leaves no link in
        // the document.
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        QVERIFY(!ConfigXml->DeviceInterface);
        runner->Stop();
    }
};

ZEL_QTEST(ReadFromDeviceTest)
#include "ReadFromDeviceTest.moc"
