// The GSM and GPS pages against a family 1 device over a pseudo-terminal, its GSM modem on
// internal port 2 and its GPS receiver on port 1: the maintenance buttons, the link pages,
// the dispatcher's branches, what the refresh shows, the operator and band selections, the
// device's tests and the ways out; the GPS page of ZEL-070 stations, whose receiver is a
// configured sensor, and of zelsim's ZEL-070. The workflows' own rules are tested without a window
// (tests/uilogic/workflows/GsmGpsWatchTest.cpp).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GpsView.h"
#include "app/GsmView.h"
#include "app/MainForm.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/pages/GsmGpsPages.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "exchange/DeviceSideHooks.h"
#include "link/Zel935xxFrames.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/GpsSim.h"
#include "tests/sim/GsmModemSim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/ZelsimProcess.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;

using std::chrono::milliseconds;
using zel::PageId;
using Redirect = zel::sim::Family4Sim::Redirect;

// Drives the GSM and GPS pages end to end against simulated devices served over a pseudo-terminal,
// clicking the real buttons and checking pages, fields, the simulators' state and the message
// boxes. StartDevice builds a family 1 device with a GSM modem and a GPS receiver on internal
// ports. It also shortens the link's GSM pauses and the watches' read pauses, and it must run
// before any helper that opens a page. Each test then calls the watches' update steps itself
// rather than waiting for a timer. StopDevice stops the runner before reading each simulator's
// errors. The ZEL-070 tests build their own family 4 device, or start zelsim, and stop it
// themselves.
class GsmGpsPagesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<zel::sim::GsmModemSim> modem;
    std::unique_ptr<zel::sim::GpsSim> gps;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

    void StartDevice() {
        // Stops any runner still serving from an earlier test before the world is prepared again.
        runner.reset();
        const std::string prepared = zel::test::PrepareFamily1World(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
        // Wraps the existing PrepareLink hook, so each link first gets its usual preparation and
        // only then has its GSM settle and command pauses cut to 20 ms to keep the tests short.
        hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
            prepare(link);
            link.GsmSettleTime = milliseconds(20);
            link.GsmCommandPause = milliseconds(20);
        };
        zel::SetDeviceSideHooks(hooks);
        // With no read or select pauses, each UpdateGsmInfo or UpdateGpsInfo call the test makes
        // performs its reading straight away.
        SignalWatch().ReadPause = milliseconds(0);
        SignalWatch().SelectPause = milliseconds(0);
        GpsWatch().ReadPause = milliseconds(0);

        runner.reset();  // the old device goes only after its runner
        device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        const std::string seeded = zel::test::SeedFamily1(*device);
        QVERIFY2(seeded.empty(), seeded.c_str());
        modem = std::make_unique<zel::sim::GsmModemSim>();
        // The modem answers after 2 ms, and its two operators become the provider list's entries
        // after the automatic one.
        modem->SetAnswerDelay(milliseconds(2));
        modem->SetSignal(20, 1);
        modem->SetOperators({{1, "Telco One", "T1", "26201"}, {2, "Other Net", "ON", "26202"}});
        gps = std::make_unique<zel::sim::GpsSim>();
        gps->SetInterval(milliseconds(40));
        gps->SetPosition("5230.000", 'N', "01323.400", 'W', 7);
        // The modem sits on internal port 2 and the receiver on port 1; the GSM and GPS pages
        // reach them through the device.
        device->AttachInternalPort(2, modem.get());
        device->AttachInternalPort(1, gps.get());
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        // The pseudo-terminal's slave is the only port offered, so the port page's OK connects to
        // this device.
        app->Ports.Ports = {runner->SlaveName()};
    }

    void StopDevice() {
        // The runner is stopped first, so the simulators' error lists are read only after nothing
        // is serving them. The first recorded error fails the test and returns from StopDevice.
        runner->Stop();
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
        for (const std::string& error : modem->Errors()) QFAIL(error.c_str());
        for (const std::string& error : gps->Errors()) QFAIL(error.c_str());
    }

    zel::SignalStrengthPage& Signal() const { return *Pages(*form).signalStrengthPage; }
    // The pages' watches, whose steps the test runs itself.
    zel::GsmSignalWatch& SignalWatch() const {
        // Finds the GSM view by its object name and hands out its watch, so the test can set
        // pauses and run update steps.
        return Named<zel::GsmView>(*form, "GsmView")->Watch();
    }
    zel::GpsWatch& GpsWatch() const { return Named<zel::GpsView>(*form, "GpsView")->Watch(); }

    // Goes from the maintenance menu through the port page to the GSM page, checking the page
    // after each click.
    void OpenGsm() {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "GSMInfoSubstationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::GSMPage);
    }

    // The maintenance menu's GPS button, a direct link to the family 4 protocol's port, OK.
    void OpenFamily4Gps() {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "GPSInfoSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        // Picks family 4's entry by the index FamilyChoiceIndex gives it, not by a fixed row.
        Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(4));
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    // Needs the GPS page in front and its worker running. It runs one reading itself before
    // comparing the three fields as text.
    void ExpectPosition(const char* latitude, const char* longitude, const char* satellites) {
        QCOMPARE(form->CurrentPageId(), PageId::gpsinfoPage);
        QVERIFY(GpsWatch().Worker().Running());
        GpsWatch().UpdateGpsInfo();
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "LatitudePos")->text(),
                 QString(latitude));
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "LongitudePos")->text(),
                 QString(longitude));
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "SatelliteCount")->text(),
                 QString(satellites));
    }

    // Collects the item texts in list order, so a whole list compares in one QCOMPARE.
    static QStringList Entries(const QListWidget& list) {
        QStringList entries;
        for (int i = 0; i < list.count(); ++i) entries << list.item(i)->text();
        return entries;
    }

private slots:
    void theSignalPageShowsTheModemAndSelects() {
        StartDevice();
        OpenGsm();
        // The caption shows the station name that PrepareFamily1World gave the world.
        QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(), QString("Riverside"));
        // For this device the TCP and NTP test buttons stay disabled, while the SMS test button is
        // enabled.
        QVERIFY(!Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestTCPBTN")->isEnabled());
        QVERIFY(!Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestNTPBTN")->isEnabled());
        QVERIFY(Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestSMSBTN")->isEnabled());

        Named<QPushButton>(*Pages(*form).GSMPage, "GSMSignalFreqProviderBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::signalStrengthPage);
        QVERIFY(SignalWatch().Worker().Running());
        SignalWatch().UpdateGsmInfo();
        QCOMPARE(Named<QProgressBar>(Signal(), "SignalStrengthBAR")->value(), 64);
        QCOMPARE(Named<QProgressBar>(Signal(), "SignalStrengthBAR")->property("barColour").toString(), QString("#00ff00"));
        QCOMPARE(Named<QProgressBar>(Signal(), "SignalQualityBAR")->value(), 85);
        QCOMPARE(Named<QLineEdit>(Signal(), "SignalProviderTXT")->text(), QString("Telco"));
        QCOMPARE(Named<QLineEdit>(Signal(), "FreqBandTXT")->text(), QString("mono-band mode 1800 MHz"));
        QCOMPARE(Entries(*Named<QListWidget>(Signal(), "AvailableFreqBandsLB")),
                 (QStringList{"mono-band mode 850 MHz", "mono-band mode 1800 MHz",
                              "dual-band mode 900E (extended) / 1800 MHz"}));
        // The row is chosen by the band's number: the modem's current band 2 is the second entry.
        QCOMPARE(Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->currentRow(), 1);  // band 2, by its number
        QCOMPARE(Entries(*Named<QListWidget>(Signal(), "AvailableProvidersLB")),
                 (QStringList{QString::fromStdString(zel::Text("AUTOMATIC")), "Telco One",
                              "Other Net"}));
        // Row 0 is the automatic entry, which precedes the modem's operators.
        QCOMPARE(Named<QListWidget>(Signal(), "AvailableProvidersLB")->currentRow(), 0);

        // The band list's third entry is band 5.
        Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->setCurrentRow(2);
        Named<QPushButton>(Signal(), "SelectFreqBandBTN")->click();
        // Every read of a simulator's state goes through runner->Locked, which returns the
        // lambda's value.
        QCOMPARE(runner->Locked([&] { return modem->Band(); }), 5);
        // After a selection the band list is empty until the next reading fills it again, and the
        // worker is running, not paused.
        QCOMPARE(Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->count(), 0);
        QVERIFY(!SignalWatch().Worker().Paused());
        SignalWatch().UpdateGsmInfo();
        // The next reading marks row 2, the band the modem now uses.
        QCOMPARE(Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->currentRow(), 2);

        Named<QListWidget>(Signal(), "AvailableProvidersLB")->setCurrentRow(2);
        Named<QPushButton>(Signal(), "SelectProviderBTN")->click();
        // Choosing the third provider, "Other Net", leaves the modem in mode 1.
        QCOMPARE(runner->Locked([&] { return modem->Mode(); }), 1);

        // Cancel returns to the GSM page and stops the worker but keeps the link open; only the
        // main menu button closes it.
        Named<QPushButton>(Signal(), "SignalStrengthCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::GSMPage);
        QVERIFY(!SignalWatch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface != nullptr);
        Named<QPushButton>(*Pages(*form).GSMPage, "MainMenuGSMInfoBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        StopDevice();
    }

    void aBandChosenWhileTheReadRunsIsSentAfterIt() {
        StartDevice();
        OpenGsm();
        Named<QPushButton>(*Pages(*form).GSMPage, "GSMSignalFreqProviderBTN")->click();
        SignalWatch().UpdateGsmInfo();
        QCOMPARE(Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->count(), 3);
        // The user chooses band 5 while the next reading holds the link (its waits serve the
        // window): the choice waits for the reading, then goes out; no box comes up.
        bool chosen = false;
        QTimer::singleShot(5, form.get(), [&] {
            QVERIFY(form->Activity().Busy());
            QVERIFY(ConfigXml->ExchangeRunning());
            Named<QListWidget>(Signal(), "AvailableFreqBandsLB")->setCurrentRow(2);
            Named<QPushButton>(Signal(), "SelectFreqBandBTN")->click();
            chosen = true;
        });
        SignalWatch().UpdateGsmInfo();
        // The reading returns only after the timer's click has run.
        QVERIFY(chosen);
        // The band goes out only after the reading ends, so both checks wait with QTRY.
        QTRY_COMPARE(runner->Locked([&] { return modem->Band(); }), 5);
        QTRY_VERIFY(!SignalWatch().Worker().Paused());
        QVERIFY(app->Boxes.Calls().empty());
        Named<QPushButton>(Signal(), "MainMenuSignalStrengthBTN")->click();
        StopDevice();
    }

    // The device is set to pass the SMS test, and the success box is expected before the click
    // because the click runs the whole test before it returns.
    void aDeviceTestShowsItsResult() {
        StartDevice();
        runner->Locked([&] {
            device->SetTest(zel::code935xx::SendTestSms,
                            {zel::sim::Family1Sim::TestOutcome::Pass, 1});
        });
        OpenGsm();
        app->Boxes.ExpectMessage(zel::Text("TEST_SMS_SENDED"));
        Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestSMSBTN")->click();
        QVERIFY(app->Boxes.Done());
        QCOMPARE(form->CurrentPageId(), PageId::GSMPage);
        // The GSM page's Cancel, unlike its main menu button, closes the link and goes back to the
        // port page.
        Named<QPushButton>(*Pages(*form).GSMPage, "GSMInfoCancelBTN")->click();
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        StopDevice();
    }

    void aCancelledTestLeavesTheNextTestItsOwn() {
        StartDevice();
        // A test the device keeps running until it is cancelled.
        runner->Locked([&] {
            device->SetTest(zel::code935xx::SendTestSms,
                            {zel::sim::Family1Sim::TestOutcome::Pass, 1000000});
        });
        OpenGsm();
        bool pressed = false;
        // Every 10 ms the timer checks whether the window's activity is busy; once it is, it
        // presses the wait page's Cancel. The pressed flag keeps it to one press.
        QTimer poll;
        connect(&poll, &QTimer::timeout, form.get(), [&] {
            if (pressed || !form->Activity().Busy()) return;
            pressed = true;
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        poll.start(10);
        app->Boxes.ExpectMessage(zel::Text("OPERATION_CANCELLED"));
        // The click returns only after the cancelled test and its box are done, so the poll is
        // stopped afterwards.
        Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestSMSBTN")->click();
        poll.stop();
        QVERIFY(pressed);
        QVERIFY(app->Boxes.Done());
        // A cancelled test ends in an information box, not an error.
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        // The next test is not ended by the earlier Cancel.
        runner->Locked([&] {
            device->SetTest(zel::code935xx::SendTestSms,
                            {zel::sim::Family1Sim::TestOutcome::Pass, 1});
        });
        app->Boxes.ExpectMessage(zel::Text("TEST_SMS_SENDED"));
        Named<QPushButton>(*Pages(*form).GSMPage, "GSMTestSMSBTN")->click();
        QVERIFY(app->Boxes.Done());
        Named<QPushButton>(*Pages(*form).GSMPage, "MainMenuGSMInfoBTN")->click();
        StopDevice();
    }

    // Without a protocol choice the port page connects to the family 1 device from StartDevice.
    void theGpsPageShowsThePosition() {
        StartDevice();
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "GPSInfoSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::gpsinfoPage);
        QVERIFY(GpsWatch().Worker().Running());
        GpsWatch().UpdateGpsInfo();
        // The receiver's latitude "5230.000" is 52 degrees 30.000 minutes, which is 52.5.
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "LatitudePos")->text(),
                 QString("52.5"));
        // "01323.400" is 13 degrees 23.4 minutes, which is 13.39, and it is negative because it is
        // west.
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "LongitudePos")->text(),
                 QString("-13.39"));
        QCOMPARE(Named<QLineEdit>(*Pages(*form).gpsinfoPage, "SatelliteCount")->text(),
                 QString("7"));
        // The GPS page's Cancel stops the worker, closes the link and returns to the port page.
        Named<QPushButton>(*Pages(*form).gpsinfoPage, "GPSInfoCancelBTN")->click();
        QVERIFY(!GpsWatch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        StopDevice();
    }

    void aZel070WithoutAGpsSensorSaysSo() {
        // A ZEL-070 whose configuration has sensors, none of them the GPS receiver.
        const std::string prepared = zel::test::PrepareFamily4World(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        zel::sim::Family4Sim zel70(zel::sim::Family4Sim::Zel70(1, 5));
        zel70.InfoFile() = zel::sim::FullInfo070("ZEL70", 1, 5, 4711, true).Bytes();
        zel70.ConfigImage() = zel::sim::CanonicalImage070("ZEL70", 1, 5).Bytes();
        // This test runs its own device, so it stops this runner and checks this simulator's
        // errors itself instead of calling StopDevice.
        auto serving = zel::sim::SimPeerRunner::OnPty(zel70);
        app->Ports.Ports = {serving->SlaveName()};
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "GPSInfoSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(4));
        // The refusal box is expected before OK because OK connects, reads and refuses before it
        // returns.
        app->Boxes.ExpectMessage(zel::Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QVERIFY(app->Boxes.Done());
        // After the refusal the worker is stopped, the link is closed and the port page stays in
        // front.
        QVERIFY(!GpsWatch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        serving->Stop();
        for (const std::string& error : zel70.Errors()) QFAIL(error.c_str());
    }

    // A ZEL-070 station made from the shipped catalogue: its receiver is asked on the internal
    // port of the station's first GPS receiver sensor, whatever sensors come before it; a
    // station without one is refused once it has been connected and read.
    void aZel070AsksItsReceiverWhereTheStationHasIt_data() {
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<int>("askedPort");  // 0: refused
        QTest::newRow("a Modbus sensor on COM 0 first, then the receiver")
            << QStringList{"Modbus sensor", "GPS receiver"} << 3;
        QTest::newRow("the receiver alone") << QStringList{"GPS receiver"} << 3;
        QTest::newRow("no receiver") << QStringList{"Modbus sensor", "Battery voltage"} << 0;
    }

    void aZel070AsksItsReceiverWhereTheStationHasIt() {
        QFETCH(QStringList, sensors);
        QFETCH(int, askedPort);
        const std::string prepared = zel::test::PrepareShippedWorld(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        // PrepareShippedWorld comes without StartDevice, so the GPS read pause is zeroed here.
        GpsWatch().ReadPause = milliseconds(0);
        zel::sim::Family4Sim zel70(zel::sim::Family4Sim::Zel70(2, 0));
        zel70.InfoFile() = zel::sim::FullInfo070("ZEL70", 2, 0, 4711, true).Bytes();
        std::vector<std::string> drivers;
        // The sensor names from the data row are passed as driver names, in order, to seed the
        // station's configuration.
        for (const QString& sensor : sensors) drivers.push_back(sensor.toStdString());
        const std::string seeded = zel::test::SeedFamily4(zel70, drivers);
        QVERIFY2(seeded.empty(), seeded.c_str());
        // A receiver on every internal port but the modem's: the port asked shows.
        zel::sim::GpsSim receiver1, receiver3;
        for (zel::sim::GpsSim* receiver : {&receiver1, &receiver3}) {
            receiver->SetInterval(milliseconds(40));
            receiver->SetPosition("5230.000", 'N', "01323.400", 'W', 7);
        }
        zel70.AttachInternalPort(1, &receiver1);
        zel70.AttachInternalPort(3, &receiver3);
        auto serving = zel::sim::SimPeerRunner::OnPty(zel70);
        app->Ports.Ports = {serving->SlaveName()};

        // Only the refused row expects a box; the other rows would fail on an unexpected one.
        if (askedPort == 0) app->Boxes.ExpectMessage(zel::Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
        OpenFamily4Gps();
        if (askedPort == 0) {
            QVERIFY(app->Boxes.Done());
            QVERIFY(!GpsWatch().Worker().Running());
            QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
            // Refused after the configuration was read.
            QCOMPARE(ConfigXml->Name, std::string("Lake Station"));
            QVERIFY(!serving->Locked([&] { return zel70.LastRedirect().has_value(); }));
        } else {
            ExpectPosition("52.5", "-13.39", "7");
            // value_or avoids an exception when no redirect was recorded; the port of the last
            // redirect is compared with the row's port.
            QCOMPARE(
                serving->Locked([&] { return zel70.LastRedirect().value_or(Redirect{}).port; }),
                askedPort);
            // With both receivers reporting the same position, only the redirect's port tells
            // which one was asked.
            Named<QPushButton>(*Pages(*form).gpsinfoPage, "GPSInfoCancelBTN")->click();
        }
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        serving->Stop();
        for (const std::string& error : zel70.Errors()) QFAIL(error.c_str());
        for (const std::string& error : receiver1.Errors()) QFAIL(error.c_str());
        for (const std::string& error : receiver3.Errors()) QFAIL(error.c_str());
    }

    // The simulator a person tries the program with: its ZEL-070 with a GPS receiver shows the
    // receiver's position.
    void zelsimsZel070WithAReceiverShowsItsPosition() {
        // Fails at once, with a hint, when the zelsim executable is missing.
        QVERIFY2(std::filesystem::exists(zel::test::ZelsimPath()), "build the zelsim tool first");
        const std::string prepared = zel::test::PrepareShippedWorld(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        GpsWatch().ReadPause = milliseconds(0);
        const zel::test::TempFolder folder;
        // The temporary folder is passed to zelsim, and the pseudo-terminal it opens is read back
        // from its banner.
        zel::test::Zelsim zelsim({"--model", "ZEL70", "--gps", "--pty"}, folder);
        const std::string banner = zelsim.Banner();
        const std::string port = zel::test::PortOf(banner);
        // An empty port fails the test and prints the banner.
        QVERIFY2(!port.empty(), banner.c_str());
        app->Ports.Ports = {port};
        OpenFamily4Gps();
        // The expected values are those zelsim's receiver reports.
        ExpectPosition("48.1173", "11.516667", "8");
        Named<QPushButton>(*Pages(*form).gpsinfoPage, "MainMenuGPSInfoBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        // zelsim must exit with status 0 after it is stopped.
        QCOMPARE(zelsim.Stop(), 0);
    }

    void aFailingGpsReadingLeavesThePage() {
        StartDevice();
        // The receiver is set silent before the page opens, so the page's first reading is the one
        // that fails.
        runner->Locked([&] { gps->SetFault(zel::sim::GpsSim::Fault::Silent); });
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "GPSInfoSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::gpsinfoPage);
        // The failure box is expected before the reading, which shows it before returning.
        app->Boxes.ExpectMessage(zel::Text("GET_GPS_INFO_FAILED"));
        GpsWatch().UpdateGpsInfo();  // the receiver stays silent through its three windows
        QVERIFY(app->Boxes.Done());
        // A failed reading stops the worker, closes the link and returns to the port page.
        QVERIFY(!GpsWatch().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        StopDevice();
    }
};

ZEL_QTEST(GsmGpsPagesTest)
#include "GsmGpsPagesTest.moc"
