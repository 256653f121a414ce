// The sensor dialog: the input row and the parameters as the sensor's driver has them, the
// user's choices cascading from terminal to mode to address, Return as OK, and the
// sensor-parameter button that accepts like OK and tells the caller.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/KeyValueList.h"
#include "dialogs/SensorForm.h"
#include "model/ZelSensorDriver.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

class SensorFormTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init() and dropped in cleanup(), so sensors added by one test never reach the
    // next.
    std::unique_ptr<DialogWorld> world_;

    // A Modbus meter (driver M) on COM1: two terminals, one mode, two rates, addresses 1..247.
    TZelSensor& Meter() {
        // The input's wiring is what the form is expected to show: "RS485" appears as "RS-485",
        // "B9600" as "9600", and address 17 is preselected.
        TZelSensor& meter = world_->AddSensor("1", "M", "Meter");
        TZelSensorInput& input = DialogWorld::AddSensorInput(meter, "1", "COM", "COM1");
        input.TerminalMode = "RS485";
        input.BaudRate = "B9600";
        input.Address = "17";
        return meter;
    }

private slots:
    void init() { world_ = std::make_unique<DialogWorld>(); }
    void cleanup() { world_.reset(); }

    void theInputRowShowsTheSensorsWiring() {
        DialogSeams seams;
        TZelSensor& meter = Meter();
        TSensorForm form(nullptr, seams.Get(), world_->Context(), meter, nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("SENSOR_LBL: Meter"));
        QCOMPARE(Named<QLabel>(form, "TerminalLBL")->text(), QStringLiteral("INPUT"));
        QCOMPARE(Named<QLabel>(form, "AddressLBL")->text(), QStringLiteral("PROTOCOL_ADDRESS"));
        // Two terminals are offered; the stored "COM1" is shown as "COM 1".
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->count(), 2);
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->currentText(), QStringLiteral("COM 1"));
        QCOMPARE(Named<QComboBox>(form, "ModeCB")->currentText(), QStringLiteral("RS-485"));
        // The mode is shown but cannot be changed here.
        QVERIFY(!Named<QComboBox>(form, "ModeCB")->isEnabled());
        QCOMPARE(Named<QComboBox>(form, "BaudRateCB")->currentText(), QStringLiteral("9600"));
        // One entry for each address from 1 to 247; the list is not editable, unlike
        // aFreeAddressIsAWholeNumber, where MinAddr is -1.
        QCOMPARE(Named<QComboBox>(form, "AddressCB")->count(), 247);
        QCOMPARE(Named<QComboBox>(form, "AddressCB")->currentText(), QStringLiteral("17"));
        QVERIFY(!Named<QComboBox>(form, "AddressCB")->isEditable());
        QVERIFY(Named<QPushButton>(form, "SensorParams")->isHidden());
        // One parameter row, with the sensor parameter button hidden for this driver.
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->RowCount(), 1);

        // The user's choices reach the sensor on OK; Return presses OK.
        QVERIFY(zel::test::ShowActive(form));
        Named<QComboBox>(form, "TerminalCB")->setFocus();
        // Down moves the terminal to "COM 2"; the mode stays "RS-485".
        QTest::keyClick(Named<QComboBox>(form, "TerminalCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->currentText(), QStringLiteral("COM 2"));
        QCOMPARE(Named<QComboBox>(form, "ModeCB")->currentText(), QStringLiteral("RS-485"));
        Named<QComboBox>(form, "BaudRateCB")->setFocus();
        QTest::keyClick(Named<QComboBox>(form, "BaudRateCB"), Qt::Key_Down);
        // Down moves the rate from 9600 to 19200; Return on the combo presses OK, the default
        // button.
        QTest::keyClick(Named<QComboBox>(form, "BaudRateCB"), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const TZelSensorInput& input = *meter.Inputs->First();
        // Stored forms drop the display spacing and prefix: "COM 2" is kept as "COM2", 19200 as
        // "B19200", and Protocol becomes "MODBUS", which the test never set.
        QCOMPARE(input.Terminal, std::string("COM2"));
        QCOMPARE(input.BaudRate, std::string("B19200"));
        QCOMPARE(input.Address, std::string("17"));
        QCOMPARE(input.Protocol, std::string("MODBUS"));
        QVERIFY(seams.Done());
    }

    void tabFollowsTheLayout() {
        DialogSeams seams;
        TSensorForm form(nullptr, seams.Get(), world_->Context(), Meter(), nullptr);
        QVERIFY(zel::test::ShowActive(form));
        Named<QComboBox>(form, "TerminalCB")->setFocus();
        QString why;
        // Terminal, baud rate, address, the list, Help, OK, Cancel (the mode list is disabled).
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 7, &why), qPrintable(why));
    }

    void aDriverWithSeveralInputsHasNoInputRow() {
        DialogSeams seams;
        // Driver N has several inputs, so the form hides every input-row widget but still shows
        // the parameter list.
        TZelSensor& pair = world_->AddSensor("1", "N", "Pair");
        TSensorForm form(nullptr, seams.Get(), world_->Context(), pair, nullptr);
        for (QWidget* widget :
             {Named<QWidget>(form, "TerminalCB"), Named<QWidget>(form, "ModeCB"),
              Named<QWidget>(form, "BaudRateCB"), Named<QWidget>(form, "AddressCB"),
              Named<QWidget>(form, "TerminalLBL"), Named<QWidget>(form, "AddressLBL")})
            QVERIFY(widget->isHidden());
        QVERIFY(!Named<zel::KeyValueList>(form, "ParametersList")->isHidden());
        // Opening the form does not create an input for such a sensor.
        QCOMPARE(pair.Inputs, nullptr);
    }

    void aFreeAddressIsAWholeNumber() {
        DialogSeams seams;
        // MinAddr -1 turns the address list into an editable free field.
        world_->catalogue->FindProtocol("MODBUS")->MinAddr = -1;
        TZelSensor& meter = Meter();
        TSensorForm form(nullptr, seams.Get(), world_->Context(), meter, nullptr);
        QVERIFY(Named<QComboBox>(form, "AddressCB")->isEditable());
        QCOMPARE(Named<QComboBox>(form, "AddressCB")->currentText(), QStringLiteral("17"));
        QVERIFY(zel::test::ShowActive(form));
        // Empty, or no whole number: named and refused, the dialog open, the address kept.
        for (const char* typed : {"", "4x"}) {
            // Both the empty text and "4x" are refused whole, with no leading-digits reading; each
            // time the stored address stays "17" and the dialog stays open.
            Named<QComboBox>(form, "AddressCB")->lineEdit()->setText(QString::fromLatin1(typed));
            seams.Boxes.ExpectMessage("TYPED_WHOLE_NUMBER_REFUSED");
            form.OKBTN()->click();
            QVERIFY(form.isVisible());
            QCOMPARE(meter.Inputs->First()->Address, std::string("17"));
        }
        Named<QComboBox>(form, "AddressCB")->lineEdit()->clear();
        // Typed key by key so the edit holds exactly "42", which OK then stores.
        QTest::keyClicks(Named<QComboBox>(form, "AddressCB")->lineEdit(), "42");
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(meter.Inputs->First()->Address, std::string("42"));
    }

    // Probe's RANGE parameter must lie between 1 and 5 but starts at 9; the sensor parameter
    // button applies the same check as OK before accepting.
    void theSensorParameterButtonAcceptsOnlyWhenTheCheckPasses() {
        auto driver = std::make_unique<TZelSensorDriver>();
        driver->Id = "11";
        driver->Name = "Probe";
        auto parameters = std::make_unique<TZelDeviceParameters>();
        DialogWorld::Define(*parameters, "RANGE", "Range", "number", "1");
        TZelDeviceParameter& range = *parameters->First();
        range.MinRange = 1;
        range.MaxRange = 5;
        range.HasMinRange = range.HasMaxRange = true;
        driver->Parameters = std::move(parameters);
        world_->mask->SensorDrivers->Add(std::move(driver));
        // Set before the sensor is added; with it the form shows the sensor parameter button for
        // this driver.
        world_->document.DeviceType = "ZEL93II";
        TZelSensor& probe = world_->AddSensor("1", "11", "Probe");
        DialogWorld::AddParameter(probe, "RANGE", "9");

        DialogSeams seams;
        bool readParameters = false;
        {
            TSensorForm form(nullptr, seams.Get(), world_->Context(), probe, &readParameters);
            QVERIFY(!Named<QPushButton>(form, "SensorParams")->isHidden());
            QCOMPARE(Named<QPushButton>(form, "SensorParams")->text(),
                     QStringLiteral("GET_SENSOR_PARAMETERS"));
            // Neither default nor auto-default, so Return still presses OK and not this button.
            QVERIFY(!Named<QPushButton>(form, "SensorParams")->autoDefault() &&
                    !Named<QPushButton>(form, "SensorParams")->isDefault());
            QVERIFY(zel::test::ShowActive(form));
            // The refusal names the parameter and its value: caption "Range", value 9.
            seams.Boxes.ExpectMessage("Range=9");
            Named<QPushButton>(form, "SensorParams")->click();
            QVERIFY(form.isVisible());
            QVERIFY(!readParameters);

            // A value inside 1..5 passes, so the button accepts like OK and sets readParameters.
            probe.Parameters->First()->Value = "3";
            Named<QPushButton>(form, "SensorParams")->click();
            QVERIFY(!form.isVisible());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QVERIFY(readParameters);
            QVERIFY(seams.Done());
        }
    }
};

ZEL_QTEST(SensorFormTest)
#include "SensorFormTest.moc"
