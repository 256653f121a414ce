// The logged-data download of the window: the data sources and boxes by family, the period
// rules on the page, and the whole download against the family 1 simulator over a
// pseudo-terminal and over loopback TCP (a since-last download remembers its end), a failure
// that stays on the period page, and Cancel during the transfer. The files a download writes
// are the workflow's (tests/uilogic/workflows/DataDownloadTest.cpp).

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/ModemLoginForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStations.h"
#include "platform/Clock.h"
#include "platform/DateFormat.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using namespace std::chrono;
using zel::PageId;

namespace {

// Converts a chrono date to a QDate; chrono's month and day convert only to unsigned, hence the
// double cast. For example, 2018y / March / 5 gives QDate(2018, 3, 5).
QDate Day(year_month_day day) {
    return QDate(static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                 static_cast<int>(unsigned(day.day())));
}

// Noon of the day, so the local date is that day in any time zone of the test machine.
zel::WallTime NoonOf(year_month_day day) { return sys_days{day} + hours(12); }

// Reads the whole file so a test can check the raw records a download wrote.
std::string FileText(const std::string& path) { return zel::test::ReadWholeFile(path); }

}  // namespace

// Each slot runs on a started window and drives it by clicking widgets found by object name. The
// `clock` member only takes effect in tests that hand it to the form with SetClock before setting
// its wall time; the other tests see the real date.
class DownloadTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    zel::DataPeriodPage& Period() { return *Pages(*form).dataPeriodPage; }

    // Mode 1 over the direct cable with the family chosen on the port page.
    void ChooseCable(const std::string& port, int family) {
        // The fixture's port list holds only this port, so the port page offers just the one the
        // test serves.
        app->Ports.Ports = {port};
        // Starts from the main page so the same clicks work whatever page an earlier loop pass or
        // step left showing.
        form->ShowPage(PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "DownloadDataBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        // FamilyChoiceIndex maps the family number to its row in the protocol box; it must be set
        // before OK, which reads the choice.
        Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(family));
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    // The family 1 world on the day `today`, and a device of family 1 with its configuration
    // and records (March 2018, every quarter hour).
    std::unique_ptr<zel::sim::Family1Sim> RecordsDevice(year_month_day today) {
        // Order matters: the family 1 world first, then the form takes the virtual clock, then the
        // wall time is set, so every page that reads the date sees `today`.
        zel::test::UseFamily1World(*form, app->Folder);
        form->SetClock(clock);
        clock.SetWallNow(NoonOf(today));
        // The device is built and seeded with the same arguments so its configuration matches the
        // model the window expects.
        auto device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::test::SeedFamily1Device(*device, "ZEL93III", 1, 4, "1");
        // Records and tag list come from one plan so the tags agree with the record text.
        zel::sim::Family1RecordPlan plan;
        device->Records().Normal().Fill(zel::sim::MakeFamily1RecordText(plan));
        device->SetTagList(zel::sim::MakeFamily1TagList(plan.tags));
        // Returned owned so the caller keeps the device alive while a runner serves it.
        return device;
    }

    // Mode 1 over a remote link: the first remembered substation, up to the download menu.
    void ToTheDownloadMenuOfTheStation() {
        form->ShowPage(PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "DownloadDataBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        zel::KeyValueList& list =
            *Named<zel::KeyValueList>(*Pages(*form).selectStationPage, "SubStationsList");
        // Row 0 is the station the test remembered just before, as the only entry.
        list.setCurrentIndex(list.model()->index(0, 0));
        Named<QPushButton>(*Pages(*form).selectStationPage, "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::dataPage);
    }

    // Sets both pickers with no check of their order, so tests can also build reversed or future
    // windows.
    void SetWindow(year_month_day start, year_month_day end) {
        Named<QDateEdit>(Period(), "DateTimeStartPicker")->setDate(Day(start));
        Named<QDateEdit>(Period(), "DateTimeEndPicker")->setDate(Day(end));
    }

    zel::VirtualClock clock;

private slots:
    // Family 1 has four sources and all three widgets; family 2 has two sources and only the list;
    // family 4 has three sources, the list and the CSV box.
    void sourcesAndBoxesFollowTheFamily() {
        struct Case {
            int family;
            int sources;
            bool list;
            bool csv;
            bool backup;
        };
        for (const Case& c : {Case{1, 4, true, true, true}, Case{2, 2, true, false, false},
                              Case{4, 3, true, true, false}}) {
            // A port that does not exist is enough here, since the direct cable opens no link
            // before OK.
            ChooseCable("/dev/ttyZEL-none", c.family);
            // The direct cable skips the download menu: the by-hand window, no link opened.
            QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
            QVERIFY(!ConfigXml->DeviceInterface);
            QCOMPARE(Named<QComboBox>(Period(), "DataSourceLB")->count(), c.sources);
            QCOMPARE(Named<QComboBox>(Period(), "DataSourceLB")->currentIndex(), 0);
            // Whatever the family, the first source is selected and carries the value 1.
            QCOMPARE(Named<QComboBox>(Period(), "DataSourceLB")->currentData().toInt(), 1);
            QCOMPARE(Named<QComboBox>(Period(), "DataSourceLB")->isHidden(), !c.list);
            QCOMPARE(Named<QCheckBox>(Period(), "CreateCSVFileCB")->isHidden(), !c.csv);
            QCOMPARE(Named<QCheckBox>(Period(), "DataFromBackupCB")->isHidden(), !c.backup);
            QVERIFY(Named<QDateEdit>(Period(), "DateTimeStartPicker")->isEnabled());
            QVERIFY(Named<QDateEdit>(Period(), "DateTimeEndPicker")->isEnabled());
            // No clock is set in this test, so the defaults follow the real date: end today, start
            // on 1 January of this year.
            QCOMPARE(Named<QDateEdit>(Period(), "DateTimeEndPicker")->date(), QDate::currentDate());
            QCOMPARE(Named<QDateEdit>(Period(), "DateTimeStartPicker")->date(),
                     QDate(QDate::currentDate().year(), 1, 1));
        }
        // Checked after the loop, on the family 4 page, whose first entry is the records source.
        QCOMPARE(Named<QComboBox>(Period(), "DataSourceLB")->itemText(0),
                 zel::KeyText("D_RECORDS"));
    }

    void theCsvBoxFollowsTheSourceAndTheFileDialogTheBox() {
        ChooseCable("/dev/ttyZEL-none", 1);
        QComboBox& sources = *Named<QComboBox>(Period(), "DataSourceLB");
        // setCurrentIndex does not emit activated, so the test emits it itself to run the page's
        // handler as a user's choice would.
        sources.setCurrentIndex(1);
        emit sources.activated(1);
        QVERIFY(Named<QCheckBox>(Period(), "CreateCSVFileCB")->isHidden());
        // A ticked box that is hidden makes no table.
        Named<QCheckBox>(Period(), "CreateCSVFileCB")->setChecked(true);
        // No path returned stands for a cancelled save dialog.
        app->Files.ExpectSave(std::nullopt);
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QCOMPARE(app->Files.Calls().back().Filter, QString("Data (*.txt)"));
        QCOMPARE(app->Files.Calls().back().DefaultSuffix, QString("txt"));
        QCOMPARE(app->Files.Calls().back().Title, zel::KeyText("SAVE_TO_FILE"));
        // A cancelled dialog: nothing happens, the page stays.
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        // Back to the first source: the box shows again, still ticked, so the dialog now asks for
        // CSV.
        sources.setCurrentIndex(0);
        emit sources.activated(0);
        QVERIFY(!Named<QCheckBox>(Period(), "CreateCSVFileCB")->isHidden());
        app->Files.ExpectSave(std::nullopt);
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QCOMPARE(app->Files.Calls().back().Filter, QString("Data (*.csv)"));
        QCOMPARE(app->Files.Calls().back().DefaultSuffix, QString("csv"));
    }

    void okSaysWhyItRefusesAWindowThatEndsInTheFutureOrStartsAfterItsEnd() {
        // Noon on 8 March: an end of 9 March lies in the future, and a start of 7 with an end of 6
        // is reversed.
        form->SetClock(clock);
        clock.SetWallNow(NoonOf(2018y / March / 8));
        ChooseCable("/dev/ttyZEL-none", 1);
        SetWindow(2018y / March / 1, 2018y / March / 9);
        app->Boxes.ExpectMessage(zel::Text("PERIOD_END_IN_FUTURE"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        SetWindow(2018y / March / 7, 2018y / March / 6);
        app->Boxes.ExpectMessage(zel::Text("PERIOD_START_AFTER_END"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        // Both expected boxes were shown, the last one as a warning.
        QVERIFY(app->Boxes.Done());
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Warning);
        // The page stays with the window as the user left it; no file is asked for.
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        // The refused window is kept, start still 7 March.
        QCOMPARE(Named<QDateEdit>(Period(), "DateTimeStartPicker")->date(), QDate(2018, 3, 7));
        QVERIFY(app->Files.Calls().empty());
    }

    // Last download 7 March and today 8 March: the since-last window would run from 8 March to 7
    // March, so it is empty and the user is told nothing is new, with the last date and the name
    // of the period button.
    void sinceLastAfterADownloadYesterdaySaysThereIsNothingNew() {
        form->SetClock(clock);
        clock.SetWallNow(NoonOf(2018y / March / 8));
        // Port 1 of the loopback: nothing may connect before the window is accepted.
        zel::test::RememberFamily1Station("127.0.0.1:1", "2018-03-07");
        ToTheDownloadMenuOfTheStation();
        Named<QPushButton>(*Pages(*form).dataPage, "DownloadDataSinceLastBTN")->click();
        app->Boxes.ExpectMessage(zel::FormatText(
            zel::Text("DOWNLOAD_NOTHING_NEW"),
            {zel::FormatShortDate(2018y / March / 7), zel::Text("DOWNLOAD_DATA_PERIOD_BTN")}));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QVERIFY(app->Boxes.Done());
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        QVERIFY(app->Files.Calls().empty());
        // Refused before any connection, so no link exists.
        QVERIFY(!ConfigXml->DeviceInterface);
        // Never downloaded, on 1 January: the start may be moved, so the plain rule is named.
        clock.SetWallNow(NoonOf(2018y / January / 1));
        // The first substation is the one remembered above.
        SettingsXml->Substations->First()->LastDownload.clear();
        form->ShowPage(PageId::dataPage);
        Named<QPushButton>(*Pages(*form).dataPage, "DownloadDataSinceLastBTN")->click();
        QVERIFY(Named<QDateEdit>(Period(), "DateTimeStartPicker")->isEnabled());
        app->Boxes.ExpectMessage(zel::Text("PERIOD_START_AFTER_END"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QVERIFY(app->Boxes.Done());
    }

    // The world's day is 2 April, so the March window lies wholly in the past.
    void downloadsOverAPseudoTerminalAndAFailureStaysOnThePeriodPage() {
        auto made = RecordsDevice(2018y / April / 2);
        zel::sim::Family1Sim& device = *made;
        // The simulator answers on a pseudo-terminal; its slave name is the port the window is
        // given.
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        zel::test::TempFolder folder;
        const std::string target = folder.File("march.csv");

        ChooseCable(runner->SlaveName(), 1);
        SetWindow(2018y / March / 5, 2018y / March / 6);
        // Ticked so the save dialog returns a CSV path, march.csv in a temporary folder.
        Named<QCheckBox>(Period(), "CreateCSVFileCB")->setChecked(true);
        app->Files.ExpectSave(QString::fromStdString(target));
        app->Boxes.ExpectMessage(zel::Text("DOWNLOAD_DATA_OK"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        // Success goes back to the main page, closes the link and clears the station caption.
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QVERIFY(!ConfigXml->DeviceInterface);
        QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        QVERIFY(std::filesystem::exists(target));
        // The progress showed the last counts of the transfer.
        QCOMPARE(Named<QProgressBar>(*Pages(*form).waitPage, "WaitProgressBar")->value(), 100);

        // A window before the first record: the download fails, the file stays as it was.
        Named<QPushButton>(*Pages(*form).mainPage, "DownloadDataBTN")->click();
        // The port page keeps the earlier port and family, so OK alone returns to the period page.
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        // Early 2017 lies before the March 2018 records, so the transfer fails.
        SetWindow(2017y / January / 1, 2017y / January / 2);
        Named<QCheckBox>(Period(), "CreateCSVFileCB")->setChecked(true);
        app->Files.ExpectSave(QString::fromStdString(target));
        app->Boxes.ExpectMessage("");
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        // The box text is checked after the fact: any text that is not the success message.
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
        QVERIFY(app->Boxes.Calls().back().Text != zel::KeyText("DOWNLOAD_DATA_OK"));
        runner->Stop();
        // Errors the simulator recorded fail the test; read after Stop so the serving side has
        // finished.
        for (const std::string& error : device.Errors()) QFAIL(error.c_str());
    }

    // Over loopback TCP the simulator sits behind a login gate; the login dialog is expected to
    // answer with the same user and password.
    void sinceLastOverTcpRemembersTheEnd() {
        auto made = RecordsDevice(2018y / March / 8);
        zel::sim::Family1Sim& device = *made;
        zel::sim::LoginGate::Config config;
        config.user = "field";
        config.password = "pw-9";
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        TZelSubStation* station = zel::test::RememberFamily1Station(
            "127.0.0.1:" + std::to_string(runner->Port()), "2018-03-04");
        zel::test::TempFolder folder;

        ToTheDownloadMenuOfTheStation();

        Named<QPushButton>(*Pages(*form).dataPage, "DownloadDataSinceLastBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        QCOMPARE(Named<QDateEdit>(Period(), "DateTimeStartPicker")->date(), QDate(2018, 3, 5));
        QVERIFY(!Named<QDateEdit>(Period(), "DateTimeStartPicker")->isEnabled());
        QCOMPARE(Named<QDateEdit>(Period(), "DateTimeEndPicker")->date(), QDate(2018, 3, 7));
        QVERIFY(!Named<QDateEdit>(Period(), "DateTimeEndPicker")->isEnabled());

        // With the CSV box off the raw records go to a .txt file.
        Named<QCheckBox>(Period(), "CreateCSVFileCB")->setChecked(false);
        app->Files.ExpectSave(QString::fromStdString(folder.File("since.txt")));
        app->Dialogs.Expect("TModemLoginForm", zel::test::LogIn("field", "pw-9"));
        app->Boxes.ExpectMessage(zel::Text("DOWNLOAD_DATA_OK"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        // The station remembers the window's end, 7 March, not today.
        QCOMPARE(station->LastDownload, std::string("2018-03-07"));
        const std::string raw = FileText(folder.File("since.txt"));
        // The file starts with the first record of 5 March at midnight and holds nothing from 8
        // March.
        QVERIFY(raw.starts_with("d;18/03/05 00:00:00;"));
        QVERIFY(raw.find("d;18/03/08") == std::string::npos);
        runner->Stop();
        for (const std::string& error : gate.Errors()) QFAIL(error.c_str());
    }

    void byHandOverTheCableLeavesTheRememberedDate() {
        form->SetClock(clock);
        clock.SetWallNow(NoonOf(2018y / March / 8));
        // A port path that cannot open, so the by-hand download fails before any transfer.
        ChooseCable("/nonexistent/ttyZEL", 1);
        TZelSubStation* station = zel::test::RememberFamily1Station("5551234", "2018-03-01");
        // Made the current station so a by-hand attempt could touch its remembered date; the
        // failure leaves it at 1 March.
        CurrentSubStation = station;
        zel::test::TempFolder folder;
        app->Files.ExpectSave(QString::fromStdString(folder.File("never.csv")));
        app->Boxes.ExpectMessage("");
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        QCOMPARE(station->LastDownload, std::string("2018-03-01"));
        // The failed download creates no file.
        QVERIFY(!std::filesystem::exists(folder.File("never.csv")));
    }

    // Back from the download menu depends on the link: TCP goes to the station list, modem to the
    // port page, both with the family fixed by the station.
    void theDownloadMenuGoesBackToTheLinkChoice() {
        LinkKind = lkTcpIp;
        zel::FamilyFixedByStation = true;
        form->ShowPage(PageId::dataPage);
        Named<QPushButton>(*Pages(*form).dataPage, "CancelDownloadMenuBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        LinkKind = lkModem;
        zel::FamilyFixedByStation = true;
        form->ShowPage(PageId::dataPage);
        Named<QPushButton>(*Pages(*form).dataPage, "CancelDownloadMenuBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        form->ShowPage(PageId::dataPage);
        // The menu's main-menu button goes home whatever the link.
        Named<QPushButton>(*Pages(*form).dataPage, "MainMenuBTN6")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void cancelDuringTheDownloadEndsOnThePeriodPage() {
        auto made = RecordsDevice(2018y / April / 2);
        zel::sim::Family1Sim& device = *made;
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        zel::test::TempFolder folder;
        ChooseCable(runner->SlaveName(), 1);
        SetWindow(2018y / March / 1, 2018y / March / 30);
        // Slow records, so the transfer is still running when Cancel comes.
        device.SetAnswerDelay(zel::Millis(10));
        bool pressed = false;
        QTimer poll;
        // The OK click below runs the download while pumping events, so this timer fires meanwhile
        // and presses Cancel once the wait label shows the saving text.
        connect(&poll, &QTimer::timeout, form.get(), [&] {
            // The records are moving (not the configuration read before them).
            if (pressed || !Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")
                                ->text()
                                .contains(zel::KeyText("SAVING")))
                return;
            // Set first so only one Cancel is pressed.
            pressed = true;
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        poll.start(20);
        app->Files.ExpectSave(QString::fromStdString(folder.File("month.csv")));
        // A cancel is no error: a short word that it was cancelled.
        app->Boxes.ExpectMessage(zel::Text("OPERATION_CANCELLED"));
        Named<QPushButton>(Period(), "SelectPeriodOKBTN")->click();
        // The click returns only when the download has ended, so the timer stops afterwards.
        poll.stop();
        QVERIFY(pressed);
        QCOMPARE(form->CurrentPageId(), PageId::dataPeriodPage);
        // A cancel gives an information box, not a warning.
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        QVERIFY(!ConfigXml->DeviceInterface);
        runner->Stop();
    }
};

ZEL_QTEST(DownloadTest)
#include "DownloadTest.moc"
