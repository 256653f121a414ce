// F1 opens the help of what is in front: each page of the window and each dialog shows its own
// help page, in the language of the program when the help has it; a keyword without a page of
// its own is written to the communication log before the overview stands in.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/QtDialogRunner.h"
#include "app/QtHelpViewer.h"
#include "app/pages/MenuPages.h"
#include "dialogs/PasswordForm.h"
#include "dialogs/SubStationForm.h"
#include "link/CommunicationLog.h"
#include "model/ZelSubStation.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/AccessPasswords.h"
#include "ui/logic/MainGlobals.h"

using zel::PageId;
using zel::test::Named;
using zel::test::Pages;

class HelpTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<zel::test::AppFixture> app;
    std::unique_ptr<zel::CommunicationLog> log;
    std::unique_ptr<zel::QtHelpViewer> help;
    std::unique_ptr<TMainForm> form;

    std::string LogText() const { return app->Folder.Read("zelprogrammer.log"); }

    QTextBrowser* Browser() const {
        return help->Window() ? help->Window()->findChild<QTextBrowser*>("HelpBrowser") : nullptr;
    }

    // F1 on `page`, pressed where the user's focus is.
    void PressF1On(PageId page) {
        form->ShowPage(page);
        QWidget* focus = form->PageOf(page);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    }

    // Runs `dialog` as the window runs its dialogs; once it is up, F1 is pressed in it and
    // `seen` is told the file the help shows then. The dialog is closed either way.
    void PressF1In(QDialog& dialog, QWidget* focus, const std::function<void(std::string)>& seen) {
        zel::QtDialogRunner runner(*help);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; })) {
                focus->setFocus();
                QTest::keyClick(focus, Qt::Key_F1);
                seen(help->ShownFile());
                if (help->Window()) help->Window()->close();
            }
            dialog.reject();
        });
        QVERIFY(!runner.Run(dialog));
    }

private slots:
    void init() {
        app = std::make_unique<zel::test::AppFixture>();
        log = std::make_unique<zel::CommunicationLog>(app->Folder.File("zelprogrammer.log"));
        help = std::make_unique<zel::QtHelpViewer>(*log);
        zel::Seams seams = app->AllSeams();
        seams.Help = help.get();
        form = std::make_unique<TMainForm>(seams);
        QVERIFY(form->StartUp());
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(HelpFileName, app->Folder.File("help/ENG/"));
    }

    void cleanup() {
        QVERIFY(app->AllScriptsDone());
        form.reset();
        help.reset();
        log.reset();
        app.reset();
    }

    void f1OnAPageShowsThatPagesHelp_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("file");
        QTest::newRow("main menu") << static_cast<int>(PageId::mainPage) << "mainPage.html";
        QTest::newRow("port page")
            << static_cast<int>(PageId::selectPortPage) << "selectPortPage.html";
    }

    void f1OnAPageShowsThatPagesHelp() {
        QFETCH(int, page);
        QFETCH(QString, file);
        PressF1On(static_cast<PageId>(page));
        QVERIFY(help->Window() && help->Window()->isVisible());
        QCOMPARE(help->ShownFile(), app->Folder.File("help/ENG/" + file.toStdString()));
        QCOMPARE(Browser()->source(),
                 QUrl::fromLocalFile(QString::fromStdString(help->ShownFile())));
        QVERIFY(!Browser()->documentTitle().isEmpty());
        // A keyword with a page of its own is nothing to log.
        QVERIFY(LogText().empty());
    }

    void f1InADialogShowsThatDialogsHelp() {
        TZelSubStation station;
        station.Name = "Dam";
        TSubStationForm number(station, form.get());
        std::string shown;
        PressF1In(number, Named<QLineEdit>(number, "PortNbrEdit"),
                  [&](std::string file) { shown = std::move(file); });
        QCOMPARE(shown, app->Folder.File("help/ENG/EDIT_PHONE_SCR.html"));

        int level = 0;
        const zel::AccessPasswords none;
        TPasswordForm password(level, none, *form->UiSeams().Boxes, form.get());
        shown.clear();
        PressF1In(password, Named<QLineEdit>(password, "PasswordEdit"),
                  [&](std::string file) { shown = std::move(file); });
        QCOMPARE(shown, app->Folder.File("help/ENG/PASSWORD_SCR.html"));
        QVERIFY(LogText().empty());
    }

    void theHelpFollowsTheLanguageOfTheProgram() {
        QComboBox& languages = *Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB");
        languages.setCurrentIndex(languages.findData("TST"));
        emit languages.activated(languages.currentIndex());
        PressF1On(PageId::mainPage);
        QCOMPARE(help->ShownFile(), app->Folder.File("help/TST/mainPage.html"));
        QVERIFY(Browser()->toPlainText().contains("[TST] Help line 1"));
    }

    void aKeywordWithoutAPageIsLoggedAndTheOverviewShown() {
        help->ShowHelp(form.get(), "NO_SUCH_SCR");
        QCOMPARE(help->ShownFile(), app->Folder.File("help/ENG/index.html"));
        const std::string logged = LogText();
        QVERIFY2(logged.find("\"NO_SUCH_SCR\"") != std::string::npos, logged.c_str());
        QVERIFY2(logged.find("index.html") != std::string::npos, logged.c_str());
        // Once, when asked for; a change of language shows the page again without a new line.
        help->Retranslate();
        QCOMPARE(LogText(), logged);
    }
};

ZEL_QTEST(HelpTest)
#include "HelpTest.moc"
