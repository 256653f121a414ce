// The ID-attributes dialog: the output's parameters rebuilt from its definition, a row edited
// in the parameter-value dialog, every change kept however the dialog closes.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/IDAttributesForm.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/ParameterForm.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelSensorDriver.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

namespace {

// Flattens the parameters as "Id=Value;" in list order, for example GONE=x and SCALE=1.5 give
// "GONE=x;SCALE=1.5;". It returns "none" when the list pointer is null and "" when the list is
// empty.
std::string ParametersOf(const TZelInternalOutput& output) {
    std::string text;
    if (!output.Parameters) return "none";
    for (const TZelParameter& parameter : output.Parameters->Items())
        text += parameter.Id + "=" + parameter.Value + ";";
    return text;
}

}  // namespace

// One object runs every slot, so init must put output_ back to the same start each time; each test
// builds its own form on it.
class IDAttributesFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    // Lives outside the world and is edited in place by the dialog, which is why init resets its
    // Id and parameters.
    TZelInternalOutput output_;

    // Driver A's output definitions: output "1" has the number parameter SCALE (default 1).
    TZelXmlNode* Definitions() { return world_->mask->FindSensorDriver("A")->Outputs->Child.get(); }

private slots:
    void init() {
        world_ = std::make_unique<DialogWorld>();
        output_.Id = "1";
        // Drops whatever parameters the previous test left, so the two added below are the only
        // ones present.
        output_.Parameters.reset();
        // GONE has no entry in output "1"'s definition, so building the dialog drops it; SCALE is
        // kept with its stored value rather than the default 1.
        DialogWorld::AddParameter(output_, "GONE", "x");
        DialogWorld::AddParameter(output_, "SCALE", "1.5");
    }
    void cleanup() { world_.reset(); }

    void theListIsRebuiltFromTheDefinition() {
        DialogSeams seams;
        // Building the form alone rewrites output_'s parameters; the check at the end of this test
        // runs without the dialog ever being shown.
        TIDAttributesForm form(nullptr, seams.Get(), "A1 Level", world_->Context(), Definitions(),
                               output_);
        QCOMPARE(form.windowTitle(), QStringLiteral("ID_ATTRIBUTES_LBL: A1 Level"));
        // No Cancel button: edits are written into output_ as they are made and kept whichever way
        // the dialog closes.
        QVERIFY(form.CancelBTN() == nullptr);
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")
                     ->model()
                     ->headerData(0, Qt::Horizontal)
                     .toString(),
                 QStringLiteral("ATTRIBUTES"));
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")
                     ->model()
                     ->headerData(1, Qt::Horizontal)
                     .toString(),
                 QStringLiteral("VALUE"));
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->RowCount(), 1);
        // The row's key reads "Scale" while the stored Id stays "SCALE".
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->Rows()[0].Key,
                 std::string("Scale"));
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->Rows()[0].Value,
                 std::string("1.5"));
        QCOMPARE(ParametersOf(output_), std::string("SCALE=1.5;"));
    }

    void enterOnARowEditsItAndTheChangeIsKept() {
        DialogSeams seams;
        TIDAttributesForm form(nullptr, seams.Get(), "A1 Level", world_->Context(), Definitions(),
                               output_);
        QVERIFY(zel::test::ShowActive(form));
        Named<zel::KeyValueList>(form, "ParametersList")->setFocus();
        // Focus on the list with a row selected makes Return activate that row instead of pressing
        // OK.
        Named<zel::KeyValueList>(form, "ParametersList")->selectRow(0);
        // The editor opens inside the key press, so its scripted answer comes first; it checks the
        // current value and then sets 2.5.
        seams.Dialogs.Expect("TParameterForm", [](QDialog& shown) {
            auto& editor = static_cast<TParameterForm&>(shown);
            QCOMPARE(Named<QLineEdit>(editor, "ValueEdit")->text(), QStringLiteral("1.5"));
            Named<QLineEdit>(editor, "ValueEdit")->setText("2.5");
            editor.OKBTN()->click();
        });
        QTest::keyClick(Named<zel::KeyValueList>(form, "ParametersList"), Qt::Key_Return);
        // Enter stayed with the list: the dialog is still open.
        QVERIFY(form.isVisible());
        // OK in the editor writes straight into output_ and refreshes the list row.
        QCOMPARE(ParametersOf(output_), std::string("SCALE=2.5;"));
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->Rows()[0].Value,
                 std::string("2.5"));

        // A cancelled edit changes nothing.
        seams.Dialogs.Expect("TParameterForm", [](QDialog& shown) {
            auto& editor = static_cast<TParameterForm&>(shown);
            Named<QLineEdit>(editor, "ValueEdit")->setText("9");
            editor.CancelBTN()->click();
        });
        // Emitting RowActivated takes the same path as Return on row 0, without needing the
        // keyboard.
        emit Named<zel::KeyValueList>(form, "ParametersList")->RowActivated(0);
        QCOMPARE(ParametersOf(output_), std::string("SCALE=2.5;"));

        // Escape closes the dialog and keeps what was edited.
        QTest::keyClick(Named<zel::KeyValueList>(form, "ParametersList"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        // Escape still ends as Accepted, in keeping with edits being kept.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(ParametersOf(output_), std::string("SCALE=2.5;"));
        QVERIFY(seams.Done());
    }

    void enterElsewhereIsOk() {
        DialogSeams seams;
        TIDAttributesForm form(nullptr, seams.Get(), "A1 Level", world_->Context(), Definitions(),
                               output_);
        QVERIFY(zel::test::ShowActive(form));
        form.OKBTN()->setFocus();
        // Return on the focused OK button accepts the dialog directly.
        QTest::keyClick(form.OKBTN(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void withoutAMatchingDefinitionNothingChanges() {
        DialogSeams seams;
        // Id "7" matches no output definition, so the dialog offers no rows and leaves the stored
        // parameters untouched, GONE included.
        output_.Id = "7";
        TIDAttributesForm form(nullptr, seams.Get(), "A7", world_->Context(), Definitions(),
                               output_);
        QVERIFY(form.OutputDefinition() == nullptr);
        QCOMPARE(Named<zel::KeyValueList>(form, "ParametersList")->RowCount(), 0);
        QCOMPARE(ParametersOf(output_), std::string("GONE=x;SCALE=1.5;"));
        QVERIFY(zel::test::ShowActive(form));
        // With no rows, Return in the list does the same as OK and closes the dialog.
        QTest::keyClick(Named<zel::KeyValueList>(form, "ParametersList"),
                        Qt::Key_Return);  // no row: Enter is OK
        QVERIFY(!form.isVisible());
        QCOMPARE(ParametersOf(output_), std::string("GONE=x;SCALE=1.5;"));
        QVERIFY(seams.Done());
    }

    void theTabChainFollowsTheLayoutAndHelpAnswers() {
        DialogSeams seams;
        TIDAttributesForm form(nullptr, seams.Get(), "A1 Level", world_->Context(), Definitions(),
                               output_);
        // Sends F1 and Help to the scripted help viewer.
        const auto help = zel::test::WireHelp(form, seams);
        QVERIFY(zel::test::ShowActive(form));
        QString why;
        // Tab stops: the list, Help, OK.
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 3, &why), qPrintable(why));
        // F1 pressed in the list must ask for this topic; Done fails if it never arrives.
        seams.Help.ExpectHelp("ID_ATTRIBUTES_SCR");
        QTest::keyClick(Named<zel::KeyValueList>(form, "ParametersList"), Qt::Key_F1);
        QVERIFY(seams.Done());
    }
};

ZEL_QTEST(IDAttributesFormTest)
#include "IDAttributesFormTest.moc"
