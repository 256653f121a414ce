// The calculation dialog: the inputs and parameters lists as the driver has them, a row
// edited in the picker, and OK's check without the outputs.

#include <QPushButton>
#include <QtTest>

#include "dialogs/CalculationForm.h"
#include "dialogs/InternalInputForm.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelCalculationDriver.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Checks the calculation dialog on a sum fed by a tank and a counter, and on a second calculation
// whose driver has no inputs or parameters. init rebuilds the world for each slot; the first slot
// adds one input to the sum before building its form, and the second adds driver E to the mask and
// a calculation using it. Activating a row in the inputs list opens the input picker, which a
// DialogSeams handler answers, and OK's outcome is read from the dialog's visibility and result.
class CalculationFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    // Non-owning pointer into world_, valid only until cleanup.
    TZelCalculation* sum_ = nullptr;

private slots:
    // A tank (driver A) and a counter (driver D) feed the sum (driver S, parameter FACTOR).
    void init() {
        world_ = std::make_unique<DialogWorld>();
        TZelSensor& tank = world_->AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        TZelSensor& counter = world_->AddSensor("2", "D", "Counter");
        DialogWorld::AddSensorInput(counter, "1", "DI", "DI1");
        DialogWorld::AddOutput(counter, "1", "Count");
        sum_ = &world_->AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(*sum_, "1", "Total", "Sum");
    }
    void cleanup() { world_.reset(); }

    void bothListsAndOk() {
        DialogSeams seams;
        // Only this input is set on the sum, yet the list shows two rows keyed from "First", so
        // its rows follow the driver rather than only the inputs set.
        DialogWorld::AddInput(*sum_, "2", "sensor.2.1");
        TCalculationForm form(nullptr, seams.Get(), world_->Context(), *sum_);
        QCOMPARE(form.windowTitle(), QStringLiteral("CALCULATION_LBL: Sum"));
        // The inputs list's two column headers read INPUTS and PARAMETERS.
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")
                     ->model()
                     ->headerData(0, Qt::Horizontal)
                     .toString(),
                 QStringLiteral("INPUTS"));
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")
                     ->model()
                     ->headerData(1, Qt::Horizontal)
                     .toString(),
                 QStringLiteral("PARAMETERS"));
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 2);
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->Rows()[0].Key, std::string("First"));
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->RowCount(), 1);
        QVERIFY(!Named<zel::KeyValueList>(form, "ParametersList")->isHidden());

        QVERIFY(zel::test::ShowActive(form));
        // Cancel in the picker leaves the row as it was; the picker is opened by emitting
        // RowActivated directly instead of double-clicking.
        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            static_cast<TInternalInputForm&>(shown).CancelBTN()->click();
        });
        emit Named<zel::KeyValueList>(form, "InputsList")->RowActivated(0);

        // Return on the focused OK accepts the form just as a click would.
        form.OKBTN()->setFocus();
        QTest::keyClick(form.OKBTN(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(seams.Done());
    }

    void aFailedCheckIsShownAndTheDialogStays() {
        // A driver with neither inputs nor parameters, added to the mask before the calculation
        // that uses it.
        auto driver = std::make_unique<TZelCalculationDriver>();
        driver->Id = "E";
        driver->Name = "Empty";
        world_->mask->CalculationDrivers->Add(std::move(driver));
        TZelCalculation& empty = world_->AddCalculation("2", "E", "Empty");
        DialogSeams seams;
        TCalculationForm form(nullptr, seams.Get(), world_->Context(), empty);
        // With no parameters the parameters list is hidden and the inputs list is empty.
        QVERIFY(Named<zel::KeyValueList>(form, "ParametersList")->isHidden());
        QCOMPARE(Named<zel::KeyValueList>(form, "InputsList")->RowCount(), 0);
        QVERIFY(zel::test::ShowActive(form));
        // OK with no input is refused with this message and the dialog stays open.
        seams.Boxes.ExpectMessage("NO_INPUT_DEFINED");
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        QVERIFY(seams.Done());
        // Cancel still closes it, with the Rejected result.
        form.CancelBTN()->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
};

ZEL_QTEST(CalculationFormTest)
#include "CalculationFormTest.moc"
