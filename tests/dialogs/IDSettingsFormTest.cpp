// The ID-settings dialog: rates chosen by unit and rate, family 2's typed rate and its
// check, OK's silent refusal, the log box, the attributes button, and Tab along the layout.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QtTest>

#include "dialogs/DeviceTextEdit.h"
#include "dialogs/IDAttributesForm.h"
#include "dialogs/IDSettingsForm.h"
#include "dialogs/logic/TextLimits.h"
#include "model/ZelActuators.h"
#include "platform/MessageText.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/RefusalNoteCheck.h"
#include "tests/uisupport/ShippedTexts.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

class IDSettingsFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    TZelSensor* tank_ = nullptr;
    TZelInternalOutput* level_ = nullptr;

private slots:
    // A tank sensor (900 s, alarm 30 s) whose output "Level" has the attribute "SCALE".
    void init() {
        world_ = std::make_unique<DialogWorld>();
        tank_ = &world_->AddTank();
        level_ = tank_->Outputs->First();
        DialogWorld::AddParameter(*level_, "SCALE", "1");
        world_->document.SetDeviceType("ZEL93II", 3, 0);
    }
    void cleanup() { world_.reset(); }

    void ratesLogAndOk() {
        DialogSeams seams;
        TIDSettingsForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_,
                             *level_, LoggingAvailable);
        QCOMPARE(form.windowTitle(), QStringLiteral("ID_SETTINGS_LBL: Level"));
        QCOMPARE(zel::test::RatesShown(form), QStringLiteral("MINUTES 15, SECONDS 30"));
        QVERIFY(Named<QLineEdit>(form, "NormalRateEdit")->isHidden() &&
                Named<QLineEdit>(form, "LowBoundaryEdit")->isHidden());
        QVERIFY(Named<QLineEdit>(form, "ValueFactorEdit")->isHidden());
        QVERIFY(!Named<QCheckBox>(form, "LogParameterCB")->isHidden() &&
                !Named<QCheckBox>(form, "LogParameterCB")->isChecked());
        QVERIFY(!Named<QPushButton>(form, "AttributesButton")->isHidden());
        QVERIFY(zel::test::ShowActive(form));

        // Five edits, four lists, the log box and the attributes; Help, OK and Cancel.
        QString why;
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 14, &why), qPrintable(why));

        // The attributes open on the output.
        seams.Dialogs.Expect("TIDAttributesForm", [](QDialog& shown) {
            QCOMPARE(shown.windowTitle(), QStringLiteral("ID_ATTRIBUTES_LBL: Level"));
            shown.accept();
        });
        Named<QPushButton>(form, "AttributesButton")->click();

        // Hours: the stored rate is none of them, so OK is refused without a word.
        Named<QComboBox>(form, "NormalRateTimeCB")->setFocus();
        QTest::keyClick(Named<QComboBox>(form, "NormalRateTimeCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "NormalRateTimeCB")->currentText(),
                 QStringLiteral("HOURS"));
        QCOMPARE(Named<QComboBox>(form, "NormalRateCB")->currentIndex(), -1);
        seams.Boxes.ExpectMessage("RATE_NOT_CHOSEN");
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        Named<QComboBox>(form, "NormalRateCB")->setFocus();
        QTest::keyClick(Named<QComboBox>(form, "NormalRateCB"), Qt::Key_Down);
        QCOMPARE(Named<QComboBox>(form, "NormalRateCB")->currentText(), QStringLiteral("1"));
        Named<QCheckBox>(form, "LogParameterCB")->click();
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(tank_->NormalInterval, 3600.0F);
        QCOMPARE(tank_->AlarmInterval, 30.0F);
        const TZelActuator& log = *world_->document.Actuators->First();
        QCOMPARE(log.Type, std::string("log"));
        QCOMPARE(log.NormalInterval, 3600.0F);
        QVERIFY(seams.Done());
    }

    void family2TypesTheRateAndShowsTheBoundaries() {
        world_->document.SetDeviceType("ZEL717", 1, 2);
        tank_->NormalInterval = 40;
        DialogSeams seams;
        TIDSettingsForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_,
                             *level_, LoggingAvailable);
        QVERIFY(!Named<QLineEdit>(form, "NormalRateEdit")->isHidden() &&
                Named<QComboBox>(form, "NormalRateCB")->isHidden());
        QCOMPARE(Named<QLineEdit>(form, "NormalRateEdit")->text(), QStringLiteral("40"));
        QCOMPARE(Named<QComboBox>(form, "NormalRateTimeCB")->count(), 1);
        QVERIFY(!Named<QComboBox>(form, "NormalRateTimeCB")->isEnabled());
        QVERIFY(Named<QComboBox>(form, "AlarmRateCB")->isHidden() &&
                Named<QLabel>(form, "AlarmRateLBL")->isHidden());
        QCOMPARE(Named<QLineEdit>(form, "HighBoundaryEdit")->text(), QStringLiteral("10"));
        QVERIFY(Named<QCheckBox>(form, "LogParameterCB")->isHidden());
        QVERIFY(zel::test::ShowActive(form));
        QString why;
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 12, &why), qPrintable(why));

        Named<QLineEdit>(form, "NormalRateEdit")->setFocus();
        Named<QLineEdit>(form, "NormalRateEdit")->selectAll();
        QTest::keyClicks(Named<QLineEdit>(form, "NormalRateEdit"), QStringLiteral("90"));
        seams.Boxes.ExpectMessage("WRONG_SAMPLE_INTERVAL_RANGE_717");
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        // Nothing typed, or no number: refused with the field named, the edit as typed, the
        // dialog open, the rate as it was.
        const float before = tank_->NormalInterval;
        for (const char* typed : {"", "abc"}) {
            Named<QLineEdit>(form, "NormalRateEdit")->setText(QString::fromLatin1(typed));
            seams.Boxes.ExpectMessage("TYPED_NUMBER_REFUSED");
            form.OKBTN()->click();
            QVERIFY(form.isVisible());
            QCOMPARE(Named<QLineEdit>(form, "NormalRateEdit")->text(), QString::fromLatin1(typed));
            QCOMPARE(tank_->NormalInterval, before);
        }
        Named<QLineEdit>(form, "NormalRateEdit")->setText(QStringLiteral("1"));
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(tank_->NormalInterval, 1.0F);
        // Not logged on family 2: the "log" data output made on opening is gone again.
        QVERIFY(!world_->document.Actuators->Child);
        QVERIFY(seams.Done());
    }

    // The device repeats tag and unit in its answers, where a '>' ends the answer and "Error"
    // makes it an error answer, and takes a '"' in its command line as a quote: as typed, none
    // gets in, and the edit says why, under itself, where the field below stays free to click
    // and type in.
    void family2TextsRefuseWhatEndsTheDevicesAnswer() {
        for (const bool family2 : {false, true}) {
            if (family2) world_->document.SetDeviceType("ZEL717", 1, 2);
            DialogSeams seams;
            TIDSettingsForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_,
                                 *level_, LoggingAvailable);
            QVERIFY(zel::test::ShowActive(form));
            QString why;
            auto* tag = Named<QLineEdit>(form, "TagNameEdit");
            tag->setFocus();
            tag->selectAll();
            QTest::keyClicks(tag, QStringLiteral("Level >"));
            if (family2)
                QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                             form, *tag, zel::Q(zel::RepeatedTextRefusal(">")), &why),
                         qPrintable(why));
            QTest::keyClicks(tag, QStringLiteral(" 5\""));
            if (family2)
                QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                             form, *tag, zel::Q(zel::RepeatedTextRefusal("\"")), &why),
                         qPrintable(why));
            QCOMPARE(tag->text(),
                     family2 ? QStringLiteral("Level  5") : QStringLiteral("Level > 5\""));
            // The field below takes the click and what is typed next.
            auto* code = Named<QLineEdit>(form, "CodeEdit");
            code->clear();
            QTest::mouseClick(code, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), code);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("L1"));
            QCOMPARE(code->text(), QStringLiteral("L1"));
            auto* unit = Named<QLineEdit>(form, "UnitEdit");
            unit->setFocus();
            unit->selectAll();
            QTest::keyClicks(unit, QStringLiteral("Error"));
            QCOMPARE(unit->text(), family2 ? QStringLiteral("Erro") : QStringLiteral("Error"));
            if (family2)
                QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                             form, *unit, zel::Q(zel::RepeatedTextRefusal("Error")), &why),
                         qPrintable(why));
            // Refused again, the reason is back; the next accepted keystroke takes it away.
            if (family2) {
                QTest::keyClicks(unit, QStringLiteral("r"));
                QCOMPARE(unit->text(), QStringLiteral("Erro"));
                QVERIFY(zel::RefusalNote(*unit)->isVisible());
                QTest::keyClick(unit, Qt::Key_Backspace);
                QCOMPARE(unit->text(), QStringLiteral("Err"));
                QVERIFY(!zel::RefusalNote(*unit)->isVisible());
            }
            form.reject();
        }
    }

    // A TAB pasted into the unit is refused, and the note under it gives the whole reason in
    // the words the program ships with: the note is as high as its text, and the field below
    // stands where it stood before the refusal, while the note is up (a click aimed at it
    // lands on it) and after the next accepted edit took the note away. On a dialog whose size
    // is fixed too.
    void aRefusedTabInTheUnitIsReadWholeAndMovesNothing() {
        const zel::ScopedTextLookup texts(zel::test::ShippedEnglishTexts());
        world_->document.SetDeviceType("ZEL717", 1, 2);
        const QString reason = zel::Q(zel::RepeatedTextRefusal("\t"));
        QVERIFY2(reason.contains(QStringLiteral("TAB (0x09)")) && reason.size() > 100,
                 qPrintable(reason));
        for (const bool fixedSize : {false, true}) {
            DialogSeams seams;
            TIDSettingsForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_,
                                 *level_, LoggingAvailable);
            QVERIFY(zel::test::ShowActive(form));
            if (fixedSize) form.setFixedSize(form.size());
            auto* unit = Named<QLineEdit>(form, "UnitEdit");
            auto* below = Named<QLineEdit>(form, "IdentifierEdit");
            unit->setFocus();
            QTest::keyClicks(unit, QStringLiteral("cm"));
            QApplication::processEvents();
            const QRect before = zel::test::PlacedIn(form, *below);

            QGuiApplication::clipboard()->setText(QStringLiteral("\t"));
            unit->paste();
            QApplication::processEvents();
            QCOMPARE(unit->text(), QStringLiteral("cm"));
            const QLabel* note = zel::RefusalNote(*unit);
            QVERIFY(note != nullptr && note->isVisible());
            QCOMPARE(note->text(), reason);
            // Whole: wrapped over lines, as high as the label's own measure of it.
            QVERIFY(note->height() >= note->QLabel::heightForWidth(note->width()));
            QVERIFY(note->height() >= 2 * note->fontMetrics().lineSpacing());
            QCOMPARE(zel::test::PlacedIn(form, *below), before);
            QCOMPARE(form.childAt(before.center()), below);

            QTest::keyClicks(unit, QStringLiteral("2"));
            QApplication::processEvents();
            QCOMPARE(unit->text(), QStringLiteral("cm2"));
            QVERIFY(!note->isVisible());
            QCOMPARE(zel::test::PlacedIn(form, *below), before);

            // And every other check of the note, on a refusal once more.
            unit->paste();
            QString why;
            QVERIFY2(zel::test::ShowsRefusalClearOfFields(form, *unit, reason, &why),
                     qPrintable(why));
            QCOMPARE(zel::test::PlacedIn(form, *below), before);
            form.reject();
        }
    }
};

ZEL_QTEST(IDSettingsFormTest)
#include "IDSettingsFormTest.moc"
