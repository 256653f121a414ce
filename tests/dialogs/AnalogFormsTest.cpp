// The analog-input settings and range dialogs and the analog-output dialog: what they show,
// Calculate through the range dialog, and OK's refusals and checks.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/AnalogOutputForm.h"
#include "dialogs/AnalogParameterRangeForm.h"
#include "dialogs/AnalogSettingsForm.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelTerminalType.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Covers three dialogs built around one sensor "Pair" with two analog inputs and two outputs: the
// analog settings form, the range form it opens from Calculate, and the analog output form for an
// actuator built inside its own slot. init makes a new DialogWorld for each slot, so family or
// terminal changes stay local to the slot that makes them. Slots type into edits, press buttons
// and check the widgets, then read the saved values back from the model through Input. Nested
// dialogs are answered by handlers registered on DialogSeams.Dialogs before the click that opens
// them, and message boxes and questions are queued on seams.Boxes together with the answer each
// returns.
class AnalogFormsTest : public QObject {
    Q_OBJECT

private:
    // Owns the sensor, its inputs and the mask; sensor_ and level_ point into it and are valid
    // only until cleanup.
    std::unique_ptr<DialogWorld> world_;
    TZelSensor* sensor_ = nullptr;
    TZelInternalOutput* level_ = nullptr;

    // Searches the sensor's inputs by id on each call, so after OK it returns the model's current
    // values. The id must be one that init created.
    TZelSensorInput& Input(const char* id) {
        return *static_cast<TZelSensorInput*>(
            TZelXmlNode::FindById(sensor_->Inputs->Child.get(), id));
    }

private slots:
    // Sensor driver N: input "1" free on AIN1, input "2" fixed to -40..60 on AIN2; the
    // channels' mode "V" is "0..10 V".
    void init() {
        world_ = std::make_unique<DialogWorld>();
        sensor_ = &world_->AddSensor("1", "N", "Pair");
        // Both inputs share terminal mode "V" and a maximum of 10; only the terminal differs.
        for (const char* id : {"1", "2"}) {
            TZelSensorInput& input = DialogWorld::AddSensorInput(
                *sensor_, id, "AIN", std::string(id) == "1" ? "AIN1" : "AIN2");
            input.TerminalMode = "V";
            input.MaxRange = 10;
        }
        level_ = &DialogWorld::AddOutput(*sensor_, "1", "Level 1");
        DialogWorld::AddOutput(*sensor_, "2", "Level 2");
    }
    void cleanup() { world_.reset(); }

    void theSettingsShowTheInput() {
        DialogSeams seams;
        // Switched to family 1 so the initial value and auto-calibration widgets show; the next
        // slot, on the unchanged document, sees them hidden.
        world_->document.DeviceFamily = 1;
        Input("1").AutoCalibration = true;
        Input("1").InitialValue = 1.5f;
        TAnalogSettingsForm form(nullptr, seams.Get(), world_->Context(), "N1 Level 1", *sensor_,
                                 *level_);
        QCOMPARE(form.windowTitle(), QStringLiteral("ANALOG_SETTINGS_LBL: N1 Level 1"));
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->currentText(), QStringLiteral("AIN 1"));
        // The terminal is shown by its name "AIN 1" but cannot be changed from this dialog.
        QVERIFY(!Named<QComboBox>(form, "TerminalCB")->isEnabled());
        QCOMPARE(Named<QComboBox>(form, "ModeCB")->currentText(), QStringLiteral("0..10 V"));
        QCOMPARE(Named<QLineEdit>(form, "MaxRangeEdit")->text(), QStringLiteral("10"));
        QVERIFY(Named<QLineEdit>(form, "MinRangeEdit")->isEnabled() &&
                Named<QPushButton>(form, "CalculateButton")->isEnabled());
        QVERIFY(Named<QCheckBox>(form, "AutoCalibrationCB")->isChecked());
        QCOMPARE(Named<QLineEdit>(form, "InitialValueEdit")->text(), QStringLiteral("1.5"));
        QVERIFY(!Named<QLineEdit>(form, "InitialValueEdit")->isHidden());

        // Unticking empties the initial value, which is then saved as 0.
        QVERIFY(zel::test::ShowActive(form));
        Named<QCheckBox>(form, "AutoCalibrationCB")->click();
        QVERIFY(Named<QLineEdit>(form, "InitialValueEdit")->text().isEmpty());
        QVERIFY(!Named<QLineEdit>(form, "InitialValueEdit")->isEnabled());
        // Maximum raised from 10 to 20; the input holds 20 after OK.
        Named<QLineEdit>(form, "MaxRangeEdit")->setText("20");
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(Input("1").MaxRange, 20.0f);
        QCOMPARE(Input("1").InitialValue, 0.0f);
        QVERIFY(!Input("1").AutoCalibration);
        QVERIFY(seams.Done());
    }

    void aFixedRangeAndFamily2() {
        DialogSeams seams;
        TAnalogSettingsForm form(nullptr, seams.Get(), world_->Context(), "N2 Level 2", *sensor_,
                                 static_cast<TZelInternalOutput&>(*level_->Next));
        QVERIFY(!Named<QLineEdit>(form, "MinRangeEdit")->isEnabled() &&
                !Named<QLineEdit>(form, "MaxRangeEdit")->isEnabled());
        QVERIFY(!Named<QPushButton>(form, "CalculateButton")->isEnabled() &&
                !Named<QCheckBox>(form, "AutoCalibrationCB")->isEnabled());
        // The test document is a family 2 device: no initial value, no auto-calibration.
        QVERIFY(Named<QLineEdit>(form, "InitialValueEdit")->isHidden() &&
                Named<QLabel>(form, "InitialValueLBL")->isHidden());
        QVERIFY(Named<QCheckBox>(form, "AutoCalibrationCB")->isHidden());
    }

    void calculateTakesTheRangeFromTheRangeDialog() {
        DialogSeams seams;
        TAnalogSettingsForm form(nullptr, seams.Get(), world_->Context(), "N1 Level 1", *sensor_,
                                 *level_);
        QVERIFY(zel::test::ShowActive(form));
        Named<QLineEdit>(form, "MinRangeEdit")->setText("0");
        Named<QLineEdit>(form, "MaxRangeEdit")->setText("100");
        // The handler runs while Calculate is being handled. It first checks that the range form
        // opens with the settings form's title, the current range 0..100, and the channel's analog
        // span 0..10 in V.
        seams.Dialogs.Expect("TAnalogParameterRangeForm", [&seams](QDialog& shown) {
            auto& range = static_cast<TAnalogParameterRangeForm&>(shown);
            QCOMPARE(range.windowTitle(), QStringLiteral("ANALOG_SETTINGS_LBL: N1 Level 1"));
            QCOMPARE(Named<QLineEdit>(range, "MinParameterEdit")->text(), QStringLiteral("0"));
            QCOMPARE(Named<QLineEdit>(range, "MaxParameterEdit")->text(), QStringLiteral("100"));
            QCOMPARE(Named<QLineEdit>(range, "MinAnalogEdit")->text(), QStringLiteral("0"));
            QCOMPARE(Named<QLineEdit>(range, "MaxAnalogEdit")->text(), QStringLiteral("10"));
            QCOMPARE(Named<QLabel>(range, "UnitLBL1")->text(), QStringLiteral("V"));
            // Equal analog values are refused with a message.
            Named<QLineEdit>(range, "MinAnalogEdit")->setText("5");
            Named<QLineEdit>(range, "MaxAnalogEdit")->setText("5");
            // A zero-width analog span cannot define a line; it is refused and the range form
            // stays open.
            seams.Boxes.ExpectMessage("INVALID_PARAMETER_RANGE");
            range.OKBTN()->click();
            // Only the box queue is checked here, since the handler itself is still running.
            QVERIFY(seams.Boxes.Done());
            // 2 V read 10, 6 V read 30: 0 V is 0 and 10 V is 50.
            Named<QLineEdit>(range, "MinParameterEdit")->setText("10");
            Named<QLineEdit>(range, "MinAnalogEdit")->setText("2");
            Named<QLineEdit>(range, "MaxParameterEdit")->setText("30");
            Named<QLineEdit>(range, "MaxAnalogEdit")->setText("6");
            // The line through (2 V, 10) and (6 V, 30) rises 20 over 4 V, which is 5 per volt: 0 V
            // gives 10 - 2×5 = 0 and 10 V gives 10 + 8×5 = 50, and these become the new range.
            range.OKBTN()->click();
        });
        Named<QPushButton>(form, "CalculateButton")->click();
        // Calculate writes its result back into the settings form's own range edits.
        QCOMPARE(Named<QLineEdit>(form, "MinRangeEdit")->text(), QStringLiteral("0"));
        QCOMPARE(Named<QLineEdit>(form, "MaxRangeEdit")->text(), QStringLiteral("50"));
        QVERIFY(seams.Done());
    }

    void anInvertedRangeIsKeptOnceTheUserSaysSo() {
        DialogSeams seams;
        TAnalogSettingsForm form(nullptr, seams.Get(), world_->Context(), "N1 Level 1", *sensor_,
                                 *level_);
        QVERIFY(zel::test::ShowActive(form));
        // Calculate with no number in the range: named and refused, no range dialog.
        Named<QLineEdit>(form, "MinRangeEdit")->setText("abc");
        // "abc" is no number: a box names it, no range dialog handler is queued, and the input's
        // MinRange stays 0.
        seams.Boxes.ExpectMessage("TYPED_NO_NUMBER_REFUSED");
        Named<QPushButton>(form, "CalculateButton")->click();
        QVERIFY(seams.Boxes.Done());
        QCOMPARE(Input("1").MinRange, 0.0f);

        // A falling line through the range dialog: asked there once; No keeps it open, Yes
        // keeps the range.
        Named<QLineEdit>(form, "MinRangeEdit")->setText("0");
        seams.Dialogs.Expect("TAnalogParameterRangeForm", [&seams](QDialog& shown) {
            auto& range = static_cast<TAnalogParameterRangeForm&>(shown);
            // The same number check applies to the range form's edits, which keeps it open.
            Named<QLineEdit>(range, "MinAnalogEdit")->setText("xyz");
            seams.Boxes.ExpectMessage("TYPED_NO_NUMBER_REFUSED");
            range.OKBTN()->click();
            QVERIFY(range.isVisible());
            Named<QLineEdit>(range, "MinAnalogEdit")->setText("0");
            // With the analog span left as opened, the parameter falls from 10 to 0, so the range
            // comes back inverted as 10..0.
            Named<QLineEdit>(range, "MinParameterEdit")->setText("10");
            Named<QLineEdit>(range, "MaxParameterEdit")->setText("0");
            // Answering No to the inversion question keeps the range form open; Yes on the next OK
            // lets it close.
            seams.Boxes.ExpectQuestion("INVERTED_RANGE_QUESTION", false);
            range.OKBTN()->click();
            QVERIFY(range.isVisible());
            seams.Boxes.ExpectQuestion("INVERTED_RANGE_QUESTION", true);
            range.OKBTN()->click();
        });
        Named<QPushButton>(form, "CalculateButton")->click();
        QCOMPARE(Named<QLineEdit>(form, "MinRangeEdit")->text(), QStringLiteral("10"));
        QCOMPARE(Named<QLineEdit>(form, "MaxRangeEdit")->text(), QStringLiteral("0"));
        // Confirmed there: OK asks no second time.
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(Input("1").MinRange, 10.0f);
        QCOMPARE(Input("1").MaxRange, 0.0f);
        QVERIFY(seams.Done());

        // Typed inverted in the settings dialog itself: one question on OK.
        TAnalogSettingsForm again(nullptr, seams.Get(), world_->Context(), "N1 Level 1", *sensor_,
                                  *level_);
        QVERIFY(zel::test::ShowActive(again));
        Named<QLineEdit>(again, "MinRangeEdit")->setText("20");
        Named<QLineEdit>(again, "MaxRangeEdit")->setText("4");
        seams.Boxes.ExpectQuestion("INVERTED_RANGE_QUESTION", false);
        again.OKBTN()->click();
        QVERIFY(again.isVisible());
        // The refused question left the model untouched: MinRange is still the 10 saved above.
        QCOMPARE(Input("1").MinRange, 10.0f);
        seams.Boxes.ExpectQuestion("INVERTED_RANGE_QUESTION", true);
        again.OKBTN()->click();
        QVERIFY(!again.isVisible());
        QCOMPARE(Input("1").MinRange, 20.0f);
        QCOMPARE(Input("1").MaxRange, 4.0f);
        QVERIFY(seams.Done());
    }

    void anAnalogOutputChoosesAFreeTerminal() {
        // Adds a terminal AO2 to the mask's AO type and gives the Q driver's first output the id
        // "*" and the terminal list AO1,AO2, so there is a free terminal left to choose.
        TZelTerminalType& outputs = *world_->mask->FindTerminalType("AO");
        auto second = std::make_unique<TZelTerminal>();
        second->Id = "AO2";
        second->Name = "AO 2";
        outputs.Terminals->Add(std::move(second));
        world_->mask->FindActuatorDriver("Q")->Outputs->First()->Id = "*";
        world_->mask->FindActuatorDriver("Q")->Outputs->First()->Terminals = "AO1,AO2";
        // Built on the stack, outside the world: output Q1 holds AO1 and Q2 has no terminal yet.
        TZelActuator actuator;
        actuator.Driver = "Q";
        actuator.Outputs = std::make_unique<TZelActuatorOutputs>();
        for (const char* id : {"1", "2"}) {
            auto output = std::make_unique<TZelActuatorOutput>();
            output->Id = id;
            output->Name = std::string("Q") + id;
            output->TerminalType = "AO";
            output->Terminal = std::string(id) == "1" ? "AO1" : "";
            actuator.Outputs->Add(std::move(output));
        }
        TZelActuatorOutput& edited =
            static_cast<TZelActuatorOutput&>(*actuator.Outputs->First()->Next);

        DialogSeams seams;
        TAnalogOutputForm form(nullptr, seams.Get(), world_->Context(), "Q2", edited, actuator);
        QCOMPARE(form.windowTitle(), QStringLiteral("ANALOG_OUTPUT_LBL: Q2"));
        QCOMPARE(Named<QLabel>(form, "OutputLBL")->text(), QStringLiteral("OUTPUT"));
        // Only AO2 is offered, because AO1 is already held by Q1.
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->count(), 1);
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->currentIndex(), -1);  // offered, not chosen
        QVERIFY(zel::test::ShowActive(form));
        // OK with no terminal chosen leaves the form open.
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        Named<QComboBox>(form, "TerminalCB")->setFocus();
        // Key_Down from no selection chooses the only entry, "AO 2".
        QTest::keyClick(Named<QComboBox>(form, "TerminalCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "TerminalCB")->currentText(), QStringLiteral("AO 2"));
        Named<QLineEdit>(form, "MinRangeEdit")->setText("-5");
        Named<QLineEdit>(form, "MaxRangeEdit")->setText("5");
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        // The terminal is saved by its id, not by its shown name.
        QCOMPARE(edited.Terminal, std::string("AO2"));
        QCOMPARE(edited.MinRange, -5.0f);
        QVERIFY(seams.Done());
    }
};

ZEL_QTEST(AnalogFormsTest)
#include "AnalogFormsTest.moc"
