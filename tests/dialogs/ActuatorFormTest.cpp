// The data-output dialog: rates chosen through unit and rate lists, the open inputs list with
// its buttons, and OK.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/ActuatorForm.h"
#include "dialogs/InternalInputForm.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelInternalInputDriver.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Drives the data-output dialog by clicks and key presses, then checks both its widgets and the
// actuator it edits. init builds a fresh DialogWorld before the slot and cleanup drops it, so
// transfer_ points into a world that lives for one test only. The DialogSeams passed to the form
// catches the message boxes and child dialogs the form raises. Each expectation is queued before
// the action that triggers it, and seams.Done() at the end checks that every one was met.
class ActuatorFormTest : public QObject {
    Q_OBJECT

private:
    // Owns the sensors, drivers and data output for one slot; reset in cleanup so nothing carries
    // over between slots.
    std::unique_ptr<DialogWorld> world_;
    // Non-owning pointer into world_, valid only between init and cleanup.
    TZelActuator* transfer_ = nullptr;

private slots:
    // A tank sensor and a data output of an open-list driver "T" (first input "*").
    void init() {
        world_ = std::make_unique<DialogWorld>();
        TZelSensor& tank = world_->AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        DialogWorld::AddOutput(tank, "2", "Temp");
        world_->AddTransferDriver();
        transfer_ = &world_->AddDataOutput("1", "T", "Transfer");
        // Both rates are in seconds: 900 is shown as MINUTES 15 and 30 as SECONDS 30.
        transfer_->NormalInterval = 900;
        transfer_->AlarmInterval = 30;
        // The one input at start, bound to the tank's output 2, so the inputs list opens with a
        // single row.
        DialogWorld::AddInput(*transfer_, "1", "sensor.1.2");
    }
    void cleanup() { world_.reset(); }

    void ratesInputsAndOk() {
        DialogSeams seams;
        TActuatorForm form(nullptr, seams.Get(), world_->Context(), *transfer_);
        QCOMPARE(form.windowTitle(), QStringLiteral("DATA_OUTPUT_LBL: Transfer"));
        QCOMPARE(zel::test::RatesShown(form), QStringLiteral("MINUTES 15, SECONDS 30"));
        QCOMPARE(Named<QComboBox>(form, "AlarmRateTimeCB")->count(), 3);  // no "NONE" on family 2
        // A unit corrected keeps the rate's number: 30 seconds become 30 minutes, and back.
        Named<QComboBox>(form, "AlarmRateTimeCB")->setFocus();
        QTest::keyClick(Named<QComboBox>(form, "AlarmRateTimeCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "AlarmRateTimeCB")->currentText(),
                 QStringLiteral("MINUTES"));
        QCOMPARE(Named<QComboBox>(form, "AlarmRateCB")->currentText(), QStringLiteral("30"));
        QTest::keyClick(Named<QComboBox>(form, "AlarmRateTimeCB"), Qt::Key_Up);
        QCOMPARE(Named<QComboBox>(form, "AlarmRateCB")->currentText(), QStringLiteral("30"));
        // For this driver the terminal and code fields are hidden and the add button is offered
        // instead.
        QVERIFY(Named<QComboBox>(form, "TerminalCB")->isHidden() &&
                Named<QLineEdit>(form, "CodeEdit")->isHidden());
        QVERIFY(!Named<QPushButton>(form, "AddInputBTN")->isHidden());
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 1);
        // The form must be shown and active before focus and key events are sent to its widgets
        // below.
        QVERIFY(zel::test::ShowActive(form));

        // Add: the picker opens on the new row.
        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            auto& picker = static_cast<TInternalInputForm&>(shown);
            Named<QComboBox>(picker, "InputCB")->setCurrentIndex(0);
            picker.OKBTN()->click();
        });
        Named<QPushButton>(form, "AddInputBTN")->click();
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 2);
        // Removing row 0 drops the original input "1", so the one left is the added input, id "2".
        Named<zel::KeyValueList>(form, "InputsList")->selectRow(0);
        Named<QPushButton>(form, "RemoveInputBTN")->click();
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 1);
        QCOMPARE(transfer_->Inputs->First()->Id, std::string("2"));
        Named<QPushButton>(form, "RemoveInputBTN")->click();  // the last one stays
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 1);

        // An hour of normal rate. The unit changed: 15 hours is no choice, so none is chosen,
        // and OK says the rate is missing.
        Named<QComboBox>(form, "NormalRateTimeCB")->setFocus();
        QTest::keyClick(Named<QComboBox>(form, "NormalRateTimeCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "NormalRateTimeCB")->currentText(),
                 QStringLiteral("HOURS"));
        // Index -1 is the combo box's "nothing chosen".
        QCOMPARE(Named<QComboBox>(form, "NormalRateCB")->currentIndex(), -1);
        seams.Boxes.ExpectMessage("RATE_NOT_CHOSEN");
        // The box is queued first; the form stays visible, so OK refused to close.
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        Named<QComboBox>(form, "NormalRateCB")->setFocus();
        // Key_Down from no selection chooses the first entry, "1".
        QTest::keyClick(Named<QComboBox>(form, "NormalRateCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "NormalRateCB")->currentText(), QStringLiteral("1"));
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        // One hour is saved as 3600 seconds; the alarm unit was switched back to seconds above, so
        // its rate stays 30.
        QCOMPARE(transfer_->NormalInterval, 3600.0f);
        QCOMPARE(transfer_->AlarmInterval, 30.0f);
        QVERIFY(seams.Done());
    }
};

ZEL_QTEST(ActuatorFormTest)
#include "ActuatorFormTest.moc"
