// The keyboard rule of the window: Return, Escape, F1, Ctrl+Q and the terminal's keys.

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/MainForm.h"
#include "app/TerminalWidget.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/TerminalPage.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"

using zel::PageId;
using zel::test::Named;
using zel::test::Pages;

// Checks the main window's keyboard rules by sending single keys to focused widgets on real pages.
// Return and keypad Enter press a page's accept button unless a focused button or list row takes
// the key. Escape cancels the maintenance menu but not the sensors or wait pages. F1 and Ctrl+Q
// reach the window even from inside the terminal, which keeps every other key. Each test gets a
// fresh fixture and started form from init, and cleanup checks that every scripted box and help
// call was used.
class KeyboardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<zel::test::AppFixture> app;
    std::unique_ptr<TMainForm> form;

    // Shows `page`, gives `widget` the focus and sends it one key.
    void Press(PageId page, QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
        form->ShowPage(page);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
    }

private slots:
    void init() {
        app = std::make_unique<zel::test::AppFixture>();
        form = app->StartedForm();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        // Fails if a box or help call that a test expected was never made.
        QVERIFY(app->AllScriptsDone());
        form.reset();
        app.reset();
    }

    void returnPressesTheAcceptButtonUnlessAFocusedButtonTakesIt() {
        zel::DataPeriodPage& page = *Pages(*form).dataPeriodPage;
        QSignalSpy ok(Named<QPushButton>(page, "SelectPeriodOKBTN"), &QPushButton::clicked);
        QSignalSpy cancel(Named<QPushButton>(page, "CancelPeriodBTN"), &QPushButton::clicked);
        // Return in the date field presses OK once.
        Press(PageId::dataPeriodPage, Named<QDateEdit>(page, "DateTimeStartPicker"),
              Qt::Key_Return);
        QCOMPARE(ok.count(), 1);
        // Keypad Enter in the check box presses OK as well.
        Press(PageId::dataPeriodPage, Named<QCheckBox>(page, "CreateCSVFileCB"), Qt::Key_Enter,
              Qt::KeypadModifier);
        QCOMPARE(ok.count(), 2);
        // Return on the focused Cancel button clicks Cancel, and OK's count stays at 2.
        Press(PageId::dataPeriodPage, Named<QPushButton>(page, "CancelPeriodBTN"), Qt::Key_Return);
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(ok.count(), 2);
    }

    void enterOnAListRowActivatesTheRowOnly() {
        zel::DataPeriodPage& page = *Pages(*form).dataPeriodPage;
        // The list is parented and laid out on the page, which owns it from then on.
        auto* list = new QListWidget(&page);
        list->addItems({"first", "second"});
        page.layout()->addWidget(list);
        list->setCurrentRow(1);
        QSignalSpy ok(Named<QPushButton>(page, "SelectPeriodOKBTN"), &QPushButton::clicked);
        QSignalSpy activated(list, &QListWidget::activated);
        Press(PageId::dataPeriodPage, list, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        // The activated row is the current row, 1, and OK is not pressed.
        QCOMPARE(activated.front().front().toModelIndex().row(), 1);
        QCOMPARE(ok.count(), 0);
    }

    void escapeCancelsAMenuButNeverAnUndoPage() {
        // The maintenance menu's way back discards nothing.
        Named<QLabel>(*form, "StationCaptionLabel")->setText("North");
        Press(PageId::settingsPage,
              Named<QPushButton>(*Pages(*form).settingsPage, "TerminalWindowSubstationBTN"),
              Qt::Key_Escape);
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        // Leaving the maintenance menu clears the station caption.
        QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());

        // On the sensors and wait pages Escape neither clicks Cancel nor leaves the page.
        for (PageId page : {PageId::sensorsPage, PageId::waitPage}) {
            QAbstractButton* cancel = form->PageOf(page)->CancelButton();
            QSignalSpy pressed(cancel, &QAbstractButton::clicked);
            Press(page, cancel, Qt::Key_Escape);
            QCOMPARE(pressed.count(), 0);
            QCOMPARE(form->CurrentPageId(), page);
        }
    }

    void windowKeysReachTheWindowFromInsideTheTerminal() {
        auto* terminal = Named<zel::TerminalWidget>(*Pages(*form).terminalPage, "TerminalWND");
        // F1 inside the terminal asks for the terminal page's help.
        app->Help.ExpectHelp("terminalPage");
        Press(PageId::terminalPage, terminal, Qt::Key_F1);
        QVERIFY(app->Help.Done());

        // The quit question is answered no, so the window stays visible.
        app->Boxes.ExpectQuestion(zel::Text("QUIT_PROGRAM"), false);
        Press(PageId::terminalPage, terminal, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(app->Boxes.Done());
        QVERIFY(form->isVisible());
    }

    void theTerminalKeepsEveryOtherKeyAndCtrlTabLeavesIt() {
        auto* terminal = Named<zel::TerminalWidget>(*Pages(*form).terminalPage, "TerminalWND");
        QSignalSpy typed(terminal, &zel::TerminalWidget::keyTyped);
        QSignalSpy cancel(Pages(*form).terminalPage->CancelButton(), &QAbstractButton::clicked);
        // Tab, Escape, Return and A each stay in the terminal and are each reported as typed.
        for (int key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
            Press(PageId::terminalPage, terminal, key);
            QCOMPARE(QApplication::focusWidget(), terminal);
        }
        QCOMPARE(typed.count(), 4);
        // The fourth signal's third argument is the typed text "a".
        QCOMPARE(typed.at(3).at(2).toString(), QStringLiteral("a"));
        QCOMPARE(cancel.count(), 0);

        // Ctrl+Tab and Ctrl+Shift+Backtab move the focus out of the terminal without typing
        // anything.
        QTest::keyClick(terminal, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != terminal);
        Press(PageId::terminalPage, terminal, Qt::Key_Backtab,
              Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != terminal);
        QCOMPARE(typed.count(), 4);
    }
};

ZEL_QTEST(KeyboardTest)
#include "KeyboardTest.moc"
