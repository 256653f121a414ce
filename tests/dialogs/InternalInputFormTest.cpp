// The internal-input picker: the outputs offered, a choice required, the check on OK; the
// keyboard, the tab chain and help.

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "dialogs/InternalInputForm.h"
#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/logic/InputListEditor.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelInternalInputDriver.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Each test gets a fresh world: sensor 1 (driver A) with outputs 1 and 2, sensor 2 (driver D) with
// output 1, and calculation 1 "Sum" (driver S) with output 1.
class InternalInputFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    TZelCalculation* sum_ = nullptr;

    // The "Sum" calculation's input definitions (1: "sensor.A.*"; 2: "sensor.D.1,
    // calculation.S.1").
    TZelXmlNode* Definitions() {
        // Returns the first child of driver S's input definitions; the definitions for the pickers
        // are taken from it.
        return world_->mask->FindCalculationDriver("S")->Inputs->Child.get();
    }

private slots:
    void init() {
        world_ = std::make_unique<DialogWorld>();
        TZelSensor& tank = world_->AddSensor("1", "A", "Tank");
        DialogWorld::AddOutput(tank, "1", "Level", "Level");
        DialogWorld::AddOutput(tank, "2", "Temperature", "Temperature");
        TZelSensor& counter = world_->AddSensor("2", "D", "Counter");
        DialogWorld::AddOutput(counter, "1", "Count", "Counter");
        sum_ = &world_->AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(*sum_, "1", "Total", "Sum");
    }
    void cleanup() { world_.reset(); }

    void offersTheAcceptedOutputsWithTheCurrentChosen() {
        DialogSeams seams;
        TZelInternalInput input;
        input.Id = "1";
        input.Name = "First";
        // References take the form "sensor.<sensor Id>.<output Id>": "sensor.1.2" is the tank's
        // Temperature, so that entry starts out selected.
        input.Input = "sensor.1.2";
        TInternalInputForm form(nullptr, seams.Get(), world_->Context(), input, Definitions(),
                                sum_);
        QCOMPARE(form.windowTitle(), QStringLiteral("INPUT: First"));
        // Definition 1 accepts only driver A's outputs, so the counter and Sum's own output are
        // not offered.
        QCOMPARE(Named<QComboBox>(form, "InputCB")->count(), 2);
        // Each entry joins the output's two strings with "; ".
        QCOMPARE(Named<QComboBox>(form, "InputCB")->itemText(0), QStringLiteral("Level; Level"));
        QCOMPARE(Named<QComboBox>(form, "InputCB")->currentText(),
                 QStringLiteral("Temperature; Temperature"));
        QVERIFY(Named<QComboBox>(form, "InputCB")->isEnabled());

        QVERIFY(zel::test::ShowActive(form));
        Named<QComboBox>(form, "InputCB")->setCurrentIndex(0);
        // Return in the list accepts the dialog; choosing index 0 (the tank's Level, output 1)
        // writes "sensor.1.1".
        QTest::keyClick(Named<QComboBox>(form, "InputCB"), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(input.Input, std::string("sensor.1.1"));
        QVERIFY(seams.Done());
    }

    void withoutAChoiceOkDoesNothing() {
        DialogSeams seams;
        TZelInternalInput input;
        input.Id = "2";
        // No sensor 9 exists, so nothing is preselected and the current index is -1.
        input.Input = "sensor.9.1";
        // The owning calculation's first output is not offered: only the counter is.
        TInternalInputForm form(nullptr, seams.Get(), world_->Context(), input, Definitions(),
                                sum_);
        // With no Name set, the title shows the input's Id.
        QCOMPARE(form.windowTitle(), QStringLiteral("INPUT: 2"));
        QCOMPARE(Named<QComboBox>(form, "InputCB")->count(), 1);
        QCOMPARE(Named<QComboBox>(form, "InputCB")->currentIndex(), -1);
        QVERIFY(zel::test::ShowActive(form));
        // Return with no choice neither closes the dialog nor changes the input, and no message is
        // scripted for it.
        QTest::keyClick(Named<QComboBox>(form, "InputCB"), Qt::Key_Return);
        QVERIFY(form.isVisible());
        QCOMPARE(input.Input, std::string("sensor.9.1"));
        // Escape closes as Rejected, leaving Input as it was.
        QTest::keyClick(Named<QComboBox>(form, "InputCB"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(seams.Done());
    }

    void anInputsListRowIsPickedThroughAWorkingCopy() {
        DialogSeams seams;
        // Gives Sum an input 1 that points at the tank's Level, so row 0 has a current reference.
        DialogWorld::AddInput(*sum_, "1", "sensor.1.1");
        zel::InputListEditor editor = zel::InputListEditor::ForCalculation(
            world_->Context(), *sum_, world_->mask->FindCalculationDriver("S"));
        editor.FillInputsList();
        zel::ItemDialog dialog(nullptr, seams.Get(), "CALCULATION_LBL", "CALCULATION_SCR");
        // The list is a child of the dialog, so it is destroyed along with the dialog.
        auto* list = new zel::KeyValueList(&dialog);
        zel::ShowInputList(dialog, *list, editor);
        // Reads the calculation's own stored input, so the checks show the document changes only
        // once the picker's OK is pressed.
        const auto reference = [this] { return sum_->Inputs->First()->Input; };

        // A cancelled pick changes nothing.
        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            auto& picker = static_cast<TInternalInputForm&>(shown);
            Named<QComboBox>(picker, "InputCB")->setCurrentIndex(1);
            picker.CancelBTN()->click();
        });
        emit list->RowActivated(0);
        QCOMPARE(reference(), std::string("sensor.1.1"));

        seams.Dialogs.Expect("TInternalInputForm", [](QDialog& shown) {
            auto& picker = static_cast<TInternalInputForm&>(shown);
            // The picker opens preselected on the current reference, index 0, the tank's Level.
            QCOMPARE(Named<QComboBox>(picker, "InputCB")->currentIndex(), 0);
            Named<QComboBox>(picker, "InputCB")->setCurrentIndex(1);
            picker.OKBTN()->click();
        });
        emit list->RowActivated(0);
        QCOMPARE(reference(), std::string("sensor.1.2"));
        // The row text is refreshed to the newly picked output.
        QCOMPARE(list->Rows()[0].Value, std::string("Temperature; Temperature"));

        // No such row: no picker.
        emit list->RowActivated(list->RowCount());
        QVERIFY(seams.Done());
    }

    void theTabChainFollowsTheLayoutAndHelpAnswers() {
        DialogSeams seams;
        TZelInternalInput input;
        input.Id = "1";
        // Passes no owning calculation.
        TInternalInputForm form(nullptr, seams.Get(), world_->Context(), input, Definitions(),
                                nullptr);
        const auto help = zel::test::WireHelp(form, seams);
        QVERIFY(zel::test::ShowActive(form));
        QString why;
        // Tab stops: the choice, Help, OK, Cancel.
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 4, &why), qPrintable(why));
        seams.Help.ExpectHelp("INTERNAL_INPUT_SCR");
        // F1 in the choice list must ask for this help topic.
        QTest::keyClick(Named<QComboBox>(form, "InputCB"), Qt::Key_F1);
        QVERIFY(seams.Done());
    }
};

ZEL_QTEST(InternalInputFormTest)
#include "InternalInputFormTest.moc"
