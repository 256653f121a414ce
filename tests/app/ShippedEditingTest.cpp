// Editing a new ZEL-93 III configuration with the files the program ships, as a user does it:
// the list rows a click chooses, new items that are valid as they are made (free terminals,
// unused names, a refusal where nothing is free), the second analog output, a new difference
// of one value, the station page's refusals, and where the keyboard lands.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/StationPage.h"
#include "dialogs/AnalogOutputForm.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"

using zel::PageId;
using zel::test::Named;
using zel::test::Pages;

// Each test gets a new fixture with the shipped language files and a started, active window from
// init; cleanup then requires every scripted dialog and box to have been used.
class ShippedEditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<zel::test::AppFixture> app;
    // It is destroyed before the fixture that made it.
    std::unique_ptr<TMainForm> form;

    // An empty configuration (a ZEL-93 III unless said), typed in on the station page up to its
    // OK.
    void NewStation(const QString& type = QStringLiteral("ZEL-93 III 1.x")) {
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "EmptyConfigurationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::stationPage);
        QComboBox& types = *Named<QComboBox>(*Pages(*form).stationPage, "DeviceType");
        // findText gives -1 for a type the shipped catalogue lacks, and the check below catches
        // that.
        types.setCurrentIndex(types.findText(type));
        QVERIFY(types.currentIndex() >= 0);
        // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice,
        // so it is emitted here as a user's choice would emit it.
        emit types.activated(types.currentIndex());
        QTest::keyClicks(Named<QLineEdit>(*Pages(*form).stationPage, "SystemName"),
                         QStringLiteral("North"));
        // (A ZEL-070 has no system id.)
        if (Named<QLineEdit>(*Pages(*form).stationPage, "SystemId")
                ->isVisibleTo(Pages(*form).stationPage))
            QTest::keyClicks(Named<QLineEdit>(*Pages(*form).stationPage, "SystemId"),
                             QStringLiteral("N1"));
    }
    // ... and on to the sensors page.
    void NewStationOnSensorsPage(const QString& type = QStringLiteral("ZEL-93 III 1.x")) {
        NewStation(type);
        Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
    }
    // The driver is chosen by its text; the row index is its position in the list's texts, and a
    // driver the list lacks fails with its name.
    void AddSensor(const std::string& driver) {
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        const std::vector<std::string>& texts =
            Named<zel::ItemList>(page, "AvailableSensorList")->Texts();
        const auto found = std::find(texts.begin(), texts.end(), driver);
        QVERIFY2(found != texts.end(), driver.c_str());
        Click(Named<zel::ItemList>(page, "AvailableSensorList"),
              static_cast<int>(found - texts.begin()));
        Named<QPushButton>(page, "AddSensorBtn")->click();
    }
    // A click on a row, as the mouse makes it.
    static void Click(zel::ItemList* list, int row) {
        // visualRect is in viewport coordinates, so the click is sent to the viewport, at the
        // centre of the row.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Walks the Next links from the first sensor; position must be less than the number of sensors
    // because the walk does not check for the end.
    static TZelSensor& SensorAt(int position) {
        TZelSensor* sensor = ConfigXml->Sensors->First();
        for (int i = 0; i < position; ++i) sensor = static_cast<TZelSensor*>(sensor->Next.get());
        return *sensor;
    }
    static std::vector<std::string> Terminals(const TZelSensor& sensor) {
        std::vector<std::string> terminals;
        for (const TZelSensorInput& input : zel::ListItems(sensor.Inputs.get()))
            terminals.push_back(input.Terminal);
        return terminals;
    }
    // Reads the model's value directly, not the line edit, so the station test can see whether a
    // refused text reached the configuration.
    static std::string DataSendDelay() {
        const TZelParameter* hardware = static_cast<const TZelParameter*>(
            TZelXmlNode::FindById(ConfigXml->Parameters->Child.get(), "HARDWARE"));
        const TZelParameter* delay = static_cast<const TZelParameter*>(
            TZelXmlNode::FindById(hardware->Parameters->Child.get(), "DSTD"));
        return delay->Value;
    }

private slots:
    void init() {
        app =
            std::make_unique<zel::test::AppFixture>(zel::test::FixtureFolder::Language::AsShipped);
        form = app->StartedForm();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        // Fails the test if a dialog or box it scripted was never shown.
        QVERIFY(app->AllScriptsDone());
        form.reset();
        app.reset();
    }

    void theOnlySensorOfAListCanBeChanged() {
        NewStationOnSensorsPage();
        AddSensor("Modbus sensor");
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->RowCount(), 1);
        // With one row and nothing chosen yet the change button stays disabled; it takes the click
        // below to choose the row.
        QVERIFY(!Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
        // One click: its parameters are there to edit.
        Click(Named<zel::ItemList>(page, "SensorList"), 0);
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->SelectedRow(), 0);
        QVERIFY(Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
        // The dialog is rejected, so the test only checks that the enabled button opens it.
        app->Dialogs.Expect("TSensorForm", [](QDialog& dialog) { dialog.reject(); });
        Named<QPushButton>(page, "ChangeSensorBtn")->click();
    }

    void eachClickShowsTheStateOfTheRowItChose() {
        NewStationOnSensorsPage(QStringLiteral("ZEL-070 2.x"));
        AddSensor("Modbus sensor");
        // No input, no parameter: nothing to change on the sensors page.
        AddSensor("Battery voltage");
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->RowCount(), 2);
        // Rows 0 and 1 alternate twice, so each click has to set the button from the row it chose,
        // not keep the state of the row before.
        for (const auto& [row, enabled] :
             std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {0, true}, {1, false}}) {
            Click(Named<zel::ItemList>(page, "SensorList"), row);
            QCOMPARE(Named<zel::ItemList>(page, "SensorList")->SelectedRow(), row);
            QCOMPARE(Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled(), enabled);
        }
        // The keyboard moves the choice the same way.
        Named<zel::ItemList>(page, "SensorList")->setFocus();
        // From row 1, Up goes to row 0, the Modbus sensor, so the button is enabled again.
        QTest::keyClick(Named<zel::ItemList>(page, "SensorList"), Qt::Key_Up);
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->SelectedRow(), 0);
        QVERIFY(Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
    }

    void newSensorsTakeFreeInputsAndUnusedNames() {
        NewStationOnSensorsPage();
        AddSensor("Analog sensor");
        AddSensor("Two analog inputs");
        AddSensor("Analog sensor");
        // Terminals are handed out in order: 0, then 1 and 2 for the two-input driver, then 3.
        QCOMPARE(Terminals(SensorAt(0)), (std::vector<std::string>{"0"}));
        QCOMPARE(Terminals(SensorAt(1)), (std::vector<std::string>{"1", "2"}));
        QCOMPARE(Terminals(SensorAt(2)), (std::vector<std::string>{"3"}));
        // The third sensor's first output is named "Value 2", a name not yet taken in the
        // configuration.
        QCOMPARE(SensorAt(2).Outputs->First()->Name, std::string("Value 2"));
        // Each row names its terminal.
        const std::vector<std::string>& rows =
            Named<zel::ItemList>(*Pages(*form).sensorsPage, "SensorList")->Texts();
        QCOMPARE(rows.size(), std::size_t(3));
        QVERIFY2(rows[2].find("AI 3") != std::string::npos, rows[2].c_str());
        // Five more take AI 4 to AI 8; then none is left and nothing is added.
        for (int i = 0; i < 5; ++i) AddSensor("Analog sensor");
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).sensorsPage, "SensorList")->RowCount(), 8);
        // The refusal box, which names the driver, must appear, and the list keeps its eight rows.
        app->Boxes.ExpectMessage("Analog sensor");
        AddSensor("Analog sensor");
        QVERIFY(app->Boxes.Done());
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).sensorsPage, "SensorList")->RowCount(), 8);
        // Every sensor made so is valid: the page's OK goes on.
        Pages(*form).sensorsPage->AcceptButton()->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        bool ok = false;
        const std::string text = ConfigXml->ValidateAll(ok, CurrentDeviceType, ProgramXml);
        QVERIFY2(ok, text.c_str());
    }

    void aSecondAnalogOutputIsOfferedTheFreeOutputs() {
        NewStationOnSensorsPage();
        AddSensor("Analog sensor");
        Pages(*form).sensorsPage->AcceptButton()->click();
        Named<QPushButton>(*Pages(*form).configPage, "AnalogueOutputBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::analogOutputPage);
        zel::AnalogOutputPage& page = *Pages(*form).analogOutputPage;
        // The single analog sensor gives the only row, which is why row 0 is clicked before each
        // add.
        QCOMPARE(Named<zel::ItemList>(page, "ParameterAnalogList")->RowCount(), 1);
        for (int i = 0; i < 2; ++i) {
            Click(Named<zel::ItemList>(page, "ParameterAnalogList"), 0);
            Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
        }
        QCOMPARE(Named<zel::ItemList>(page, "AnalogOutputList")->RowCount(), 2);
        const TZelActuator* analog = ConfigXml->Actuators->First();
        QVERIFY(analog != nullptr);
        std::vector<std::string> channels;
        for (const TZelActuatorOutput& output : zel::ListItems(analog->Outputs.get()))
            channels.push_back(output.Terminal);
        // The two outputs go to one actuator and take channels 0 and 1 in order.
        QCOMPARE(channels, (std::vector<std::string>{"0", "1"}));
        // The second one's dialog offers what the first leaves free, its own chosen.
        Click(Named<zel::ItemList>(page, "AnalogOutputList"), 1);
        QVERIFY(Named<QPushButton>(page, "ChangeAnalogOutputBTN")->isEnabled());
        QStringList offered;
        QString chosen;
        app->Dialogs.Expect("TAnalogOutputForm", [&](QDialog& dialog) {
            // This form is the dialog, not the test's window; it shadows the member of the same
            // name.
            auto& form = static_cast<TAnalogOutputForm&>(dialog);
            for (int i = 0; i < Named<QComboBox>(form, "TerminalCB")->count(); ++i)
                offered << Named<QComboBox>(form, "TerminalCB")->itemText(i);
            chosen = Named<QComboBox>(form, "TerminalCB")->currentText();
            QVERIFY(Named<QComboBox>(form, "TerminalCB")->isEnabled());
            // Accepting with the offered choice must leave the configuration valid, which
            // ValidateAll checks below.
            form.OKBTN()->click();
        });
        Named<QPushButton>(page, "ChangeAnalogOutputBTN")->click();
        // The second output's list starts with its own channel, AO 1, and lacks the first output's
        // channel.
        QCOMPARE(offered, (QStringList{"AO 1", "AO 2", "AO 3", "AO 4"}));
        QCOMPARE(chosen, QStringLiteral("AO 1"));
        bool ok = false;
        const std::string text = ConfigXml->ValidateAll(ok, CurrentDeviceType, ProgramXml);
        QVERIFY2(ok, text.c_str());
    }

    void aNewDifferenceOfOneValueIsShownBeforeItIsAdded() {
        NewStationOnSensorsPage();
        AddSensor("Analog sensor");
        Pages(*form).sensorsPage->AcceptButton()->click();
        Named<QPushButton>(*Pages(*form).configPage, "ParameterListBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::parameterPage);
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        const std::vector<std::string>& texts =
            Named<zel::ItemList>(page, "AvailableParameterList")->Texts();
        // The parameter is chosen by its shown text, as AddSensor chooses a driver.
        const auto found = std::find(texts.begin(), texts.end(), "Difference");
        QVERIFY(found != texts.end());
        Click(Named<zel::ItemList>(page, "AvailableParameterList"),
              static_cast<int>(found - texts.begin()));
        // Both inputs would take the only value: the dialog comes first; cancelled, nothing.
        app->Dialogs.Expect("TCalculationForm", [](QDialog& dialog) { dialog.reject(); });
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QVERIFY(!ConfigXml->Calculations || ConfigXml->Calculations->First() == nullptr);
    }

    void theStationPageRefusesWhatIsNoNameOrNumber() {
        NewStation();
        zel::StationPage& station = *Pages(*form).stationPage;
        QVERIFY(Named<QPushButton>(station, "StationOKBTN")->isEnabled());
        // A name of blanks is no name.
        Named<QLineEdit>(station, "SystemName")->clear();
        // A name of three blanks disables OK, and "North" enables it again.
        QTest::keyClicks(Named<QLineEdit>(station, "SystemName"), QStringLiteral("   "));
        QVERIFY(!Named<QPushButton>(station, "StationOKBTN")->isEnabled());
        Named<QLineEdit>(station, "SystemName")->clear();
        QTest::keyClicks(Named<QLineEdit>(station, "SystemName"), QStringLiteral("North"));
        QVERIFY(Named<QPushButton>(station, "StationOKBTN")->isEnabled());

        // A delay that is no number of its range: named, refused, the page stays, the value
        // stays what it was.
        QVERIFY(!Named<QLineEdit>(station, "DataSendDelay")->isHidden());
        const std::string before = DataSendDelay();
        // (Each text is typed key by key: none of its beginnings is a delay either.)
        for (const char* typed : {"xyz", "", "-5", "abc1"}) {
            Named<QLineEdit>(station, "DataSendDelay")->clear();
            QTest::keyClicks(Named<QLineEdit>(station, "DataSendDelay"),
                             QString::fromLatin1(typed));
            // Each OK with a refused text shows the delay message once, stays on the station page
            // and leaves the model's value as it was.
            app->Boxes.ExpectMessage(zel::Text("DATA_SEND_TIME_DELAY"));
            Named<QPushButton>(station, "StationOKBTN")->click();
            QVERIFY(app->Boxes.Done());
            QCOMPARE(form->CurrentPageId(), PageId::stationPage);
            QCOMPARE(DataSendDelay(), before);
        }
        Named<QLineEdit>(station, "DataSendDelay")->clear();
        // "1e2" is accepted, and the model holds it as typed even before the OK.
        QTest::keyClicks(Named<QLineEdit>(station, "DataSendDelay"), QStringLiteral("1e2"));
        QCOMPARE(DataSendDelay(), std::string("1e2"));
        Named<QPushButton>(station, "StationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
    }

    void theKeyboardLandsOnTheShownPage() {
        NewStation();
        // The station page's OK by keyboard: the configuration page's first control has the
        // focus, not the station page's hidden button.
        Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN")->setFocus();
        // QTRY_COMPARE waits, since the focus may reach the button only after events are
        // processed.
        QTRY_COMPARE(QApplication::focusWidget(),
                     Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN"));
        QTest::keyClick(Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN"),
                        Qt::Key_Return);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // The focused widget must belong to the configuration page and be visible, not the station
        // page's hidden OK button.
        QVERIFY(Pages(*form).configPage->isAncestorOf(focused));
        QVERIFY(focused->isVisible());

        // On the sensors page the keyboard starts in the available sensors; Tab and Shift+Tab
        // into the chosen list show its row chosen, and the first Down moves from it.
        Named<QPushButton>(*Pages(*form).configPage, "SensorsBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QCOMPARE(QApplication::focusWidget(), Named<zel::ItemList>(page, "AvailableSensorList"));
        // On arrival the available list has the focus with its first row chosen, so Return adds
        // the first driver.
        QCOMPARE(Named<zel::ItemList>(page, "AvailableSensorList")->SelectedRow(), 0);
        QTest::keyClick(Named<zel::ItemList>(page, "AvailableSensorList"),
                        Qt::Key_Return);  // adds the first driver
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->RowCount(), 1);
        AddSensor("Two analog inputs");
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->RowCount(), 2);
        Named<QPushButton>(page, "AddSensorBtn")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Named<QPushButton>(page, "AddSensorBtn"));
        // Tab from the add button lands in the chosen list with row 0 chosen, and the first Down
        // then moves to row 1 rather than onto row 0.
        QTest::keyClick(Named<QPushButton>(page, "AddSensorBtn"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Named<zel::ItemList>(page, "SensorList"));
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->SelectedRow(), 0);
        QTest::keyClick(Named<zel::ItemList>(page, "SensorList"), Qt::Key_Down);
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->SelectedRow(), 1);
    }
};

ZEL_QTEST(ShippedEditingTest)
#include "ShippedEditingTest.moc"
