// The alarm dialog: what a ZEL-717 and a family 1 device show, typing limits and ticking a
// mode, the failed check's box, and Tab along the layout.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/AlarmForm.h"
#include "model/ZelAlarms.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/uilogic/DialogWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "ui/logic/MainGlobals.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;
using zel::test::Named;

// Exercises the alarm dialog on a tank sensor's first output, first on the default document and
// then after switching the document's device type, checking which boxes and edits are shown,
// hidden or enabled and what OK writes into the document's alarm list. init rebuilds the world for
// each slot, so a device type set in one slot does not reach the next. Each form gets a
// DialogSeams that catches the message boxes it raises; expected boxes are queued before OK, and
// seams.Done() confirms they all appeared.
class AlarmFormTest : public QObject {
    Q_OBJECT

private:
    // Owns the document the dialog edits; tank_ and level_ point into it and become invalid when
    // cleanup resets it.
    std::unique_ptr<DialogWorld> world_;
    TZelSensor* tank_ = nullptr;
    TZelInternalOutput* level_ = nullptr;

    // Replaces an edit's whole text through real key events rather than setText, so the form
    // reacts as to typing. selectAll first makes the typed text overwrite the old value instead of
    // being added to it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    // A tank sensor on the ZEL717 document of the dialogs' world.
    void init() {
        world_ = std::make_unique<DialogWorld>();
        tank_ = &world_->AddTank();
        // The output whose alarm is edited in every slot: the tank's first output.
        level_ = tank_->Outputs->First();
    }
    void cleanup() { world_.reset(); }

    void zel717LimitsAndOk() {
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_, *level_,
                        {LoggingAvailable, false});
        QCOMPARE(form.windowTitle(), QStringLiteral("ALARM_LBL: Level"));
        QCOMPARE(Named<QCheckBox>(form, "AlarmPulsLowLowCB")->text(),
                 QStringLiteral("ALARM_LOW_LOW"));
        QCOMPARE(Named<QCheckBox>(form, "AlarmLogCB")->text(),
                 QStringLiteral("ALARM_EVENT_P_LOGGING"));
        QVERIFY(!Named<QLineEdit>(form, "LowEdit")->isEnabled() &&
                !Named<QLabel>(form, "LowLBL")->isEnabled());
        QVERIFY(Named<QLineEdit>(form, "AlarmDelayEdit")->isHidden() &&
                Named<QLabel>(form, "AlarmDelayLBL")->isHidden());
        QVERIFY(!Named<QCheckBox>(form, "AlarmFastCB")->isHidden());
        QVERIFY(!Named<QCheckBox>(form, "AlarmSMSCB")->isEnabled());
        QCOMPARE(Named<QLineEdit>(form, "HighHighEdit")->text(), QStringLiteral("100"));
        QVERIFY(zel::test::ShowActive(form));

        // The enabled boxes and edits, row by row; then Help, OK and Cancel.
        QString why;
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 11, &why), qPrintable(why));

        // Low-low becomes 5 and high-high 50, and the single tick below sets the mode mask the
        // saved alarm is compared against.
        Type(Named<QLineEdit>(form, "LowLowEdit"), QStringLiteral("5"));
        Type(Named<QLineEdit>(form, "HighHighEdit"), QStringLiteral("50"));
        Named<QCheckBox>(form, "AlarmPulsHighHighCB")->click();
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        const TZelAlarm& alarm = *world_->document.Alarms->First();
        // The low-low edit is saved as LowLimit and the high-high edit as HighLimit; hysteresis
        // was never typed and is expected as 1.
        QCOMPARE(alarm.LowLimit, 5.0F);
        QCOMPARE(alarm.HighLimit, 50.0F);
        QCOMPARE(alarm.Hysteresis, 1.0F);
        QCOMPARE(alarm.AlarmModes, 0x20);
        QVERIFY(seams.Done());
    }

    void aFailedCheckKeepsTheDialogOpen() {
        // The type is set before the form is built, so the form is laid out for it; here the
        // hysteresis edit is enabled.
        world_->document.SetDeviceType("ZEL8140", 2, 0);
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_, *level_,
                        {LoggingAvailable, true});
        QVERIFY(Named<QLineEdit>(form, "HysteresisEdit")->isEnabled());
        QVERIFY(zel::test::ShowActive(form));
        // With a mode ticked the alarm is checked on OK: a hysteresis of 0 is refused with a box
        // and the dialog stays open.
        Named<QCheckBox>(form, "AlarmSMSCB")->click();
        Type(Named<QLineEdit>(form, "HysteresisEdit"), QStringLiteral("0"));
        seams.Boxes.ExpectMessage("INVALID_ALARM_HYSTERESIS");
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        QVERIFY(seams.Done());
        // Nothing ticked: the alarm goes.
        Named<QCheckBox>(form, "AlarmSMSCB")->click();
        // With no mode ticked OK closes the dialog and removes the alarm, leaving the alarm list
        // with no child.
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!world_->document.Alarms->Child);
    }

    void family1ShowsTheDelayAndHidesTheFourthRow() {
        // A family 1 type: the pulse captions, the delay row with its value 5, and four hidden
        // boxes follow from it.
        world_->document.SetDeviceType("ZEL93II", 3, 0);
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), world_->Context(), "Level", true, *tank_, *level_,
                        {LoggingAvailable, true});
        QCOMPARE(Named<QCheckBox>(form, "AlarmPulsLowCB")->text(),
                 QStringLiteral("ALARM_PULS_LOW"));
        QCOMPARE(Named<QLabel>(form, "AlarmDelayLBL")->text(), QStringLiteral("ALARM_DELAY"));
        QCOMPARE(Named<QLineEdit>(form, "AlarmDelayEdit")->text(), QStringLiteral("5"));
        QVERIFY(!Named<QLineEdit>(form, "AlarmDelayEdit")->isHidden());
        for (QWidget* hidden :
             {Named<QWidget>(form, "AlarmFastCB"), Named<QWidget>(form, "AlarmLogQCB"),
              Named<QWidget>(form, "AlarmBoundaryCB"), Named<QWidget>(form, "AlarmDigitalCB")})
            QVERIFY(hidden->isHidden());
        QVERIFY(zel::test::ShowActive(form));
        QString why;
        // Fifteen stops here against eleven in the first slot, for this type's layout.
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 15, &why), qPrintable(why));
    }
};

ZEL_QTEST(AlarmFormTest)
#include "AlarmFormTest.moc"
