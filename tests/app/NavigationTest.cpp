// Moving through the configuration pages: what each sub-page's Cancel undoes (nested
// snapshots included), what OK refreshes, the station page's and the parameters page's own
// rules, a snapshot that cannot be saved; the access gates of the advanced page and the
// maintenance menu; leaving the configuration with and without the question to save.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rules/SubPages.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/PasswordForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {

// Drives the started main window through its configuration pages by pressing buttons, then checks
// which page is current and what the global ConfigXml document holds. A test opens a fixture or
// shows a page directly. It edits ConfigXml by hand where a user would edit through a page, then
// presses OK or Cancel, so what Cancel restores and what OK keeps can be seen on the document.
// Password dialogs and message boxes are scripted through app->Dialogs and app->Boxes before the
// click that shows them. SensorAt reaches a sensor by walking Items() and throws std::out_of_range
// for an index past the end or a negative one.
TZelSensor& SensorAt(int index) {
    int i = 0;
    for (TZelSensor& sensor : ConfigXml->Sensors->Items())
        if (i++ == index) return sensor;
    throw std::out_of_range("no such sensor");
}

// Counts by walking Items() once. It reads ConfigXml->Sensors directly, so it needs a loaded
// document that has a sensor list.
int SensorCount() {
    int count = 0;
    for ([[maybe_unused]] const TZelSensor& sensor : ConfigXml->Sensors->Items()) ++count;
    return count;
}

// The device's system information as a device read appends it.
void AddSystemInfo() {
    // Creates the parameter list when the fixture has none, so the SYSINFO group can always be
    // added; if a list exists, it keeps its groups and gains this one.
    if (!ConfigXml->Parameters) ConfigXml->Parameters = std::make_unique<TZelParameters>();
    auto group = std::make_unique<TZelParameter>();
    group->Id = "SYSINFO";
    group->Name = "System information";
    ConfigXml->Parameters->Add(std::move(group));
}

// The lambda keeps the raw pointer rather than a copy, so `typed` must outlive the dialog. String
// literals do, and theAccessLevelDecidesTheSystemInformation keeps its std::string alive for the
// whole test.
zel::test::ScriptedDialogRunner::Act TypePassword(const char* typed) {
    return [typed](QDialog& shown) {
        auto& dialog = static_cast<TPasswordForm&>(shown);
        Named<QLineEdit>(dialog, "PasswordEdit")->setText(QString::fromUtf8(typed));
        dialog.OKBTN()->click();
    };
}

}  // namespace

class NavigationTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The wizard's rules are tested elsewhere; here every step is open.
    static void Press(QAbstractButton* button) {
        // A disabled QAbstractButton ignores click(), so the button is enabled first; this way a
        // page's own enabling rules cannot block the step.
        button->setEnabled(true);
        button->click();
    }
    // Ok and Cancel press whatever the page object reports as its accept and cancel buttons, so
    // the tests do not depend on those buttons' object names.
    void Ok(PageId page) { Press(form->PageOf(page)->AcceptButton()); }
    void Cancel(PageId page) { Press(form->PageOf(page)->CancelButton()); }

    // QVERIFY inside a void helper only returns from the helper, so after a failed load the
    // calling test runs on and fails at its next check.
    void OpenPumpStation() {
        QVERIFY(OpenFixture("config_full.xml"));
        form->ShowPage(PageId::configPage);
    }

    zel::KeyValueList& SystemInfoList() const {
        return *Named<zel::KeyValueList>(*Pages(*form).advancedPage, "SysInfoParameterList");
    }

private slots:
    // For each SubPages row: show the parent, press the row's enter button by name, expect the
    // row's page, then Cancel must lead back to the parent. AccessLevel 2 keeps the advanced page
    // from asking for a password, and no dialog is scripted here.
    void everySubPageButtonEntersItsPageAndCancelLeadsBack() {
        OpenPumpStation();
        AccessLevel = 2;  // the advanced page's gate is open
        for (const zel::SubPage& row : zel::SubPages()) {
            form->ShowPage(row.Parent);
            Press(Named<QPushButton>(*form->PageOf(row.Parent), row.EnterButton));
            QCOMPARE(form->CurrentPageId(), row.Page);
            Cancel(row.Page);
            QCOMPARE(form->CurrentPageId(), row.Parent);
        }
    }

    void cancellingThePageUndoesADialogKeptInsideIt() {
        OpenPumpStation();
        // The name is changed twice, once on the page and once in the sensor dialog. Cancel of the
        // page must bring back the name from before the page opened, so the dialog's accept does
        // not survive the page's snapshot.
        const std::string original = ConfigXml->Name;
        Press(Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
        ConfigXml->Name = "renamed on the page";
        // A dialog on an existing item, accepted: its level-2 snapshot is left unused.
        zel::ItemList* sensors = Named<zel::ItemList>(*Pages(*form).sensorsPage, "SensorList");
        // Selecting the first row makes Change act on an existing sensor. The dialog's script is
        // registered by class name before the click that opens it.
        sensors->setCurrentIndex(sensors->model()->index(0, 0));
        app->Dialogs.Expect("TSensorForm", [](QDialog& dialog) {
            ConfigXml->Name = "renamed in the dialog";
            dialog.accept();
        });
        Named<QPushButton>(*Pages(*form).sensorsPage, "ChangeSensorBtn")->click();
        QCOMPARE(ConfigXml->Name, std::string("renamed in the dialog"));
        Cancel(PageId::sensorsPage);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, original);
    }

    // Each level keeps its own snapshot. Cancel on the e-mail page returns to the state the modem
    // page had ("on the modem page"); Cancel on the modem page returns to the state before it was
    // entered.
    void aModemSubPageUndoesToTheModemPageAndTheModemPageToTheMenu() {
        OpenPumpStation();
        const std::string original = ConfigXml->Name;
        Press(Named<QPushButton>(*Pages(*form).configPage, "ModemBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::modemPage);
        ConfigXml->Name = "on the modem page";
        Press(Named<QPushButton>(*Pages(*form).modemPage, "EmailFTPBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::emailPage);
        ConfigXml->Name = "on the e-mail page";
        Cancel(PageId::emailPage);
        QCOMPARE(form->CurrentPageId(), PageId::modemPage);
        QCOMPARE(ConfigXml->Name, std::string("on the modem page"));
        Cancel(PageId::modemPage);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, original);
        // OK keeps the edits.
        Press(Named<QPushButton>(*Pages(*form).modemPage, "DialInCommunicationBTN"));
        ConfigXml->Name = "kept";
        Ok(PageId::dialinPage);
        QCOMPARE(form->CurrentPageId(), PageId::modemPage);
        QCOMPARE(ConfigXml->Name, std::string("kept"));
    }

    // OK on the time-sync and auto-upgrade pages must not refresh the menu's buttons: the
    // substation button, disabled by hand after entering, stays disabled. OK on the alarm page
    // does refresh, so there the same mark is undone.
    void timeSyncAndAutoUpgradeOkLeaveTheMenuAsItWas() {
        OpenPumpStation();
        // Refreshing first makes the substation button start enabled, so a later disabled state
        // can only be the test's own mark.
        form->UpdateConfigPageButtons();
        QPushButton& station = *Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN");
        QVERIFY(station.isEnabled());
        for (QPushButton* enter :
             {Named<QPushButton>(*Pages(*form).configPage, "TimeSyncSettingsBTN"),
              Named<QPushButton>(*Pages(*form).configPage, "AutoUpgradeSettingsBTN")}) {
            Press(enter);
            station.setEnabled(false);  // a mark the refresh would undo
            Ok(form->CurrentPageId());
            QCOMPARE(form->CurrentPageId(), PageId::configPage);
            QVERIFY(!station.isEnabled());
        }
        Press(Named<QPushButton>(*Pages(*form).configPage, "AlarmHandlingBTN"));
        Ok(PageId::alarmPage);
        QVERIFY(station.isEnabled());
    }

    // Runs without a fixture. An empty configuration opens the station page with the device type
    // still choosable and the mode set to writing. Cancel then returns to the load page and leaves
    // the same document in place, with its type still empty.
    void theStationPagesCancelBeforeATypeIsChosenReturnsToTheLoadPage() {
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "EmptyConfigurationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::stationPage);
        QVERIFY(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->isEnabled());
        QCOMPARE(OperationMode, int(omWriteConfiguration));
        // The pointer is kept to show that Cancel neither replaced nor deleted the document.
        const TZelConfigXml* empty = ConfigXml;
        Cancel(PageId::stationPage);
        QCOMPARE(form->CurrentPageId(), PageId::loadPage);
        QCOMPARE(ConfigXml, empty);
        QVERIFY(ConfigXml->DeviceType.empty());
    }

    // Entered from the menu with a type already fixed, so the type box is locked. Cancel restores
    // the fixture's name and returns to the menu.
    void theStationPagesCancelOfAChosenTypeRestoresTheDocument() {
        OpenPumpStation();
        Press(Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN"));
        QVERIFY(!Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->isEnabled());
        ConfigXml->Name = "changed";
        Cancel(PageId::stationPage);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, std::string("Pump station North"));
    }

    // The fixture has three sensors. Clearing the outputs' Child of the second sensor leaves it
    // without outputs, and the page's OK drops it. The former third sensor, "Digital counter",
    // then sits at index 1 and the count is 2.
    void theParametersPagesOkRemovesASensorLeftWithoutOutputs() {
        OpenPumpStation();
        QCOMPARE(SensorCount(), 3);
        Press(Named<QPushButton>(*Pages(*form).configPage, "ParameterListBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::parameterPage);
        SensorAt(1).Outputs->Child.reset();
        Ok(PageId::parameterPage);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(SensorCount(), 2);
        QCOMPARE(SensorAt(1).Name, std::string("Digital counter"));
    }

    void aSnapshotThatCannotBeSavedKeepsThePageClosed() {
        OpenPumpStation();
        // Points the snapshot file at index 1 into a folder that does not exist. Entering the
        // sensors page must then fail to save its snapshot, show SNAPSHOT_SAVE_FAILED and keep the
        // menu current.
        ConfigXml->TempFileNames[1] = app->Folder.File("missing-folder/snapshot.xml");
        app->Boxes.ExpectMessage(zel::FormatText(zel::Text("SNAPSHOT_SAVE_FAILED"), {""}));
        Press(Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
    }

    // The initial value and auto calibration must be part of what the page's snapshot saves and
    // its Cancel restores. The input is fetched again after each step, so each check reads
    // whatever object the document holds at that moment.
    void theCalibrationOfAnAnalogInputSurvivesACancel() {
        OpenPumpStation();
        TZelSensorInput* input = SensorAt(0).Inputs->First();
        QVERIFY(input != nullptr);
        // The test catalogue gives this input the terminal type "AI", which the list fill copies
        // in; calibration belongs to "AIN" inputs only, so the input is made one here.
        input->TerminalType = "AIN";
        input->InitialValue = 12.5f;
        input->AutoCalibration = true;
        Press(Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN"));
        input = SensorAt(0).Inputs->First();
        input->InitialValue = 0;
        input->AutoCalibration = false;
        Cancel(PageId::sensorsPage);
        input = SensorAt(0).Inputs->First();
        QCOMPARE(input->InitialValue, 12.5f);
        QVERIFY(input->AutoCalibration);
    }

    // --- the gates ---

    void familyFourAsksNoPasswordAndShowsTheListReadOnly() {
        // No password dialog is scripted, and AccessLevel stays 0: a family 4 fixture enters the
        // advanced page without asking. In read mode the system information list is shown but
        // disabled.
        QVERIFY(OpenFixture("config_family4.xml"));
        AddSystemInfo();
        form->ShowPage(PageId::configPage);
        OperationMode = omReadConfiguration;
        Press(Named<QPushButton>(*Pages(*form).configPage, "AdvancedConfigBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::advancedPage);
        QCOMPARE(AccessLevel, 0);
        QVERIFY(!SystemInfoList().isEnabled());
        QVERIFY(!SystemInfoList().isHidden());
        Cancel(PageId::advancedPage);
        // Switching to write mode before entering again must hide the list.
        OperationMode = omWriteConfiguration;
        Press(Named<QPushButton>(*Pages(*form).configPage, "AdvancedConfigBTN"));
        QVERIFY(SystemInfoList().isHidden());
    }

    // Each row pairs a password with the access level it must set; only level 2 makes the list
    // editable.
    void theAccessLevelDecidesTheSystemInformation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::newRow("level 1: read-only") << "maint-one" << 1;
        QTest::newRow("level 2: editable") << "admin-two" << 2;
    }
    void theAccessLevelDecidesTheSystemInformation() {
        QFETCH(QString, typed);
        QFETCH(int, level);
        OpenPumpStation();
        AddSystemInfo();
        OperationMode = omReadConfiguration;
        // This std::string lives until the test ends, so the pointer handed to TypePassword stays
        // valid while the dialog is shown.
        const std::string password = typed.toStdString();
        app->Dialogs.Expect("TPasswordForm", TypePassword(password.c_str()));
        Press(Named<QPushButton>(*Pages(*form).configPage, "AdvancedConfigBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::advancedPage);
        QCOMPARE(AccessLevel, level);
        QCOMPARE(SystemInfoList().isEnabled(), level == 2);
        QVERIFY(!SystemInfoList().isHidden());
    }

    void aWrongOrCancelledPasswordKeepsTheMenu() {
        OpenPumpStation();
        // The typed text differs from the accepted "maint-one" only in letter case, and the test
        // expects the wrong-password box after OK. Cancel then closes the dialog, and the menu
        // stays current with AccessLevel 0.
        app->Dialogs.Expect("TPasswordForm", [](QDialog& shown) {
            auto& dialog = static_cast<TPasswordForm&>(shown);
            Named<QLineEdit>(dialog, "PasswordEdit")->setText(QStringLiteral("Maint-One"));
            dialog.OKBTN()->click();
            dialog.CancelBTN()->click();
        });
        app->Boxes.ExpectMessage(zel::Text("WRONG_PASSWORD"));
        Press(Named<QPushButton>(*Pages(*form).configPage, "AdvancedConfigBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(AccessLevel, 0);
    }

    // Only one password dialog is scripted. The first press sets level 1; after going back to the
    // main page, the second press reaches the settings page and the level stays 1.
    void theMaintenanceMenuAsksOnlyOnce() {
        form->ShowPage(PageId::mainPage);
        app->Dialogs.Expect("TPasswordForm", TypePassword("maint-one"));
        Named<QPushButton>(*Pages(*form).mainPage, "MaintenanceBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 QString::fromStdString(zel::Text("MAINTENANCE")));
        Named<QPushButton>(*Pages(*form).settingsPage, "MainMenuBTN4")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "MaintenanceBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QCOMPARE(AccessLevel, 1);
    }

    void leavingTheConfigurationAsksOnlyWhenSomethingIsUnsaved() {
        // Whether Save is offered says nothing: only unsaved changes make the question.
        OpenPumpStation();
        QPushButton& save = *Named<QPushButton>(*Pages(*form).configPage, "SaveConfigurationBTN");
        // First leave: Save is offered but nothing changed, so no question is scripted and the
        // main page opens at once.
        save.setEnabled(true);
        Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);

        // Now Save is disabled but the name differs, so every leave below must ask.
        save.setEnabled(false);
        ConfigXml->Name = "Pump station South";
        const std::string question = zel::Text("SAVE_CONFIG_CHANGES");
        struct Step {
            QPushButton* button;
            zel::MessageBoxes::Answer answer;
            PageId next;
        };
        // Each row pairs a leave button with an answer. No goes on to the main page or the load
        // page; Yes goes to the save page instead. The edited name survives every path, so No does
        // not undo the edit.
        const Step steps[] = {
            {Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN"),
             zel::MessageBoxes::Answer::No, PageId::mainPage},
            {Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN"),
             zel::MessageBoxes::Answer::Yes, PageId::savePage},
            {Named<QPushButton>(*Pages(*form).configPage, "ConfigCancelBTN"),
             zel::MessageBoxes::Answer::No, PageId::loadPage},
            {Named<QPushButton>(*Pages(*form).configPage, "ConfigCancelBTN"),
             zel::MessageBoxes::Answer::Yes, PageId::savePage},
        };
        for (const Step& step : steps) {
            // Every step leaves the config page, so it is shown again before each one.
            form->ShowPage(PageId::configPage);
            app->Boxes.ExpectChoice(question, step.answer);
            step.button->click();
            QCOMPARE(form->CurrentPageId(), step.next);
            QCOMPARE(ConfigXml->Name, std::string("Pump station South"));
        }
    }

    // On the 6912 page, leaving with nothing changed goes straight to the main page. After an
    // edit, its Cancel asks, and No opens the load page. Its Save button opens the save page with
    // no question scripted.
    void theZel6912PageAsksLikeTheOther() {
        OpenPumpStation();
        form->ShowPage(PageId::config6912Page);
        Named<QPushButton>(*Pages(*form).config6912Page, "MainMenuConfig6912BTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        ConfigXml->Name = "Pump station South";
        form->ShowPage(PageId::config6912Page);
        app->Boxes.ExpectChoice(zel::Text("SAVE_CONFIG_CHANGES"), zel::MessageBoxes::Answer::No);
        Named<QPushButton>(*Pages(*form).config6912Page, "Config6912CancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::loadPage);
        form->ShowPage(PageId::config6912Page);
        Named<QPushButton>(*Pages(*form).config6912Page, "SaveConfiguration6912BTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
    }

    // Main Menu on the terminal page sets the main caption. The period page's Cancel depends on
    // LinkKind: direct cable goes back to the port choice and clears the station caption, while
    // modem and TCP/IP go to the data page and keep it.
    void theTerminalsMainMenuAndThePeriodsCancel() {
        form->ShowPage(PageId::terminalPage);
        Named<QPushButton>(*Pages(*form).terminalPage, "MainMenuTerminalBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 QString::fromStdString(zel::Text("MAIN_MENU")));
        for (int link : {int(lkDirectCom), int(lkModem), int(lkTcpIp)}) {
            LinkKind = link;
            Named<QLabel>(*form, "StationCaptionLabel")->setText(QStringLiteral("Dam"));
            form->ShowPage(PageId::dataPeriodPage);
            Named<QPushButton>(*Pages(*form).dataPeriodPage, "CancelPeriodBTN")->click();
            QCOMPARE(form->CurrentPageId(),
                     link == lkDirectCom ? PageId::selectPortPage : PageId::dataPage);
            QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty(),
                     link == lkDirectCom);
        }
    }

    // Configuring a substation from the main menu shows the load page with its caption and no
    // device type chosen yet.
    void configureSubstationOpensTheLoadPage() {
        form->ShowPage(PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "ConfigureSubstationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::loadPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 QString::fromStdString(zel::Text("CONFIGURE_SUBSTATION")));
        QVERIFY(CurrentDeviceType == nullptr);
    }
};

ZEL_QTEST(NavigationTest)
#include "NavigationTest.moc"
