// Choosing the link of a device operation: the operation buttons, the link-kind page, the
// remembered substations (fill, edit, delete, an entry without number), the port page's
// choices and ways back, and the dispatcher's family check.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/PortList.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/SubStationForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStations.h"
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

// Creates the substations list when a test has reset it, and returns the pointer Add gives back,
// which tests keep as CurrentSubStation or edit directly. The number is a dial number or, for TCP,
// host:port.
TZelSubStation* AddStation(const std::string& id, const std::string& name,
                           const std::string& number, int protocol) {
    if (!SettingsXml->Substations) SettingsXml->Substations = std::make_unique<TZelSubStations>();
    auto entry = std::make_unique<TZelSubStation>();
    entry->Id = id;
    entry->Name = name;
    entry->PortNbr = number;
    entry->Protocol = protocol;
    return SettingsXml->Substations->Add(std::move(entry));
}

// Counts by walking Items; a missing list counts as zero.
int StationCount() {
    int count = 0;
    if (SettingsXml->Substations) {
        for ([[maybe_unused]] const TZelSubStation& entry : SettingsXml->Substations->Items())
            ++count;
    }
    return count;
}

// The user types `number` into the number dialog and presses OK (or Cancel).
zel::test::ScriptedDialogRunner::Act TypeNumber(QString number, bool ok = true) {
    // number and ok are captured by value because the action runs later, when the scripted runner
    // shows the dialog; the cast relies on Expect naming TSubStationForm.
    return [number, ok](QDialog& shown) {
        auto& dialog = static_cast<TSubStationForm&>(shown);
        Named<QLineEdit>(dialog, "PortNbrEdit")->setText(number);
        (ok ? dialog.OKBTN() : dialog.CancelBTN())->click();
    };
}

}  // namespace

// form, app and the globals come already started from StartedWindowTest; each test drives the
// pages through their named buttons.
class LinkPagesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    zel::SelectPortPage& Port() { return *Pages(*form).selectPortPage; }
    zel::SelectStationPage& Stations() { return *Pages(*form).selectStationPage; }

    void ChooseRow(int row) {
        // Makes column 0 of the row current, as a user's click on the row would.
        Named<zel::KeyValueList>(Stations(), "SubStationsList")
            ->setCurrentIndex(
                Named<zel::KeyValueList>(Stations(), "SubStationsList")->model()->index(row, 0));
    }

    // Read configuration from a remembered substation, up to the substation list.
    void ToTheStationList() {
        // Starting from the load page each time sets the read operation and makes the route to the
        // station list the same, whatever the test did before.
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        // Each step is checked, so a wrong turn fails here rather than in a later assertion.
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
    }

private slots:
    void theOnlyListedPortIsChosenWhateverTheSettingsName() {
        // The settings name a port that is not listed; with a single port listed, that port is
        // chosen anyway.
        SettingsXml->Settings->ComPort = "/dev/ttyS9";
        app->Ports.Ports = {"/dev/ttyUSB0"};
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QCOMPARE(Named<QListWidget>(Port(), "ComPortLB")->count(), 1);
        QVERIFY(Named<QListWidget>(Port(), "ComPortLB")->currentItem()->isSelected());
        // Shown because a direct cable link needs a baud rate.
        QVERIFY(!Named<QComboBox>(Port(), "BaudRateCB")->isHidden());
        // No configuration fixes the family.
        QVERIFY(!Named<QComboBox>(Port(), "CommunicationProtocolCB")->isHidden());
    }

    void portsAreSortedAndTheRememberedOneChosen() {
        SettingsXml->Settings->ComPort = "/dev/ttyS1";
        app->Ports.Ports = {"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyACM0"};
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        // Sorted by name, so /dev/ttyACM0 comes first, while the remembered /dev/ttyS1 is the
        // current item although it was listed second.
        QCOMPARE(Named<QListWidget>(Port(), "ComPortLB")->item(0)->text(),
                 QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(Named<QListWidget>(Port(), "ComPortLB")->currentItem()->text(),
                 QStringLiteral("/dev/ttyS1"));
    }

    void withoutAChosenPortOkSaysSoAndStays() {
        // The remembered port is absent and two ports are listed, so nothing is preselected.
        SettingsXml->Settings->ComPort = "/dev/gone";
        app->Ports.Ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QVERIFY(Named<QListWidget>(Port(), "ComPortLB")->selectedItems().isEmpty());
        // Sentinel value: if OK had set up a link, LinkTarget would have changed.
        LinkTarget = "untouched";
        app->Boxes.ExpectMessage(zel::Text("COM_PORT_NOT_CHOSEN"));
        Named<QPushButton>(Port(), "SelectPortOKBTN")->click();
        QVERIFY(app->Boxes.Done());
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QCOMPARE(LinkTarget, std::string("untouched"));
        // The remembered port is not overwritten by a refused OK.
        QCOMPARE(SettingsXml->Settings->ComPort, std::string("/dev/gone"));
    }

    void theFamilyPresetsTheBaudRate() {
        const struct {
            int family;
            const char* baud;
        } cases[] = {{2, "9600"}, {1, "19200"}, {3, "19200"}, {4, ""}};  // no 115200 listed
        QComboBox& families = *Named<QComboBox>(Port(), "CommunicationProtocolCB");
        for (const auto& c : cases) {
            // As the user chooses: the list's activation.
            families.setCurrentIndex(families.findData(c.family));
            // setCurrentIndex alone emits currentIndexChanged, not activated, which is the signal
            // a user's choice sends.
            emit families.activated(families.currentIndex());
            QCOMPARE(Named<QComboBox>(Port(), "BaudRateCB")->currentText(),
                     QString::fromUtf8(c.baud));
        }
    }

    void everyNewSubstationAddsAnEntryReadOverTheCable() {
        // No substations and no ports: each press of the button must create an entry by itself.
        SettingsXml->Substations.reset();
        app->Ports.Ports = {};
        form->ShowPage(PageId::loadPage);
        for (int press = 1; press <= 2; ++press) {
            Named<QPushButton>(*Pages(*form).loadPage, "ConfigureNewSubstationBTN")->click();
            QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
            QCOMPARE(StationCount(), press);
            QVERIFY(CurrentSubStation != nullptr);
            QCOMPARE(CurrentSubStation->Name, zel::Text("NEW"));
            // Ids count up with the entries: the first press gives "1" and the second "2", each
            // entry named with the NEW text.
            QCOMPARE(CurrentSubStation->Id, std::to_string(press));
            QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(),
                     QString::fromStdString(zel::Text("NEW")));
            // Cancel goes back to the load page; the entry stays.
            Named<QPushButton>(Port(), "SelectPortCancelBTN")->click();
            QCOMPARE(form->CurrentPageId(), PageId::loadPage);
            // Going back to the load page clears the station caption.
            QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        }
        // After both presses, the mode is the new-substation one and the link a direct cable.
        QCOMPARE(OperationMode, int(omNewSubStation));
        QCOMPARE(LinkKind, int(lkDirectCom));
    }

    void theWaysBackByOperation() {
        // GSM information comes straight to the port page and goes back to maintenance.
        OperationMode = omGsmInfo;
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(Port(), "SelectPortCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        // The port page of a write keeps the configuration's name.
        OperationMode = omWriteConfiguration;
        // Set by hand; the port page of a write must leave it as it is.
        Named<QLabel>(*form, "StationCaptionLabel")->setText("North");
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(Port(), "SelectPortCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(), QStringLiteral("North"));
        Named<QPushButton>(*Pages(*form).selectModemPage, "SelectModemCancelBTN")->click();
        // In write mode, Cancel on the link kinds goes back to the save page.
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        // A download goes back to the main menu.
        form->ShowPage(PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "DownloadDataBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        // The download button has already prepared the station list without a delete button.
        QVERIFY(Named<QPushButton>(Stations(), "DeleteSubstationBTN")->isHidden());
        Named<QPushButton>(*Pages(*form).selectModemPage, "SelectModemCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        // The substation list goes back to the link kinds.
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        Named<QPushButton>(Stations(), "SelectStationCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        // The port page's main menu, whatever the operation.
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        // MainMenuBTN3 leads to the main menu whatever the operation.
        Named<QPushButton>(Port(), "MainMenuBTN3")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void anEmptyListSaysHowASubstationIsAdded() {
        SettingsXml->Substations.reset();
        ToTheStationList();
        // Entering the list creates the substations container when there was none.
        QVERIFY(SettingsXml->Substations != nullptr);
        QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->RowCount(), 0);
        // Edit and OK say that configuring a new substation adds one; delete does nothing.
        const std::string empty = zel::FormatText(
            zel::Text("SUBSTATION_LIST_EMPTY"),
            {zel::Text("CONFIGURE_NEW_SUBSTATION_BTN"), zel::Text("CONFIGURE_SUBSTATION_BTN"),
             zel::Text("EDIT_REMOTE_NUMBER_BTN")});
        // Edit and OK each show this message once; the delete in between must show nothing, since
        // only two messages are scripted.
        app->Boxes.ExpectMessage(empty);
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        Named<QPushButton>(Stations(), "DeleteSubstationBTN")->click();
        app->Boxes.ExpectMessage(empty);
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QVERIFY(app->Boxes.Done());
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        // A list with entries but no row chosen (as after a delete) asks for a choice.
        AddStation("1", "North", "5551", 1);
        AddStation("2", "South", "5552", 1);
        // Entered again so that the list is rebuilt with the two new entries.
        ToTheStationList();
        ChooseRow(1);
        Named<QPushButton>(Stations(), "DeleteSubstationBTN")->click();
        // After a delete, no row is current.
        QCOMPARE(Stations().CurrentRow(), -1);
        app->Boxes.ExpectMessage(zel::Text("SUBSTATION_NOT_CHOSEN"));
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QVERIFY(app->Boxes.Done());
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
    }

    void theCurrentSubstationIsTheCurrentRow() {
        SettingsXml->Substations.reset();
        AddStation("1", "North", "5551", 1);
        TZelSubStation* middle = AddStation("2", "Mid", "5552", 1);
        AddStation("3", "South", "5553", 1);
        // The middle entry is current, so the list opens with row 1 current.
        CurrentSubStation = middle;
        ToTheStationList();
        QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->RowCount(), 3);
        QCOMPARE(Stations().CurrentRow(), 1);
        // Each row holds the name as Key and the number as Value.
        QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->Rows()[2].Key,
                 std::string("South"));
        QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->Rows()[2].Value,
                 std::string("5553"));
    }

    void deleteRemovesTheChosenEntryAndTheCurrentSubstation() {
        struct Case {
            const char* what;
            const char* secondId;
            int row;
            const char* left;
        };
        // A hand-edited settings file may give two entries the same id: the chosen one goes.
        const Case cases[] = {
            {"ids of their own", "2", 0, "South"},
            {"one id twice, the second chosen", "1", 1, "North"},
        };
        for (const Case& c : cases) {
            SettingsXml->Substations.reset();
            AddStation("1", "North", "5551", 1);
            CurrentSubStation = AddStation(c.secondId, "South", "5553", 1);
            ToTheStationList();
            ChooseRow(c.row);
            Named<QPushButton>(Stations(), "DeleteSubstationBTN")->click();
            QVERIFY2(CurrentSubStation == nullptr, c.what);
            QCOMPARE(StationCount(), 1);
            QCOMPARE(SettingsXml->Substations->First()->Name, std::string(c.left));
            QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->RowCount(), 1);
            QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->Rows()[0].Key,
                     std::string(c.left));
            QCOMPARE(Stations().CurrentRow(), -1);
        }
    }

    void anExtraPortIsOfferedAsAPortAndAsAModem() {
        // A simulator's pseudo-terminal may answer as a modem: both lists offer it.
        zel::SystemPortList ports;
        ports.AddExtraPort("/dev/zel-extra-port");
        const auto offers = [](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), "/dev/zel-extra-port") != names.end();
        };
        QVERIFY(offers(ports.SerialPorts()));
        QVERIFY(offers(ports.ModemNames()));
    }

    void anEditChangesTheNumberCellOnly() {
        SettingsXml->Substations.reset();
        // The '=' in the name shows that the row keeps the name whole as its key.
        AddStation("1", "Pump=2", "5551", 1);
        AddStation("2", "South", "5553", 1);
        ToTheStationList();
        ChooseRow(0);
        app->Dialogs.Expect("TSubStationForm", [](QDialog& shown) {
            auto& dialog = static_cast<TSubStationForm&>(shown);
            QCOMPARE(Named<QLineEdit>(dialog, "PortNbrEdit")->text(), QStringLiteral("5551"));
            // The dialog's title ends with the chosen entry's name.
            QVERIFY(dialog.windowTitle().endsWith(QStringLiteral(": Pump=2")));
            // The leading space is kept: the number is stored exactly as typed, without trimming.
            Named<QLineEdit>(dialog, "PortNbrEdit")->setText(" 10.0.0.9:4001");
            dialog.OKBTN()->click();
        });
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        // Only the chosen entry changes; the second row's number stays 5553.
        QCOMPARE(SettingsXml->Substations->First()->PortNbr, std::string(" 10.0.0.9:4001"));
        const std::vector<zel::KeyValueRow>& rows =
            Named<zel::KeyValueList>(Stations(), "SubStationsList")->Rows();
        QCOMPARE(rows[0].Key, std::string("Pump=2"));
        QCOMPARE(rows[0].Value, std::string(" 10.0.0.9:4001"));
        QCOMPARE(rows[1].Value, std::string("5553"));
        // Cancel leaves the number as it was.
        app->Dialogs.Expect("TSubStationForm", TypeNumber("typed", false));
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        QCOMPARE(SettingsXml->Substations->First()->PortNbr, std::string(" 10.0.0.9:4001"));
    }

    void anEntryWithoutNumberOpensTheDialog() {
        SettingsXml->Substations.reset();
        // An entry with an empty number: OK first asks for the number and stays on the list once
        // it is typed.
        AddStation("1", "North", "", 1);
        ToTheStationList();
        ChooseRow(0);
        app->Dialogs.Expect("TSubStationForm", TypeNumber("5551"));
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        QCOMPARE(CurrentSubStation->PortNbr, std::string("5551"));
        QCOMPARE(Named<zel::KeyValueList>(Stations(), "SubStationsList")->Rows()[0].Value,
                 std::string("5551"));
    }

    void aModemStationOffersTheModems() {
        SettingsXml->Substations.reset();
        app->Ports.Modems = {"/dev/ttyS0", "/dev/ttyUSB3"};
        // The remembered modem is preselected; family 2 gives a modem link, hides the rate and
        // family choices, and is copied into the settings.
        SettingsXml->Settings->Modem = "/dev/ttyUSB3";
        AddStation("1", "North", "5551", 2);
        ToTheStationList();
        ChooseRow(0);
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QCOMPARE(LinkKind, int(lkModem));
        QCOMPARE(LinkNumber, std::string("5551"));
        QCOMPARE(Named<QLabel>(Port(), "SelectComPortLBL")->text(),
                 QString::fromStdString(zel::Text("SELECT_MODEM")));
        QCOMPARE(Named<QListWidget>(Port(), "ComPortLB")->currentItem()->text(),
                 QStringLiteral("/dev/ttyUSB3"));
        QVERIFY(Named<QComboBox>(Port(), "BaudRateCB")->isHidden());
        QVERIFY(Named<QComboBox>(Port(), "CommunicationProtocolCB")->isHidden());
        QCOMPARE(SettingsXml->Settings->Protocol, 2);
        QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(), QStringLiteral("North"));
    }

    void aTcpStationOfUnknownFamilyAsksOnlyTheFamily() {
        SettingsXml->Substations.reset();
        AddStation("1", "North", "127.0.0.1:1", 0);
        ToTheStationList();
        ChooseRow(0);
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QCOMPARE(LinkKind, int(lkTcpIp));
        QCOMPARE(LinkTarget, std::string("127.0.0.1"));
        QCOMPARE(LinkNumber, std::string("1"));
        QVERIFY(Named<QListWidget>(Port(), "ComPortLB")->isHidden());
        QVERIFY(Named<QComboBox>(Port(), "BaudRateCB")->isHidden());
        QVERIFY(!Named<QComboBox>(Port(), "CommunicationProtocolCB")->isHidden());
    }

    void anEditedAddressChoosesTheFamilyAgain() {
        SettingsXml->Substations.reset();
        TZelSubStation* station = AddStation("1", "North", "127.0.0.1:1", 2);
        ToTheStationList();
        ChooseRow(0);
        // The same address again, or Cancel: the family stays.
        app->Dialogs.Expect("TSubStationForm", TypeNumber("127.0.0.1:1"));
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        app->Dialogs.Expect("TSubStationForm", TypeNumber("127.0.0.1:2", false));
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        QCOMPARE(station->Protocol, 2);
        // Another address: the port page asks for the family, as for a new substation.
        app->Dialogs.Expect("TSubStationForm", TypeNumber("127.0.0.1:2"));
        Named<QPushButton>(Stations(), "EditRemoteNumberBTN")->click();
        QCOMPARE(station->Protocol, 0);
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!Named<QComboBox>(Port(), "CommunicationProtocolCB")->isHidden());
        QCOMPARE(LinkNumber, std::string("2"));
    }

    void aTcpStationOfKnownFamilyRunsAtOnce() {
        SettingsXml->Substations.reset();
        // Port 1 of the loopback refuses: the read runs and fails at once.
        AddStation("1", "North", "127.0.0.1:1", 1);
        ToTheStationList();
        ChooseRow(0);
        // Exactly one message box is shown for the refused connection, as the call count below
        // checks.
        app->Boxes.ExpectMessage("");
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(app->Boxes.Calls().size(), std::size_t(1));
        // The failure goes back to the substation list, the name still shown.
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(), QStringLiteral("North"));
        // Family 1 runs at 19200, the rate its preset gives on the port page.
        QCOMPARE(BaudRate, 19200);
    }

    void aBadTcpAddressIsNeverConnected() {
        SettingsXml->Substations.reset();
        // The port part exceeds 65535, so the address is rejected before any connection and the
        // port page stays.
        AddStation("1", "North", "127.0.0.1:99999", 1);
        ToTheStationList();
        ChooseRow(0);
        app->Boxes.ExpectMessage(
            zel::FormatText(zel::Text("TCP_ADDRESS_INVALID"), {"127.0.0.1:99999"}));
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
    }

    void aRefusedFamilyConnectsNothing() {
        SettingsXml->Substations.reset();
        // Downloads are not offered for family 3; the port page stays.
        AddStation("1", "Mast", "127.0.0.1:1", 3);
        form->ShowPage(PageId::mainPage);
        Named<QPushButton>(*Pages(*form).mainPage, "DownloadDataBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseRemoteCommunicationBTN")->click();
        ChooseRow(0);
        app->Boxes.ExpectMessage(zel::Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!ConfigXml->DeviceInterface);
        // Family 1 runs the download's branch: the download menu of a remote substation.
        SettingsXml->Substations->First()->Protocol = 1;
        form->ShowPage(PageId::selectStationPage);
        ChooseRow(0);
        Named<QPushButton>(Stations(), "SelectStationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::dataPage);
    }

    void theWriteRunsAsAfterARead() {
        // A port that is not there: the write's branch connects (in the write mode it would
        // show the link pages again), says why it failed and goes back to the menu.
        const std::string port = app->Folder.File("ttyNone");
        app->Ports.Ports = {port};
        int modeSeen = -1;
        // Records the mode at the moment the failure message appears: the read mode then, with the
        // write mode restored afterwards.
        app->Boxes.ExpectMessage("", [&modeSeen] { modeSeen = OperationMode; });
        OperationMode = omWriteConfiguration;
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QComboBox>(Port(), "BaudRateCB")
            ->setCurrentIndex(Named<QComboBox>(Port(), "BaudRateCB")->findText("9600"));
        Named<QPushButton>(Port(), "SelectPortOKBTN")->click();
        QCOMPARE(modeSeen, int(omReadConfiguration));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(OperationMode, int(omWriteConfiguration));
        QCOMPARE(LinkTarget, port);
        // The chosen port is remembered in the settings even though the connection failed.
        QCOMPARE(SettingsXml->Settings->ComPort, port);
        QCOMPARE(BaudRate, 9600);
    }
};

ZEL_QTEST(LinkPagesTest)
#include "LinkPagesTest.moc"
