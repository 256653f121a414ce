// Editing from the configuration pages on fixture documents, the dialogs scripted: sensors and
// values added, changed and removed; tags opened by column; parameter rows edited in place;
// data outputs and analog outputs.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/logic/rules/ItemEditing.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/logic/rows/TagRows.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/LinkPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

namespace {

using Ids = std::vector<std::string>;

// Collects the Id of each item that zel::ListItems yields, in that order, so a test can compare a
// document list with an expected id sequence such as {"1", "2", "3"}.
template <class List>
Ids IdsOf(const List* list) {
    Ids ids;
    for (const auto& item : zel::ListItems(list)) ids.push_back(item.Id);
    return ids;
}

// Makes the first row whose text contains `text` current; false when there is none.
bool Choose(zel::ItemList* list, const std::string& text) {
    for (int row = 0; row < list->RowCount(); ++row) {
        // The match is a substring, so the first row containing the text wins; a row "Analog
        // sensor" would also match the search "Analog".
        if (list->Texts()[static_cast<std::size_t>(row)].find(text) == std::string::npos) continue;
        list->setCurrentIndex(list->model()->index(row, 0));
        return true;
    }
    return false;
}

// Makes the row current in column 0 without checking that the row exists; callers pass rows they
// found themselves or row 0 of a filled list.
void ChooseRow(zel::ItemList* list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Scripted dialog actions for app->Dialogs.Expect: Accept ends the dialog as if confirmed and
// Cancel as if dismissed, with nothing edited inside it.
const auto Accept = [](QDialog& dialog) { dialog.accept(); };
const auto Cancel = [](QDialog& dialog) { dialog.reject(); };

// Each private slot is one QtTest case. Most cases open config_full.xml, drive a configuration
// page through its widgets found by object name, and then check the document or the page rows.
class EditingPagesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    std::string Saved() {
        // Saves the current document to saved.xml and returns the file's text, or an empty string
        // when saving fails; two snapshots taken around an action show whether the action changed
        // anything that is saved.
        const std::string path = app->Folder.File("saved.xml");
        if (!ConfigXml->SaveToFile(path)) return {};
        QFile file(zel::Q(path));
        file.open(QIODevice::ReadOnly);
        return file.readAll().toStdString();
    }
    // The pump station without its bus sensor, whose driver excludes the counter.
    bool OpenWithoutBusSensor() {
        if (OpenFixture("config_full.xml") == nullptr) return false;
        // Removes the second sensor in document order; the pages still show the old list until
        // they are rebuilt on the next line.
        zel::RemoveSensor(*ConfigXml, static_cast<TZelSensor&>(*ConfigXml->Sensors->First()->Next));
        form->SelectConfiguredDeviceType();
        return true;
    }
    // Reads ids from the rows the sensors page shows rather than from the document, so it also
    // checks that the page was refreshed.
    Ids SensorIds() const {
        Ids ids;
        for (const zel::SensorRow& row : Pages(*form).sensorsPage->SensorRows())
            ids.push_back(row.SensorId);
        return ids;
    }
    TZelCalculation& Calculation(const std::string& id) {
        // The result is dereferenced without a null check, so the id must name an existing
        // calculation.
        return *static_cast<TZelCalculation*>(
            TZelXmlNode::FindById(ConfigXml->Calculations->Child.get(), id));
    }
    // The parameter-list row of a value in use.
    bool ChooseValue(int kind, const std::string& owner, const std::string& output) {
        // A row matches only when kind, owner and output all agree, and its index in ParameterRows
        // is taken as its row in the "ParameterList" widget.
        const auto& rows = Pages(*form).parameterPage->ParameterRows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].Kind != kind || rows[row].OwnerId != owner ||
                rows[row].OutputId != output)
                continue;
            ChooseRow(Named<zel::ItemList>(*Pages(*form).parameterPage, "ParameterList"),
                      static_cast<int>(row));
            return true;
        }
        return false;
    }
    // Returns the first tag row whose entry reference equals the string exactly, or -1 when there
    // is none.
    int TagRowOf(const std::string& reference) const {
        const auto& rows = Pages(*form).tagPage->Rows();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].Entry.Reference() == reference) return static_cast<int>(row);
        return -1;
    }

private slots:
    // New sensor ids continue from the highest id, not from the count. With {"1", "7"} in the list
    // a count would give "3", but the new counter gets "8".
    void sensorsTakeTheNextIdAndOpenTheirDialogOnlyWhenInvalid() {
        QVERIFY(OpenFixture("config_full.xml"));
        // Emptying the sensor list lets the first sensor added take id "1". The refresh on the
        // next line makes the page show the emptied list.
        ConfigXml->Sensors.reset();
        form->SelectConfiguredDeviceType();
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        // Valid as created: no dialog.
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Analog sensor"));
        Named<QPushButton>(page, "AddSensorBtn")->click();
        QCOMPARE(SensorIds(), Ids{"1"});
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Serial sensor"));
        Named<QPushButton>(page, "AddSensorBtn")->click();
        QCOMPARE(SensorIds(), (Ids{"1", "2"}));
        ConfigXml->Sensors->First()->Next->Id = "7";
        form->SelectConfiguredDeviceType();
        // The counter's rate does not suit the family: its dialog opens.
        app->Dialogs.Expect("TSensorForm", Accept);
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Digital counter"));
        Named<QPushButton>(page, "AddSensorBtn")->click();
        QCOMPARE(SensorIds(), (Ids{"1", "7", "8"}));
    }

    void aCancelledNewSensorLeavesTheListAsItWas() {
        QVERIFY(OpenWithoutBusSensor());
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        const std::vector<std::string> texts = Named<zel::ItemList>(page, "SensorList")->Texts();
        // Both the page texts and the saved XML are compared, so a sensor left only in the
        // document, or only on the page, would be caught.
        const std::string before = Saved();
        app->Dialogs.Expect("TSensorForm", Cancel);
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Digital counter"));
        // A double-click on the driver adds it like the button.
        emit Named<zel::ItemList>(page, "AvailableSensorList")
            ->RowActivated(Named<zel::ItemList>(page, "AvailableSensorList")->SelectedRow());
        QCOMPARE(Named<zel::ItemList>(page, "SensorList")->Texts(), texts);
        QCOMPARE(Saved(), before);
    }

    void theReadParametersFlagStartsTheProbe() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QVERIFY(Choose(Named<zel::ItemList>(page, "SensorList"), "Analog sensor"));
        // The driver has parameters: something to change.
        QVERIFY(Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
        app->Dialogs.Expect("TSensorForm", [](QDialog& dialog) {
            dialog.findChild<QPushButton*>("SensorParams")->click();
        });
        Named<QPushButton>(page, "ChangeSensorBtn")->click();
        // Asking for parameters in the sensor dialog sets the probe target to sensor "1" and the
        // operation mode to reading sensor parameters. It then moves to the modem selection page
        // with substation deletion hidden and its own caption.
        QCOMPARE(ProbeSensor, std::string("1"));
        QCOMPARE(OperationMode, static_cast<int>(omSensorParameters));
        QCOMPARE(form->CurrentPageId(), zel::PageId::selectModemPage);
        QVERIFY(
            Named<QPushButton>(*Pages(*form).selectStationPage, "DeleteSubstationBTN")->isHidden());
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 zel::Q(zel::Text("GET_SENSOR_PARAMETERS")));
    }

    // After the second sensor is removed, ids "1" and "3" remain, so the new counter is "4"
    // (highest plus one) rather than "3" (count plus one). The action can already find it in the
    // document while its dialog runs.
    void aNewSensorCanBeTheProbeTarget() {
        QVERIFY(OpenWithoutBusSensor());
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        app->Dialogs.Expect("TSensorForm", [](QDialog& dialog) {
            // The user mends the rate before asking for the parameters.
            auto* added = static_cast<TZelSensor*>(
                TZelXmlNode::FindById(ConfigXml->Sensors->Child.get(), "4"));
            added->NormalInterval = 60;
            added->AlarmInterval = 60;
            dialog.findChild<QPushButton*>("SensorParams")->click();
        });
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Digital counter"));
        Named<QPushButton>(page, "AddSensorBtn")->click();
        QCOMPARE(ProbeSensor, std::string("4"));
        QCOMPARE(OperationMode, static_cast<int>(omSensorParameters));
        QCOMPARE(form->CurrentPageId(), zel::PageId::selectModemPage);
    }

    // No dialog expectation is registered before the first Return, so the check is that the
    // disabled Change button keeps Enter from opening a sensor dialog.
    void aDisabledChangeButtonGatesTheDoubleClick() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Serial sensor"));
        Named<QPushButton>(page, "AddSensorBtn")->click();
        // Valid, with nothing to change: Enter (a double-click) opens nothing.
        QVERIFY(Choose(Named<zel::ItemList>(page, "SensorList"), "Serial sensor"));
        QVERIFY(!Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
        QTest::keyClick(Named<zel::ItemList>(page, "SensorList"), Qt::Key_Return);
        // A sensor with parameters opens its dialog; cancelled, the snapshot comes back.
        QVERIFY(Choose(Named<zel::ItemList>(page, "SensorList"), "Analog sensor"));
        QVERIFY(Named<QPushButton>(page, "ChangeSensorBtn")->isEnabled());
        // The rename inside the dialog is undone when the dialog is rejected, because the snapshot
        // taken before it opened is restored.
        app->Dialogs.Expect("TSensorForm", [](QDialog& dialog) {
            ConfigXml->Sensors->First()->Name = "Changed";
            dialog.reject();
        });
        QTest::keyClick(Named<zel::ItemList>(page, "SensorList"), Qt::Key_Return);
        QCOMPARE(ConfigXml->Sensors->First()->Name, std::string("Analog sensor"));
    }

    void aFurtherOutputOfACalculationDriverExtendsIt() {
        QVERIFY(OpenFixture("config_full.xml"));
        // Driver "W" is the one listed as "Mean". Giving it a second output "2" and refilling the
        // tag lists makes "Spread" appear as its own entry in the available list.
        TZelCalculationDriver* mean = CurrentDeviceType->FindCalculationDriver("W");
        auto spread = std::make_unique<TZelInternalOutputDriver>();
        spread->Id = "2";
        spread->Name = "Spread";
        mean->Outputs->Add(std::move(spread));
        form->FillTagLists();
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        // Valid as created: no dialog.
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Mean"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"1", "2", "3"}));
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Spread"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        // Adding "Spread" creates no calculation. It adds output "2" to calculation "3", the one
        // just created from the same driver.
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"1", "2", "3"}));
        QCOMPARE(IdsOf(Calculation("3").Outputs.get()), (Ids{"1", "2"}));
    }

    void anInvalidNewCalculationWaitsForItsDialog() {
        QVERIFY(OpenFixture("config_full.xml"));
        // No sample count is allowed to be 0: a new "Mean" needs its dialog.
        CurrentDeviceType->FindCalculationDriver("W")->Parameters->First()->Default = "0";
        form->FillTagLists();
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        app->Dialogs.Expect("TCalculationForm", [](QDialog& dialog) {
            // Outside the document, without id, while the dialog runs.
            QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"1", "2"}));
            dialog.reject();
        });
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Mean"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"1", "2"}));
        app->Dialogs.Expect("TCalculationForm", Accept);
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Mean"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"1", "2", "3"}));
    }

    void anAveragingDriverOpensItsOneCalculation() {
        QVERIFY(OpenFixture("config_full.xml"));
        // Leaves only calculation "2" ("Sum"), so the averaging calculation added next gets id "3"
        // (highest 2 plus one).
        zel::RemoveCalculation(*ConfigXml, Calculation("1"));
        form->FillTagLists();
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        app->Dialogs.Expect("TCalculationMiddleForm", [](QDialog& dialog) {
            // In the document, with its id, while the dialog runs.
            QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"2", "3"}));
            dialog.accept();
        });
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Average"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        // A second "Average" add opens the existing calculation instead of making another one; ids
        // stay {"2", "3"}.
        app->Dialogs.Expect("TCalculationMiddleForm", [](QDialog& dialog) {
            ConfigXml->Calculations->First()->Name = "Changed";
            dialog.reject();
        });
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Average"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), (Ids{"2", "3"}));
        // The rename of calculation "2" made inside the rejected dialog is undone.
        QCOMPARE(ConfigXml->Calculations->First()->Name, std::string("Sum"));
        // Cancelled on a new one: it goes again.
        zel::RemoveCalculation(*ConfigXml, Calculation("3"));
        form->FillTagLists();
        // Cancelling the dialog of a newly created averaging calculation removes it again, leaving
        // {"2"}.
        app->Dialogs.Expect("TCalculationMiddleForm", Cancel);
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Average"));
        Named<QPushButton>(page, "AddParametersBtn")->click();
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), Ids{"2"});
    }

    void anAnalogValueOpensItsSettingsAndOthersNothing() {
        QVERIFY(OpenFixture("config_full.xml"));
        QVERIFY(Choose(Named<zel::ItemList>(*Pages(*form).sensorsPage, "AvailableSensorList"),
                       "Analog pair"));
        // The added "Analog pair" becomes sensor "4", whose values the ChooseValue calls below
        // address.
        Named<QPushButton>(*Pages(*form).sensorsPage, "AddSensorBtn")->click();
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        // Its output 2 reads the "AIN" input 2: with one terminal and one mode there is
        // nothing to change, with a choice of terminals there is.
        QVERIFY(ChooseValue(zel::kSensorEntry, "4", "2"));
        // Output 2 reads the "AIN" input 2, which has one terminal and one mode here, so the
        // Change button is disabled.
        QVERIFY(!Named<QPushButton>(page, "ChangeCalculationBtn")->isEnabled());
        TZelSensorDriver* pair = CurrentDeviceType->FindSensorDriver("N");
        static_cast<TZelSensorInputDriver*>(TZelXmlNode::FindById(pair->Inputs->Child.get(), "2"))
            ->Terminals = "AIN2,AIN1";
        // Selecting another row and coming back makes the page check the Change button again after
        // the driver's terminals were changed to a choice.
        QVERIFY(ChooseValue(zel::kSensorEntry, "1", "1"));
        QVERIFY(ChooseValue(zel::kSensorEntry, "4", "2"));
        QVERIFY(Named<QPushButton>(page, "ChangeCalculationBtn")->isEnabled());
        app->Dialogs.Expect("TAnalogSettingsForm", Cancel);
        Named<QPushButton>(page, "ChangeCalculationBtn")->click();
        // A value without analog input offers nothing to change.
        QVERIFY(ChooseValue(zel::kSensorEntry, "3", "1"));
        QVERIFY(!Named<QPushButton>(page, "ChangeCalculationBtn")->isEnabled());
        // A calculation with parameters does.
        QVERIFY(ChooseValue(zel::kCalculationEntry, "2", "1"));
        QVERIFY(Named<QPushButton>(page, "ChangeCalculationBtn")->isEnabled());
        app->Dialogs.Expect("TCalculationForm", [](QDialog& dialog) {
            ConfigXml->Calculations->Child->Next->Name = "Changed";
            dialog.reject();
        });
        // Return on the parameter list opens the calculation dialog like the Change button. The
        // rename made inside the dialog is undone when it is rejected.
        QTest::keyClick(Named<zel::ItemList>(page, "ParameterList"), Qt::Key_Return);
        QCOMPARE(ConfigXml->Calculations->Child->Next->Name, std::string("Sum"));
    }

    void removingValues() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::ParameterPage& page = *Pages(*form).parameterPage;
        // Refused through an upper-case reference: nothing changes.
        Calculation("2").Inputs->First()->Input = "SENSOR.1.2";
        QVERIFY(ChooseValue(zel::kSensorEntry, "1", "2"));
        const std::string before = Saved();
        app->Boxes.ExpectMessage(zel::Text("PARAMETER_IS_USED_BY_CALCULATION") + " Sum. " +
                                 zel::Text("CORRECT_THAT_FIRST"));
        Named<QPushButton>(page, "RemoveParametersBtn")->click();
        QCOMPARE(Saved(), before);
        // Referred to only by a data output: the data output goes with its last input.
        QVERIFY(ChooseValue(zel::kSensorEntry, "3", "1"));
        Named<QPushButton>(page, "RemoveParametersBtn")->click();
        // Only actuator "1" remains and the data output list is empty: the data output lost its
        // only input and was removed with it.
        QCOMPARE(IdsOf(ConfigXml->Actuators.get()), Ids{"1"});
        QCOMPARE(Named<zel::ItemList>(*Pages(*form).dataOutputPage, "DataOutputList")->RowCount(),
                 0);
        // The last output of a calculation takes the calculation with it.
        QVERIFY(ChooseValue(zel::kCalculationEntry, "2", "1"));
        Named<QPushButton>(page, "RemoveParametersBtn")->click();
        // Calculation "2" had one output, so removing that value removes the calculation and
        // leaves {"1"}.
        QCOMPARE(IdsOf(ConfigXml->Calculations.get()), Ids{"1"});
    }

    void removingASensorIsRefusedWhole() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::SensorsPage& page = *Pages(*form).sensorsPage;
        QVERIFY(Choose(Named<zel::ItemList>(page, "SensorList"), "Analog sensor"));
        const std::string before = Saved();
        // The analog sensor has a value used by a calculation, so the whole removal is refused and
        // the saved document is unchanged.
        app->Boxes.ExpectMessage(zel::Text("PARAMETER_IS_USED_BY_CALCULATION"));
        Named<QPushButton>(page, "RemoveSensorBtn")->click();
        QCOMPARE(Saved(), before);
        QVERIFY(Choose(Named<zel::ItemList>(page, "SensorList"), "Modbus sensor"));
        Named<QPushButton>(page, "RemoveSensorBtn")->click();
        // The Modbus sensor has no such use and is removed, leaving ids {"1", "3"}.
        QCOMPARE(SensorIds(), (Ids{"1", "3"}));
    }

    void tagColumnsOpenTheirDialogs() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::TagTable* table = Named<zel::TagTable>(*Pages(*form).tagPage, "TagList");
        const int temperature = TagRowOf("sensor.1.2");
        QVERIFY(temperature >= 0);
        const std::string before = Saved();
        // An analog column opens nothing.
        table->setCurrentIndex(table->model()->index(temperature, zel::tagListMinRange));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(Saved(), before);
        // The alarm dialog makes an alarm for the tag; cancelled, the document is as before.
        app->Dialogs.Expect("TAlarmForm", [](QDialog& dialog) {
            // While the alarm dialog runs, the alarm for the tag is already in the document as id
            // "3". Rejecting the dialog takes it out again.
            QCOMPARE(IdsOf(ConfigXml->Alarms.get()), (Ids{"1", "2", "3"}));
            dialog.reject();
        });
        table->setCurrentIndex(table->model()->index(temperature, zel::tagListAlarmLow));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(Saved(), before);
        // An identification column opens the ID settings.
        app->Dialogs.Expect("TIDSettingsForm", Accept);
        table->setCurrentIndex(table->model()->index(temperature, zel::tagListCode));
        QTest::keyClick(table, Qt::Key_Return);
        // After the ID settings are accepted, the tag page is rebuilt and shows 7 rows.
        QCOMPARE(Pages(*form).tagPage->Rows().size(), std::size_t{7});
    }

    void parameterRowsEditInPlace() {
        QVERIFY(OpenFixture("config_full.xml"));
        // Heading and read-only rows open nothing.
        TZelDeviceParameter* communication = CurrentDeviceType->FindParameter("COMMSET");
        auto* gprs = static_cast<TZelDeviceParameter*>(
            TZelXmlNode::FindById(communication->Parameters->Child.get(), "GPRS"));
        // Marking GPRS "USER" read-only makes sure there is at least one read-only row once the
        // lists are rebuilt on the next line.
        static_cast<TZelDeviceParameter*>(
            TZelXmlNode::FindById(gprs->Parameters->Child.get(), "USER"))
            ->ReadOnly = true;
        form->FillSystemParameterLists();
        int headings = 0;
        int readOnly = 0;
        for (zel::ParameterGroupPage* page :
             {static_cast<zel::ParameterGroupPage*>(Pages(*form).emailPage),
              static_cast<zel::ParameterGroupPage*>(Pages(*form).advancedPage)}) {
            for (std::size_t list = 0; list < zel::ParameterListCount; ++list) {
                const auto id = static_cast<zel::ParameterListId>(list);
                // The condition declares the row pointer, so the loop ends at the first row for
                // which Row returns null.
                for (int row = 0; const zel::ParameterGroupRow* shown = page->Row(id, row); ++row) {
                    if (!shown->Heading && !shown->ReadOnly) continue;
                    // A row is never both a heading and read-only; activating either kind runs
                    // with no dialog expected.
                    QVERIFY(!shown->Heading || !shown->ReadOnly);
                    headings += shown->Heading ? 1 : 0;
                    readOnly += shown->ReadOnly ? 1 : 0;
                    emit page->RowActivated(id, row);
                }
            }
        }
        QVERIFY(headings > 0);
        QVERIFY(readOnly > 0);
        // An accepted number shows as the check formats it.
        constexpr auto list = zel::ParameterListId::GPRSSettingsList;
        zel::EmailPage& page = *Pages(*form).emailPage;
        int interval = -1;
        for (int row = 0; const zel::ParameterGroupRow* shown = page.Row(list, row); ++row)
            if (shown->Path == std::vector<std::string>{"COMMSET", "CALLTIME"}) interval = row;
        QVERIFY(interval >= 0);
        app->Dialogs.Expect("TParameterForm", [](QDialog& dialog) {
            // Entering "90.50" and confirming stores the value as the parameter check formats it,
            // so the row then shows "90.5".
            dialog.findChild<QLineEdit*>("ValueEdit")->setText("90.50");
            dialog.findChild<QPushButton*>("OKBTN")->click();
        });
        emit page.RowActivated(list, interval);
        QCOMPARE(page.Row(list, interval)->Value, std::string("90.5"));
        // A value its check refuses rebuilds the lists, which then say what is wrong.
        app->Dialogs.Expect("TParameterForm", [](QDialog& dialog) {
            // The value is written into the document directly, bypassing the dialog's own check.
            // The rebuilt row then shows a marker containing '<' instead of the plain value.
            zel::FindParameterByPath(ConfigXml->Parameters.get(), {"COMMSET", "CALLTIME"})->Value =
                "99999";
            dialog.accept();
        });
        emit page.RowActivated(list, interval);
        QVERIFY(page.Row(list, interval)->Value.find('<') != std::string::npos);
    }

    void theZel6912ListGatesTwoParametersAndRenames() {
        auto document = std::make_unique<TZelConfigXml>();
        document->SetDeviceType("ZEL6912", 1, 0);
        // A blank ZEL6912 document at version 1.0 replaces the open one, without opening a fixture
        // file.
        QVERIFY(form->ReplaceDocument(std::move(document)));
        // The test catalogue offers no ZEL-6912 entry to choose; its mask is taken directly.
        for (TZelDeviceMask& mask : ProgramXml->DeviceMasks->Items())
            if (mask.Id == "M6912") CurrentDeviceType = &mask;
        form->FillSystemParameterLists();
        constexpr auto list = zel::ParameterListId::SysCfg6912List;
        zel::Config6912Page& page = *Pages(*form).config6912Page;
        // Finds a row by the last element of its parameter path and returns -1 when there is none.
        const auto rowOf = [&](const std::string& id) {
            for (int row = 0; const zel::ParameterGroupRow* shown = page.Row(list, row); ++row)
                if (shown->Path.back() == id) return row;
            return -1;
        };
        QVERIFY(rowOf("PT") >= 0);
        // At access level 0, activating "PT" asks for a password first. At level 1, "RT" opens its
        // parameter dialog directly.
        AccessLevel = 0;
        app->Dialogs.Expect("TPasswordForm", Cancel);
        emit page.RowActivated(list, rowOf("PT"));
        AccessLevel = 1;
        app->Dialogs.Expect("TParameterForm", Cancel);
        emit page.RowActivated(list, rowOf("RT"));
        AccessLevel = 0;
        // Cancelled, the system id still names the station.
        app->Dialogs.Expect("TParameterForm", Cancel);
        emit page.RowActivated(list, rowOf("SYSID"));
        // The station name comes from the system id; it stays "ZEL-6912 ID-1" in both the document
        // and the station page's name field after the cancel.
        QCOMPARE(ConfigXml->Name, std::string("ZEL-6912 ID-1"));
        QCOMPARE(Named<QLineEdit>(*Pages(*form).stationPage, "SystemName")->text(),
                 QString("ZEL-6912 ID-1"));
    }

    void dataOutputs() {
        QVERIFY(OpenFixture("config_full.xml"));
        auto transmission = std::make_unique<TZelActuatorDriver>();
        transmission->Id = "T";
        transmission->Name = "Transmission";
        // A driver of type "data" is listed among the available data outputs once
        // SelectConfiguredDeviceType rebuilds the pages.
        transmission->Type = "data";
        transmission->NormalInterval = 900;
        CurrentDeviceType->ActuatorDrivers->Add(std::move(transmission));
        form->SelectConfiguredDeviceType();
        zel::DataOutputPage& page = *Pages(*form).dataOutputPage;
        QVERIFY(Choose(Named<zel::ItemList>(page, "AvailableDataOutputList"), "Transmission"));
        Named<QPushButton>(page, "AddDataOutputBtn")->click();
        // The new data output takes the next actuator id, "3".
        QCOMPARE(IdsOf(ConfigXml->Actuators.get()), (Ids{"1", "2", "3"}));
        // A disabled Change button gates Enter (a double-click) too.
        QVERIFY(Choose(Named<zel::ItemList>(page, "DataOutputList"), "Transmission"));
        // The button is disabled by hand, so the Return that follows tests the gate itself and not
        // whether this output has anything to change.
        Named<QPushButton>(page, "ChangeDataOutputBtn")->setEnabled(false);
        QTest::keyClick(Named<zel::ItemList>(page, "DataOutputList"), Qt::Key_Return);
        QVERIFY(Choose(Named<zel::ItemList>(page, "DataOutputList"), "Relay output"));
        // Its terminal is a choice: something to change.
        QVERIFY(Named<QPushButton>(page, "ChangeDataOutputBtn")->isEnabled());
        app->Dialogs.Expect("TActuatorForm", [](QDialog& dialog) {
            ConfigXml->Actuators->Child->Next->Name = "Changed";
            dialog.reject();
        });
        Named<QPushButton>(page, "ChangeDataOutputBtn")->click();
        // The rename of the second actuator inside the rejected dialog is undone.
        QCOMPARE(ConfigXml->Actuators->Child->Next->Name, std::string("Relay output"));
        QVERIFY(Choose(Named<zel::ItemList>(page, "DataOutputList"), "Relay output"));
        Named<QPushButton>(page, "RemoveDataOutputBtn")->click();
        // The relay output is actuator "2"; removing it leaves {"1", "3"}.
        QCOMPARE(IdsOf(ConfigXml->Actuators.get()), (Ids{"1", "3"}));
    }

    void analogOutputsShareOneDataOutput() {
        QVERIFY(OpenFixture("config_full.xml"));
        zel::AnalogOutputPage& page = *Pages(*form).analogOutputPage;
        // Removing the last analog output removes its data output.
        ChooseRow(Named<zel::ItemList>(page, "AnalogOutputList"), 0);
        // Actuator "1" held only this analog output, so removing the output removes the data
        // output too and leaves {"2"}.
        Named<QPushButton>(page, "RemoveAnalogOutputBTN")->click();
        QCOMPARE(IdsOf(ConfigXml->Actuators.get()), Ids{"2"});
        // A terminal the hardware lacks: the new output needs its dialog. Cancelled, the first
        // leaves nothing behind.
        CurrentDeviceType->FindActuatorDriver("Q")->Outputs->First()->Terminals = "AO9";
        app->Dialogs.Expect("TAnalogOutputForm", Cancel);
        QVERIFY(Choose(Named<zel::ItemList>(page, "ParameterAnalogList"), "Level"));
        Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
        QCOMPARE(IdsOf(ConfigXml->Actuators.get()), Ids{"2"});
        app->Dialogs.Expect("TAnalogOutputForm", Accept);
        // "Level" is still selected from the cancelled attempt, so this add repeats it with the
        // dialog accepted.
        Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
        TZelActuator* analog = zel::AnalogDataOutputOf(*ConfigXml);
        QVERIFY(analog != nullptr);
        // The analog data output is created as actuator "3", with one input and one output, both
        // id "1".
        QCOMPARE(analog->Id, std::string("3"));
        QCOMPARE(IdsOf(analog->Inputs.get()), Ids{"1"});
        QCOMPARE(IdsOf(analog->Outputs.get()), Ids{"1"});
        app->Dialogs.Expect("TAnalogOutputForm", Accept);
        QVERIFY(Choose(Named<zel::ItemList>(page, "ParameterAnalogList"), "Count"));
        Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
        // A second analog output extends the same data output: inputs and outputs become {"1",
        // "2"} and the page lists two outputs.
        QCOMPARE(IdsOf(analog->Inputs.get()), (Ids{"1", "2"}));
        QCOMPARE(IdsOf(analog->Outputs.get()), (Ids{"1", "2"}));
        QCOMPARE(Named<zel::ItemList>(page, "AnalogOutputList")->RowCount(), 2);
    }
};

}  // namespace

ZEL_QTEST(EditingPagesTest)
#include "EditingPagesTest.moc"
