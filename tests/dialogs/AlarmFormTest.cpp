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
#include "tests/uisupport/QtTestRegistry.h"

using zel::test::DialogSeams;
using zel::test::DialogWorld;

class AlarmFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogWorld> world_;
    TZelSensor* tank_ = nullptr;
    TZelInternalOutput* level_ = nullptr;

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
        level_ = tank_->Outputs->First();
    }
    void cleanup() { world_.reset(); }

    void zel717LimitsAndOk() {
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), "Level", true, *tank_, *level_, false);
        QCOMPARE(form.windowTitle(), QStringLiteral("ALARM_LBL: Level"));
        QCOMPARE(form.AlarmPulsLowLowCB->text(), QStringLiteral("ALARM_LOW_LOW"));
        QCOMPARE(form.AlarmLogCB->text(), QStringLiteral("ALARM_EVENT_P_LOGGING"));
        QVERIFY(!form.LowEdit->isEnabled() && !form.LowLBL->isEnabled());
        QVERIFY(form.AlarmDelayEdit->isHidden() && form.AlarmDelayLBL->isHidden());
        QVERIFY(!form.AlarmFastCB->isHidden());
        QVERIFY(!form.AlarmSMSCB->isEnabled());
        QCOMPARE(form.HighHighEdit->text(), QStringLiteral("100"));
        QVERIFY(zel::test::ShowActive(form));

        // The enabled boxes and edits, row by row; then Help, OK and Cancel.
        QString why;
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 11, &why), qPrintable(why));

        Type(form.LowLowEdit, QStringLiteral("5"));
        Type(form.HighHighEdit, QStringLiteral("50"));
        form.AlarmPulsHighHighCB->click();
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        const TZelAlarm& alarm = *world_->document.Alarms->First();
        QCOMPARE(alarm.LowLimit, 5.0F);
        QCOMPARE(alarm.HighLimit, 50.0F);
        QCOMPARE(alarm.Hysteresis, 1.0F);
        QCOMPARE(alarm.AlarmModes, 0x20);
        QVERIFY(seams.Done());
    }

    void aFailedCheckKeepsTheDialogOpen() {
        world_->document.SetDeviceType("ZEL8140", 2, 0);
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), "Level", true, *tank_, *level_, true);
        QVERIFY(form.HysteresisEdit->isEnabled());
        QVERIFY(zel::test::ShowActive(form));
        form.AlarmSMSCB->click();
        Type(form.HysteresisEdit, QStringLiteral("0"));
        seams.Boxes.ExpectMessage("INVALID_ALARM_HYSTERESIS");
        form.OKBTN()->click();
        QVERIFY(form.isVisible());
        QVERIFY(seams.Done());
        // Nothing ticked: the alarm goes.
        form.AlarmSMSCB->click();
        form.OKBTN()->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!world_->document.Alarms->Child);
    }

    void family1ShowsTheDelayAndHidesTheFourthRow() {
        world_->document.SetDeviceType("ZEL93II", 3, 0);
        DialogSeams seams;
        TAlarmForm form(nullptr, seams.Get(), "Level", true, *tank_, *level_, true);
        QCOMPARE(form.AlarmPulsLowCB->text(), QStringLiteral("ALARM_PULS_LOW"));
        QCOMPARE(form.AlarmDelayLBL->text(), QStringLiteral("ALARM_DELAY"));
        QCOMPARE(form.AlarmDelayEdit->text(), QStringLiteral("5"));
        QVERIFY(!form.AlarmDelayEdit->isHidden());
        for (QWidget* hidden :
             {static_cast<QWidget*>(form.AlarmFastCB), static_cast<QWidget*>(form.AlarmLogQCB),
              static_cast<QWidget*>(form.AlarmBoundaryCB),
              static_cast<QWidget*>(form.AlarmDigitalCB)})
            QVERIFY(hidden->isHidden());
        QVERIFY(zel::test::ShowActive(form));
        QString why;
        QVERIFY2(zel::test::TabChainFollowsLayout(form, 15, &why), qPrintable(why));
    }
};

ZEL_QTEST(AlarmFormTest)
#include "AlarmFormTest.moc"
