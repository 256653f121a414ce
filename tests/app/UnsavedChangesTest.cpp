// Edits are never dropped without a question: the ways out of the configuration pages and the
// save page, a new configuration, closing the window, and what counts as kept (a load, a
// save, an edit undone by a cancelled page, the window's own rebuilds).

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rules/UnsavedChanges.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;
using Answer = zel::MessageBoxes::Answer;

namespace {

// Returns the text for a message key, the form in which the expected box texts are scripted.
std::string T(const char* key) { return zel::Text(key); }

}  // namespace

// The slots use the form and app set up by StartedWindowTest; each loop pass calls Load first, so
// every case starts from a freshly read, unmodified document.
class UnsavedChangesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The pump station, read from a file through the load page.
    void Load() {
        // The fixture configuration is copied into the app folder under a fixed name, so the
        // scripted open dialog can return that path.
        app->Folder.Write(
            "pump.xml",
            zel::test::ReadWholeFile(zel::test::FixtureFolder::FixtureFile("config_full.xml")));
        form->ShowPage(PageId::loadPage);
        // The file dialog's answer is queued before the click; the load must end on the config
        // page with nothing unsaved, the baseline every later case relies on.
        app->Files.ExpectOpen(QString::fromStdString(app->Folder.File("pump.xml")));
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromFileBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!form->HasUnsavedChanges());
    }

    // The wizard's rules about which buttons are offered are tested elsewhere.
    static void Press(QAbstractButton* button) {
        // Enabling the button first lets the click through even where the wizard's rules would
        // have disabled it, so these tests do not depend on those rules.
        button->setEnabled(true);
        button->click();
    }

private slots:
    void theWaysOutAskOnlyWithUnsavedChanges() {
        enum class Edit { None, Yes, No, Cancel };
        // button is a plain function pointer; the capture-less lambdas below convert to it.
        struct Way {
            const char* what;
            PageId page;
            QPushButton* (*button)(TMainForm&);
            Edit edit;
            PageId next;
        };
        const auto mainMenu = [](TMainForm& f) {
            return Named<QPushButton>(*Pages(f).configPage, "MainMenuConfigBTN");
        };
        const auto cancel = [](TMainForm& f) {
            return Named<QPushButton>(*Pages(f).configPage, "ConfigCancelBTN");
        };
        const auto mainMenu6912 = [](TMainForm& f) {
            return Named<QPushButton>(*Pages(f).config6912Page, "MainMenuConfig6912BTN");
        };
        const auto cancel6912 = [](TMainForm& f) {
            return Named<QPushButton>(*Pages(f).config6912Page, "Config6912CancelBTN");
        };
        const auto saveMainMenu = [](TMainForm& f) {
            return Named<QPushButton>(*Pages(f).savePage, "MainMenuBTN13");
        };
        // In every row Yes leads to the save page, No goes where the button goes with nothing
        // unsaved, and Cancel stays on the page it started from.
        const Way ways[] = {
            {"main menu, nothing unsaved", PageId::configPage, mainMenu, Edit::None,
             PageId::mainPage},
            {"main menu, Yes", PageId::configPage, mainMenu, Edit::Yes, PageId::savePage},
            {"main menu, No", PageId::configPage, mainMenu, Edit::No, PageId::mainPage},
            {"main menu, Cancel", PageId::configPage, mainMenu, Edit::Cancel, PageId::configPage},
            {"cancel, nothing unsaved", PageId::configPage, cancel, Edit::None, PageId::loadPage},
            {"cancel, Yes", PageId::configPage, cancel, Edit::Yes, PageId::savePage},
            {"cancel, No", PageId::configPage, cancel, Edit::No, PageId::loadPage},
            {"cancel, Cancel", PageId::configPage, cancel, Edit::Cancel, PageId::configPage},
            {"6912 main menu, nothing unsaved", PageId::config6912Page, mainMenu6912, Edit::None,
             PageId::mainPage},
            {"6912 main menu, No", PageId::config6912Page, mainMenu6912, Edit::No,
             PageId::mainPage},
            {"6912 cancel, Yes", PageId::config6912Page, cancel6912, Edit::Yes, PageId::savePage},
            {"6912 cancel, Cancel", PageId::config6912Page, cancel6912, Edit::Cancel,
             PageId::config6912Page},
            {"save page main menu, nothing unsaved", PageId::savePage, saveMainMenu, Edit::None,
             PageId::mainPage},
            {"save page main menu, Yes", PageId::savePage, saveMainMenu, Edit::Yes,
             PageId::savePage},
            {"save page main menu, No", PageId::savePage, saveMainMenu, Edit::No, PageId::mainPage},
            {"save page main menu, Cancel", PageId::savePage, saveMainMenu, Edit::Cancel,
             PageId::savePage},
        };
        for (const Way& way : ways) {
            Load();
            // Renaming the document is the edit; Pump station North, checked below for the None
            // rows, is the name the fixture holds.
            if (way.edit != Edit::None) {
                ConfigXml->Name = "Pump station South";
                const Answer answer = way.edit == Edit::Yes  ? Answer::Yes
                                      : way.edit == Edit::No ? Answer::No
                                                             : Answer::Cancel;
                // The question and its scripted answer are queued before the click; the None rows
                // queue nothing, and Boxes.Done then checks that what was queued was used.
                app->Boxes.ExpectChoice(T("SAVE_CONFIG_CHANGES"), answer);
            }
            form->ShowPage(way.page);
            way.button(*form)->click();
            QVERIFY2(form->CurrentPageId() == way.next, way.what);
            QVERIFY2(app->Boxes.Done(), way.what);
            // No answer touches the document: it stays until something replaces it.
            QCOMPARE(ConfigXml->Name, way.edit == Edit::None ? std::string("Pump station North")
                                                             : std::string("Pump station South"));
        }
    }

    // Three ways must leave nothing unsaved: passing through the station page with OK, editing and
    // then cancelling that page, and saving to a file.
    void aSaveAnUndoAndTheWindowsRebuildsLeaveNothingUnsaved() {
        Load();
        // Entering the station page and accepting it rebuilds the parameters: no edit.
        Press(Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::stationPage);
        Press(Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!form->HasUnsavedChanges());
        // An edit on a sub-page that is cancelled is undone.
        Press(Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN"));
        ConfigXml->Name = "Pump station South";
        QVERIFY(form->HasUnsavedChanges());
        Press(Named<QPushButton>(*Pages(*form).stationPage, "StationCancelBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!form->HasUnsavedChanges());
        // An edit kept, then saved to a file: nothing to ask any more.
        ConfigXml->Name = "Pump station South";
        Press(Named<QPushButton>(*Pages(*form).configPage, "SaveConfigurationBTN"));
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        // The save dialog is scripted to return south.xml; after the save, the main-menu button
        // leaves without a question, since none is queued.
        app->Files.ExpectSave(QString::fromStdString(app->Folder.File("south.xml")));
        Named<QPushButton>(*Pages(*form).savePage, "SaveConfigurationToFileBTN")->click();
        QVERIFY(!form->HasUnsavedChanges());
        Named<QPushButton>(*Pages(*form).savePage, "MainMenuBTN13")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    // The press rebuilds the parameter lists and sets the menu's buttons: the document is
    // compared once for the whole press, and kept once more when nothing was unsaved.
    void theStationPagesOkComparesTheDocumentOnce() {
        // digests is how many times DocumentDigestCount rises during the OK press alone.
        struct Case {
            const char* what;
            bool edited;
            std::size_t digests;
        };
        const Case cases[] = {
            {"an edit", true, 1},
            {"no edit", false, 2},
        };
        // An edited document is compared once; an unedited one is compared and then kept once
        // more, which gives 2. Loading and entering the page happen before the count is taken, so
        // they are not included.
        for (const Case& c : cases) {
            Load();
            Press(Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN"));
            if (c.edited) ConfigXml->Name = "Pump station South";
            const std::size_t before = zel::DocumentDigestCount();
            Press(Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN"));
            QCOMPARE(zel::DocumentDigestCount() - before, c.digests);
            QVERIFY2(form->CurrentPageId() == PageId::configPage, c.what);
            QVERIFY2(form->HasUnsavedChanges() == c.edited, c.what);
        }
    }

    // An empty configuration starts clean on the station page; choosing a device type, filling in
    // the name and id and pressing OK is what makes it unsaved.
    void aNewConfigurationIsProtectedLikeARead() {
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "EmptyConfigurationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::stationPage);
        QVERIFY(!form->HasUnsavedChanges());
        zel::StationPage& station = *Pages(*form).stationPage;
        QComboBox& types = *Named<QComboBox>(station, "DeviceType");
        types.setCurrentIndex(types.findText(QStringLiteral("ZEL-717")));
        QVERIFY(types.currentIndex() >= 0);
        // In Qt, setCurrentIndex does not emit activated, which fires only on a user's choice, so
        // the signal is emitted here so the page reacts to the chosen type.
        emit types.activated(types.currentIndex());
        QTest::keyClicks(Named<QLineEdit>(station, "SystemName"), "Reservoir");
        QTest::keyClicks(Named<QLineEdit>(station, "SystemId"), "0815");
        QVERIFY(Named<QPushButton>(station, "StationOKBTN")->isEnabled());
        Named<QPushButton>(station, "StationOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(form->HasUnsavedChanges());
        // Cancel keeps the config page; the second press, answered No, reaches the main menu but
        // leaves the new document unsaved, so the quit question still concerns unsaved changes.
        app->Boxes.ExpectChoice(T("SAVE_CONFIG_CHANGES"), Answer::Cancel);
        Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        app->Boxes.ExpectChoice(T("SAVE_CONFIG_CHANGES"), Answer::No);
        Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        // The new configuration is still unsaved when the window closes.
        app->Boxes.ExpectQuestion(T("QUIT_UNSAVED_CHANGES"), false);
        // Answering No keeps the window open, so close returns false and the document still holds
        // the typed name.
        QVERIFY(!form->close());
        QCOMPARE(ConfigXml->Name, std::string("Reservoir"));
    }

    // The question depends on the state, QUIT_PROGRAM or QUIT_UNSAVED_CHANGES, but exactly one is
    // asked; the window closes and the settings file is written only when the answer is Yes.
    void closingAsksOneQuestion() {
        struct Case {
            const char* what;
            bool edited;
            const char* question;
            bool yes;
        };
        const Case cases[] = {
            {"nothing unsaved, No", false, "QUIT_PROGRAM", false},
            {"unsaved, No stays", true, "QUIT_UNSAVED_CHANGES", false},
            {"unsaved, Yes quits and saves the settings", true, "QUIT_UNSAVED_CHANGES", true},
        };
        for (const Case& c : cases) {
            Load();
            // The settings file is removed first, so its reappearance shows that the settings were
            // written during the close.
            app->Folder.Remove("zelsettings.xml");
            if (c.edited) ConfigXml->Name = "Pump station South";
            app->Boxes.ExpectQuestion(T(c.question), c.yes);
            QVERIFY2(form->close() == c.yes, c.what);
            QVERIFY2(form->isVisible() == !c.yes, c.what);
            QVERIFY2(std::filesystem::exists(app->Folder.File("zelsettings.xml")) == c.yes, c.what);
            QVERIFY2(app->Boxes.Done(), c.what);
            // Whatever the answer, closing leaves the current page as it was.
            QCOMPARE(form->CurrentPageId(), PageId::configPage);
        }
    }

    // SaveSettingsAndQuit hides the window and writes the settings file despite the unsaved edit,
    // with no box queued.
    void saveTheSettingsAndQuitAsksNothing() {
        Load();
        ConfigXml->Name = "Pump station South";
        app->Folder.Remove("zelsettings.xml");
        form->SaveSettingsAndQuit();
        QVERIFY(!form->isVisible());
        QVERIFY(std::filesystem::exists(app->Folder.File("zelsettings.xml")));
    }
};

ZEL_QTEST(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
