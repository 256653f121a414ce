// The window's pages, captions, shared steps, language switch and exception guard.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "app/MainForm.h"
#include "app/StepState.h"
#include "app/logic/workflows/DeviceActivity.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/MenuPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {

// Turns a text key into a QString through zel::Text, so expected captions follow the current
// language.
QString T(const char* key) { return QString::fromStdString(zel::Text(key)); }

// Captions that the running operation or the start-up set, not the language switch.
bool StateText(const QWidget& widget) {
    // These are matched by object name, so a widget with one of these names is skipped on
    // whichever page it sits.
    static const QStringList names = {"WaitLabel", "EstimatedLabel", "NoCancelLabel",
                                      "LoadingLabel", "ModenOKBTN"};
    return names.contains(widget.objectName());
}

}  // namespace

// The slots check the window's page table, captions in both languages, page-to-page navigation,
// the quit question, the exception guard and the wording of step states. They use the shared
// `form` and `app` fixtures.
class MainWindowTest : public zel::test::StartedWindowTest {
    Q_OBJECT

private:
    // Every caption of every page (shown or not) in the language of `marked`.
    void CheckCaptions(bool marked) {
        // This matches upper-case words joined by at least one underscore: "MAIN_MENU" matches,
        // while "Main menu" and a single word such as "OK" do not.
        const QRegularExpression bareKey("^[A-Z0-9]+(_[A-Z0-9]+)+$");
        for (const zel::PageInfo& info : zel::AllPages()) {
            zel::Page* page = form->PageOf(info.Id);
            QList<QWidget*> widgets;
            // findChildren ignores visibility, so hidden buttons and labels on pages not shown are
            // checked too.
            for (auto* button : page->findChildren<QAbstractButton*>()) widgets << button;
            for (auto* label : page->findChildren<QLabel*>()) widgets << label;
            for (QWidget* widget : widgets) {
                // A list's own corner button carries no caption.
                if (StateText(*widget) || qobject_cast<QAbstractItemView*>(widget->parentWidget()))
                    continue;
                // The list holds only buttons and labels, so anything that is not a button is read
                // as a QLabel.
                const QString text = qobject_cast<QAbstractButton*>(widget)
                                         ? static_cast<QAbstractButton*>(widget)->text()
                                         : static_cast<QLabel*>(widget)->text();
                const QString where = QString(info.Name.data()) + "/" + widget->objectName();
                QVERIFY2(!text.isEmpty() && !bareKey.match(text).hasMatch(), qPrintable(where));
                // When `marked` is true every caption must begin with the test language's "[TST] "
                // prefix; when it is false, none may.
                QVERIFY2(text.startsWith("[TST] ") == marked, qPrintable(where + ": " + text));
            }
        }
    }

private slots:
    void everyPageIsThereWithItsKeyboardButtons() {
        // The stacked widget must hold exactly PageCount pages. Each page must carry the name and
        // id from the page table, and its accept and cancel buttons exist exactly when the table
        // lists them, under the same names.
        QCOMPARE(Named<QStackedWidget>(*form, "navControl")->count(), zel::PageCount);
        QCOMPARE(form->windowTitle(), QStringLiteral("ZEL-Programmer"));
        QCOMPARE(form->minimumSize(), QSize(792, 573));
        for (const zel::PageInfo& info : zel::AllPages()) {
            zel::Page* page = form->PageOf(info.Id);
            QVERIFY(page);
            QCOMPARE(page->objectName(), QString(info.Name.data()));
            QCOMPARE(page->Id(), info.Id);
            const auto check = [&](const zel::PageButton& entry, QAbstractButton* button) {
                QCOMPARE(button != nullptr, entry.Exists());
                if (button) QCOMPARE(button->objectName(), QString(entry.Name.data()));
            };
            check(info.Accept, page->AcceptButton());
            check(info.Cancel, page->CancelButton());
        }
    }

    void everyCaptionComesFromTheLanguageFile() {
        CheckCaptions(false);
        // The test language marks every text: a caption left behind shows at once.
        QComboBox& languages = *Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB");
        const TZelProgramXml* before = ProgramXml;
        // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice,
        // so the test emits it to run the window's handler.
        languages.setCurrentIndex(languages.findData("TST"));
        emit languages.activated(languages.currentIndex());
        QCOMPARE(SettingsXml->Settings->Language, std::string("TST"));
        // A changed pointer shows a new catalogue replaced the old one rather than the old one
        // being edited.
        QVERIFY(ProgramXml != before);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 QStringLiteral("[TST] ") + "Main menu");
        CheckCaptions(true);
    }

    void aFailedSwitchKeepsTheLanguageAndTheCatalogue() {
        QComboBox& languages = *Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB");
        const TZelProgramXml* before = ProgramXml;
        const auto chooseTestLanguage = [&] {
            languages.setCurrentIndex(languages.findData("TST"));
            emit languages.activated(languages.currentIndex());
        };
        {
            // Not under a running device call.
            zel::DeviceBusy busy(form->Activity());
            chooseTestLanguage();
        }
        // Without the language file the second attempt must fail with a message naming it. It must
        // keep the old catalogue pointer, the ENG setting, the combo's choice and unmarked
        // captions.
        app->Folder.Remove("zelprogrammer.xml");
        app->Boxes.ExpectMessage("zelprogrammer.xml");
        chooseTestLanguage();
        QVERIFY(app->Boxes.Done());
        QVERIFY(ProgramXml == before);
        QCOMPARE(SettingsXml->Settings->Language, std::string("ENG"));
        QCOMPARE(languages.currentData().toString(), QStringLiteral("ENG"));
        CheckCaptions(false);
    }

    void mainMenuButtonsReturnToTheMainMenu() {
        const std::pair<PageId, QAbstractButton*> buttons[] = {
            {PageId::loadPage, Named<QPushButton>(*Pages(*form).loadPage, "MainMenuBTN")},
            {PageId::settingsPage, Named<QPushButton>(*Pages(*form).settingsPage, "MainMenuBTN4")},
            {PageId::dataPage, Named<QPushButton>(*Pages(*form).dataPage, "MainMenuBTN6")},
            {PageId::savePage, Named<QPushButton>(*Pages(*form).savePage, "MainMenuBTN13")},
            {PageId::dataPeriodPage,
             Named<QPushButton>(*Pages(*form).dataPeriodPage, "MainMenuBTN14")},
        };
        for (const auto& [page, button] : buttons) {
            form->ShowPage(page);
            // Both captions are set to stray texts first, so the checks prove the click rewrites
            // the menu caption and clears the station caption.
            Named<QLabel>(*form, "MenuCaptionLabel")->setText("elsewhere");
            Named<QLabel>(*form, "StationCaptionLabel")->setText("North");
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(form->CurrentPageId(), PageId::mainPage);
            QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(), T("MAIN_MENU"));
            QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        }
    }

    void linkChoiceReturnReadsTheFamilyFlag() {
        struct Case {
            int linkKind;
            bool fixed;
            PageId page;
            bool stationKept;
        };
        // Only TCP/IP with the family fixed by the station leads to the station page. Of these
        // cases, only the direct COM link clears the station caption.
        for (const Case& c : {Case{lkDirectCom, false, PageId::selectPortPage, false},
                              Case{lkTcpIp, true, PageId::selectStationPage, true},
                              Case{lkTcpIp, false, PageId::selectPortPage, true},
                              Case{lkModem, true, PageId::selectPortPage, true}}) {
            LinkKind = c.linkKind;
            zel::FamilyFixedByStation = c.fixed;
            Named<QLabel>(*form, "StationCaptionLabel")->setText("North");
            // The SD-card page's Cancel goes back to the link choice.
            Named<QPushButton>(*form->PageOf(PageId::sdcardPage), "SDCardCancelBTN")->click();
            QCOMPARE(form->CurrentPageId(), c.page);
            QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text() == "North", c.stationKept);
        }
    }

    void saveCancelGoesToTheConfigurationMenuOfTheFamily() {
        // Family 3 goes to config6912Page, while 1 and 4 go to configPage. The order 3, 1, 4
        // changes the expected page from one pass to the next.
        for (int family : {3, 1, 4}) {
            ConfigXml->DeviceFamily = family;
            form->ShowPage(PageId::savePage);
            QTest::mouseClick(Named<QPushButton>(*Pages(*form).savePage, "SaveCancelBTN"),
                              Qt::LeftButton);
            QCOMPARE(form->CurrentPageId(),
                     family == 3 ? PageId::config6912Page : PageId::configPage);
        }
    }

    void everyExitButtonAsksTheQuitQuestion() {
        const std::pair<PageId, QAbstractButton*> exits[] = {
            {PageId::startPage, Named<QPushButton>(*Pages(*form).startPage, "ExitStartProgramBTN")},
            {PageId::mainPage, Named<QPushButton>(*Pages(*form).mainPage, "ExitProgramBTN")},
            {PageId::savePage, Named<QPushButton>(*Pages(*form).savePage, "ExitNoSaveBTN")},
        };
        for (const auto& [page, exit] : exits) {
            // The quit question is answered no each time. Done confirms it was asked, and the
            // window must stay visible.
            app->Boxes.ExpectQuestion(zel::Text("QUIT_PROGRAM"), false);
            form->ShowPage(page);
            QTest::mouseClick(exit, Qt::LeftButton);
            QVERIFY(app->Boxes.Done());
            QVERIFY(form->isVisible());
        }
        QCOMPARE(app->Boxes.Calls().back().Title, QStringLiteral("ZEL-Programmer"));
    }

    void theProgramsOwnStartButtonOpensTheMainMenu() {
        form->ShowPage(PageId::startPage);
        Named<QLabel>(*form, "MenuCaptionLabel")->clear();
        QTest::mouseClick(Named<QPushButton>(*Pages(*form).startPage, "ZELConfiguratorBTN"),
                          Qt::LeftButton);
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(), T("MAIN_MENU"));
    }

    void anExceptionInAHandlerIsShownNotThrown() {
        QPushButton button;
        connect(&button, &QPushButton::clicked, form.get(),
                form->Guard([] { throw std::runtime_error("socket gone"); }));
        app->Boxes.ExpectMessage("socket gone");
        button.click();
        connect(&button, &QPushButton::pressed, form.get(), form->Guard([] { throw 42; }));
        app->Boxes.ExpectMessage(zel::Text("UNEXPECTED_ERROR"));
        app->Boxes.ExpectMessage("socket gone");
        // click() emits pressed before clicked. The pressed handler throws a non-standard value
        // and yields UNEXPECTED_ERROR, then the clicked handler yields "socket gone" again, which
        // fixes the order of the two expected messages.
        button.click();
        QVERIFY(app->Boxes.Calls().front().BoxKind == zel::MessageBoxes::Kind::Error);
    }

    // ShowStepState puts the text in both the tooltip and the accessible description, and stores
    // the state as a lower-case "stepState" property. An empty text leaves the tooltip empty.
    void aStepStateIsAlsoSaidInWords() {
        QPushButton button("Sensors");
        zel::ShowStepState(button, zel::StepState::Missing, "No sensor configured yet");
        QCOMPARE(button.toolTip(), QStringLiteral("No sensor configured yet"));
        QCOMPARE(button.accessibleDescription(), QStringLiteral("No sensor configured yet"));
        QCOMPARE(button.property("stepState").toString(), QStringLiteral("missing"));
        zel::ShowStepState(button, zel::StepState::Done, "Sensors complete");
        QCOMPARE(button.property("stepState").toString(), QStringLiteral("done"));
        QCOMPARE(button.accessibleDescription(), QStringLiteral("Sensors complete"));
        zel::ShowStepState(button, zel::StepState::Open, "");
        QCOMPARE(button.property("stepState").toString(), QStringLiteral("open"));
        QVERIFY(button.toolTip().isEmpty());
    }
};

ZEL_QTEST(MainWindowTest)
#include "MainWindowTest.moc"
