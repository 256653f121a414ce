// The averaging dialog: ticking an output makes its pair's input and opens the picker at
// once; a refused untick puts the tick back and says why; OK with nothing ticked removes the
// calculation.

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "dialogs/CalculationMiddleForm.h"
#include "dialogs/InternalInputForm.h"
#include "dialogs/KeyValueList.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Each test builds a fresh DialogWorld in init and throws it away in cleanup, so mean_ points into
// a document that exists only for the length of one test.
class CalculationMiddleFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    // Points into world_'s document, set again by each init; it must not be used after cleanup has
    // reset world_.
    TZelCalculation* mean_ = nullptr;

private slots:
    // The averaging driver "MID" (two pairs of outputs) and a tank sensor to average.
    void init() {
        world_ = std::make_unique<DialogWorld>();
        world_->AddAveragingDriver();
        TZelSensor& tank = world_->AddSensor("1", "A", "Tank");
        DialogWorld::AddSensorInput(tank, "1", "AI", "AI1");
        DialogWorld::AddOutput(tank, "1", "Level");
        mean_ = &world_->AddCalculation("5", "MID", "Means");
    }
    void cleanup() { world_.reset(); }

    void tickPickAndOk() {
        DialogSeams seams;
        TCalculationMiddleForm form(nullptr, seams.Get(), world_->Context(), *mean_);
        QCOMPARE(form.windowTitle(), QStringLiteral("CALCULATION_LBL: Means"));
        // The driver's two pairs give four rows; row 2, the second pair's first output, stays
        // disabled until row 0 is ticked and its picker accepted (see the check after the tick).
        QCOMPARE(Named<QListWidget>(form, "OutputCLB")->count(), 4);
        QVERIFY(!(Named<QListWidget>(form, "OutputCLB")->item(2)->flags() & Qt::ItemIsEnabled));
        QVERIFY(Named<zel::KeyValueList>(form, "ParametersList")->isHidden());
        QVERIFY(zel::test::ShowActive(form));

        // The tick opens the picker inside setCheckState, so the scripted answer must be
        // registered first; here it accepts the picker with OK.
        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            static_cast<TInternalInputForm&>(shown).OKBTN()->click();
        });
        Named<QListWidget>(form, "OutputCLB")->item(0)->setCheckState(Qt::Checked);
        // Done is true only once the expected picker has actually been shown and answered.
        QVERIFY(seams.Dialogs.Done());
        QVERIFY(Named<QListWidget>(form, "OutputCLB")->item(2)->flags() & Qt::ItemIsEnabled);
        // Only the start of the row text is checked: after the pick the row reads "Mean 0; Tank…".
        QVERIFY(Named<QListWidget>(form, "OutputCLB")
                    ->item(0)
                    ->text()
                    .startsWith(QStringLiteral("Mean 0; Tank")));

        // Pair 2 in use: the first pair cannot be emptied.
        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            // This picker is cancelled; the test then counts on row 2 staying ticked, which is
            // what makes the untick of row 0 below refused.
            static_cast<TInternalInputForm&>(shown).CancelBTN()->click();
        });
        Named<QListWidget>(form, "OutputCLB")->item(2)->setCheckState(Qt::Checked);
        // The refusal shows its box inside setCheckState, so the expected message is scripted
        // before the untick.
        seams.Boxes.ExpectMessage("DELETE_FROM_END_OF_LIST");
        Named<QListWidget>(form, "OutputCLB")->item(0)->setCheckState(Qt::Unchecked);
        // The refused untick sets row 0 back to checked.
        QCOMPARE(Named<QListWidget>(form, "OutputCLB")->item(0)->checkState(), Qt::Checked);

        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Removed());
        // Row 0 is the output with Id "0", the only output kept on the calculation after OK.
        QCOMPARE(mean_->Outputs->First()->Id, std::string("0"));
        QVERIFY(seams.Done());
    }

    // With no output ticked, OK still accepts the dialog, but it reports Removed and the
    // calculation leaves the document.
    void okWithNothingTickedRemovesTheCalculation() {
        DialogSeams seams;
        TCalculationMiddleForm form(nullptr, seams.Get(), world_->Context(), *mean_);
        QVERIFY(zel::test::ShowActive(form));
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.Removed());
        // "Means" was the only calculation added in init, so an empty list means it was removed.
        QVERIFY(world_->document.Calculations->First() == nullptr);
    }
};

ZEL_QTEST(CalculationMiddleFormTest)
#include "CalculationMiddleFormTest.moc"
