// The language switch: every caption in the new language, the combo boxes of the catalogue,
// the preset of the port page, the version label, an open configuration kept, and a failed
// switch that changes nothing.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/QtHelpViewer.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/StationPage.h"
#include "dialogs/Login717Form.h"
#include "dialogs/ModemLoginForm.h"
#include "dialogs/PasswordForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/AccessPasswords.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;
namespace {

// Prefix that every caption carries after a switch to the TST language and none carries in ENG;
// Sweep and the wizard and version-label tests compare texts against it with startsWith.
const QString kMark = QStringLiteral("[TST] ");

// Texts that are data or fixed, not captions: the station's name, the loading line shown
// before any language is loaded, the modem page's fixed "OK" and the print preview's text.
bool NotACaption(const QWidget& widget) {
    // Matched by objectName only, so a widget renamed away from these names drops out of the
    // exemption and its text is then checked like any caption.
    static const QStringList names = {"StationCaptionLabel", "LoadingLabel", "ModenOKBTN",
                                      "ReviewList"};
    return names.contains(widget.objectName());
}

// State texts that may be empty (no operation has run yet).
bool MayBeEmpty(const QWidget& widget) {
    // Only these labels are exempt, and only while empty; once an operation fills them, their text
    // is checked like any other label.
    static const QStringList names = {"WaitLabel", "EstimatedLabel", "MenuCaptionLabel"};
    return names.contains(widget.objectName());
}

// Every caption a user can see in `root`: buttons, labels, group boxes, list column titles,
// the window title of a window, and the text of a help page.
QList<std::pair<QString, QString>> Captions(QWidget& root) {
    // Each entry pairs a location ("root/widget", with " title" or " column" appended where
    // needed) with the shown text, so a failing check names the widget it came from.
    QList<std::pair<QString, QString>> found;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // The root is added to its own children so that a dialog's or help window's own title is
    // collected too.
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // Hidden children are skipped because no user sees their text; the root itself is kept
        // even when not shown, as the dialogs Sweep builds are never shown.
        if (widget != &root && !widget->isVisibleTo(&root)) continue;
        if (NotACaption(*widget)) continue;
        const QString where = root.objectName() + "/" + widget->objectName();
        // A window adds its title on top of whatever its widget kind adds below, so a dialog root
        // yields a title entry and possibly a second one.
        if (widget->isWindow()) found.append({where + " title", widget->windowTitle()});
        // The branches exclude each other: a widget counts as a button, a label, a group box, a
        // text browser or an item view, and any other kind adds nothing beyond a window title.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            found.append({where, button->text()});
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!(MayBeEmpty(*label) && label->text().isEmpty()))
                found.append({where, label->text()});
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            found.append({where, group->title()});
        } else if (auto* browser = qobject_cast<QTextBrowser*>(widget)) {
            // Trimmed so that whitespace around the help page is not taken for text; an empty page
            // still gives an empty entry, which Sweep rejects.
            found.append({where, browser->toPlainText().trimmed()});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // Combo boxes and plain lists show data; only titled columns are captions.
            QAbstractItemModel* model = view->model();
            for (int column = 0; model && column < model->columnCount(); ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                // Columns with no header, or with the model's default numeric header (column 0
                // shows "1"), belong to data lists and are left out.
                if (!title.isEmpty() && title != QString::number(column + 1)) {
                    found.append({where + " column", title});
                }
            }
        }
    }
    return found;
}

}  // namespace

// Each test gets a fresh fixture in init and builds the window in Start; cleanup tears everything
// down in reverse order of building.
class LanguageSwitchTest : public QObject {
    Q_OBJECT

private:
    // Made anew before each test; it provides the seams the window is built from, plus the Folder,
    // Boxes and Ports the tests set up and check.
    std::unique_ptr<zel::test::AppFixture> app;
    // Kept here rather than left to the seams, so tests can ask for its Window and ShownFile; form
    // keeps a pointer to it through the seams, so cleanup resets form first.
    std::unique_ptr<zel::QtHelpViewer> help;
    std::unique_ptr<TMainForm> form;

    // Called only after a test has written its fixture files, so that StartUp sees the rewritten
    // settings and catalogue.
    void Start() {
        help = std::make_unique<zel::QtHelpViewer>();
        zel::Seams seams = app->AllSeams();
        // The help seam is replaced with the test's own viewer so the help window can be inspected
        // and swept.
        seams.Help = help.get();
        form = std::make_unique<TMainForm>(seams);
        QVERIFY(form->StartUp());
    }

    // A ZEL717 configuration of version 1.2 as the window's document; null on failure.
    const TZelConfigXml* OpenConfiguration() {
        auto document = std::make_unique<TZelConfigXml>();
        if (!document->LoadFromFile(zel::test::FixtureFolder::FixtureFile("config_full.xml")))
            return nullptr;
        // Taken before the move, because document is empty afterwards; the pointer stays valid
        // while the window holds the document.
        const TZelConfigXml* open = document.get();
        // Null when the window refuses the document, as it does while a device call runs (see
        // noSwitchUnderARunningDeviceCall).
        return form->ReplaceDocument(std::move(document)) ? open : nullptr;
    }

    void Switch(const char* code) {
        QComboBox& languages = *Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB");
        // findData looks the code up in the item data; an unknown code gives -1, which clears the
        // selection.
        languages.setCurrentIndex(languages.findData(code));
        // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted
        // by hand to run the switch as a user would.
        emit languages.activated(languages.currentIndex());
    }

    // No caption of the window, of the help window or of a dialog built now is a bare key or
    // in the other language.
    void Sweep(bool marked) {
        // Matches keys such as MAIN_MENU: upper-case words joined by at least one underscore,
        // which is what a caption shows when its text is missing. A one-word key passes unnoticed.
        const QRegularExpression bareKey("^[A-Z0-9]+(_[A-Z0-9]+)+$");
        // Passed to the dialogs' constructors and declared ahead of them, so they are destroyed
        // after the dialogs.
        std::string password, newPassword, user;
        TModemLoginForm login(user, password, form.get());
        TLogin717Form login717(password, newPassword, form.get());
        // Without access passwords, so its line on setting them up shows too.
        const zel::AccessPasswords noPasswords;
        int level = 0;
        TPasswordForm access(level, noPasswords, *form->UiSeams().Boxes, form.get());
        QList<QWidget*> roots = {Named<QFrame>(*form, "TitlePanel"), &login, &login717, &access};
        // The help window exists only after ShowHelp, so it is swept only in tests that opened
        // help.
        if (help->Window()) roots << help->Window();
        // Every page is swept, including those not shown, since each page is its own root and is
        // visible to itself.
        for (const zel::PageInfo& info : zel::AllPages()) roots << form->PageOf(info.Id);
        int checked = 0;
        for (QWidget* root : roots) {
            for (const auto& [where, text] : Captions(*root)) {
                QVERIFY2(!text.isEmpty(), qPrintable(where));
                QVERIFY2(!bareKey.match(text).hasMatch(), qPrintable(where + ": " + text));
                // In ENG no caption may carry the mark, and in TST every caption must; this
                // catches text left over from the language switched away from.
                QVERIFY2(text.startsWith(kMark) == marked, qPrintable(where + ": " + text));
                ++checked;
            }
        }
        // Guards against a sweep that finds almost nothing, for example when pages stop reporting
        // their children as visible; the count covers all roots together.
        QVERIFY(checked > 60);
    }

private slots:
    void init() { app = std::make_unique<zel::test::AppFixture>(); }

    void cleanup() {
        // Checked before the teardown, so a message or dialog the test expected but never saw
        // fails this test.
        QVERIFY(app->AllScriptsDone());
        // Reset before help and app, because the window holds pointers to both through its seams.
        form.reset();
        help.reset();
        app.reset();
    }

    void everyCaptionFollowsTheSwitchBothWays() {
        Start();
        // Opening help before the switch makes the help window a sweep root and lets the test
        // check that the page shown follows the language.
        help->ShowHelp(form.get(), "mainPage");
        QVERIFY(help->Window()->isVisible());
        Sweep(false);
        Switch("TST");
        // The global help path now points at the TST help folder.
        QCOMPARE(HelpFileName, app->Folder.File("help/TST/"));
        Sweep(true);
        Switch("ENG");
        Sweep(false);
        // After switching back, the same page is shown again, this time from the ENG help folder.
        QCOMPARE(help->ShownFile(), app->Folder.File("help/ENG/mainPage.html"));
    }

    void theWizardMarksSayTheirStateInTheNewLanguage() {
        Start();
        zel::WizardState state;
        // A Navy mark should give the station button STEP_COMPLETE; a Red mark gives the dial-out
        // button the "missing" state and STEP_TO_CORRECT.
        state[zel::WizardStep::SubstationBTN] = {true, zel::StepMark::Navy};
        state[zel::WizardStep::DialOutCommunicationBTN] = {true, zel::StepMark::Red};
        Pages(*form).configPage->ShowWizard(state);
        Pages(*form).modemPage->ShowWizard(state);
        auto& station = *Named<QPushButton>(*Pages(*form).configPage, "SubstationBTN");
        auto& dialOut = *Named<QPushButton>(*Pages(*form).modemPage, "DialOutCommunicationBTN");
        QVERIFY(dialOut.isEnabled());
        QCOMPARE(dialOut.property("stepState").toString(), QStringLiteral("missing"));
        Switch("TST");
        // KeyText is evaluated after the switch and so returns the TST text; equality shows the
        // tooltip was rebuilt, not kept from ENG.
        QCOMPARE(station.toolTip(), zel::KeyText("STEP_COMPLETE"));
        QCOMPARE(dialOut.toolTip(), zel::KeyText("STEP_TO_CORRECT"));
        QVERIFY(dialOut.toolTip().startsWith(kMark));
        // The accessible description is expected to follow the tooltip through the switch.
        QCOMPARE(dialOut.accessibleDescription(), dialOut.toolTip());
    }

    void thePortPageIsPresetFromTheLastFamily_data() {
        QTest::addColumn<QString>("protocol");  // the settings' attribute; empty: none
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("baud");  // empty: none selected
        // A family 3 setting falls back to the first entry (family 1, 19200); family 4's rate is
        // missing from the fixture catalogue, so no rate is selected; no attribute behaves like
        // family 1.
        QTest::newRow("ZEL-93") << "1" << 1 << "19200";
        QTest::newRow("ZEL-717") << "2" << 2 << "9600";
        QTest::newRow("ZEL-6912 keeps the first entry") << "3" << 1 << "19200";
        QTest::newRow("ZEL-070, rate not in the catalogue") << "4" << 4 << "";
        QTest::newRow("none") << "" << 1 << "19200";
    }

    void thePortPageIsPresetFromTheLastFamily() {
        QFETCH(QString, protocol);
        QFETCH(int, family);
        QFETCH(QString, baud);
        const std::string attribute =
            protocol.isEmpty() ? std::string() : " protocol=\"" + zel::S(protocol) + "\"";
        app->Folder.Write("zelsettings.xml", "<zelsettings><settings language=\"ENG\"" + attribute +
                                                 "/></zelsettings>");
        Start();
        const zel::SelectPortPage& page = *Pages(*form).selectPortPage;
        // Both combos hold four entries from the fixture catalogue, with 1200 first, in every row,
        // so the preset only moves the selection and never changes the list.
        QCOMPARE(Named<QComboBox>(page, "CommunicationProtocolCB")->count(), 4);
        QCOMPARE(page.SelectedFamily(), family);
        QCOMPARE(Named<QComboBox>(page, "BaudRateCB")->currentText(), baud);
        QCOMPARE(Named<QComboBox>(page, "BaudRateCB")->count(), 4);
        QCOMPARE(Named<QComboBox>(page, "BaudRateCB")->itemText(0), QStringLiteral("1200"));
    }

    void familyFourGetsItsRateWhenTheCatalogueHasIt() {
        std::string catalogue = app->Folder.Read("zelprogrammer.xml");
        const std::string last = "<baudrate id=\"B38400\" name=\"38400\"/>";
        // Inserted right after the 38400 entry, so family 4's rate now exists in the catalogue and
        // can be preselected.
        catalogue.insert(catalogue.find(last) + last.size(),
                         "<baudrate id=\"B115200\" name=\"115200\"/>");
        app->Folder.Write("zelprogrammer.xml", catalogue);
        app->Folder.Write("zelsettings.xml",
                          "<zelsettings><settings language=\"ENG\" protocol=\"4\"/></zelsettings>");
        Start();
        QCOMPARE(Named<QComboBox>(*Pages(*form).selectPortPage, "BaudRateCB")->currentText(),
                 QStringLiteral("115200"));
        // The family's entry is shown under its catalogue name.
        QCOMPARE(Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
                     ->currentText(),
                 QStringLiteral("ZEL-070 / ZEL-062"));
    }

    void theCatalogueCombosHoldIdsInCatalogueOrder() {
        Start();
        const QComboBox& providers = *Named<QComboBox>(*Pages(*form).emailPage, "ProviderCB");
        // Provider items show the name as text and keep the catalogue id as item data; nothing is
        // selected at first (-1).
        QCOMPARE(providers.count(), 2);
        QCOMPARE(providers.itemText(1), QStringLiteral("T-Mobile"));
        QCOMPARE(providers.itemData(1).toString(), QStringLiteral("TMOB"));
        QCOMPARE(providers.currentIndex(), -1);
        const std::vector<zel::DeviceTypeRef> types = Pages(*form).stationPage->DeviceTypeRefs();
        QCOMPARE(types.size(), std::size_t{3});
        // The first device type equals the catalogue's first entry, compared on its name and three
        // numbers, so the order of the catalogue is kept.
        QVERIFY((types[0] == zel::DeviceTypeRef{"ZEL717", 1, 0, 9}));
        QCOMPARE(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->itemText(2),
                 QStringLiteral("ZEL-93 II"));
    }

    void theVersionLabelShowsTheRevisionOnlyAboveZero_data() {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("suffix");
        // Revision 0 is omitted from the version label, while revision 3 is appended as a third
        // part.
        QTest::newRow("revision 0") << "0"
                                    << " V2.1";
        QTest::newRow("revision 3") << "3"
                                    << " V2.1.3";
    }

    void theVersionLabelShowsTheRevisionOnlyAboveZero() {
        QFETCH(QString, revision);
        QFETCH(QString, suffix);
        std::string catalogue = app->Folder.Read("zelprogrammer.xml");
        const std::string written = "revision=\"7\"";
        // The fixture catalogue carries revision="7"; it is replaced with the row's value before
        // Start reads the catalogue.
        catalogue.replace(catalogue.find(written), written.size(),
                          "revision=\"" + zel::S(revision) + "\"");
        app->Folder.Write("zelprogrammer.xml", catalogue);
        Start();
        QCOMPARE(Named<QLabel>(*form, "TarnwickInterfaceLBL")->text(),
                 zel::KeyText("TARNWICK_INTERFACE") + suffix);
        Switch("TST");
        QVERIFY(Named<QLabel>(*form, "TarnwickInterfaceLBL")->text().startsWith(kMark));
        // The expected label is rebuilt from the TST text, while the version suffix stays the same
        // in both languages.
        QCOMPARE(Named<QLabel>(*form, "TarnwickInterfaceLBL")->text(),
                 zel::KeyText("TARNWICK_INTERFACE") + suffix);
    }

    void aSwitchKeepsTheOpenConfigurationAndSelectsItsTypeAgain() {
        Start();
        const TZelConfigXml* open = OpenConfiguration();
        QVERIFY(open);
        // Selects the type named by the open configuration, which is entry 0 of the device type
        // combo.
        form->SelectConfiguredDeviceType();
        QCOMPARE(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->currentIndex(), 0);
        // The catalogue object before the switch; a successful switch loads a new one, so the
        // pointer changes while the configuration's pointer does not.
        const TZelProgramXml* before = ProgramXml;
        Switch("TST");
        QVERIFY(ProgramXml != before);
        QCOMPARE(ConfigXml, open);
        QCOMPARE(ConfigXml->Name, std::string("Pump station North"));
        QCOMPARE(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->currentIndex(), 0);
        // The type stays locked while a configuration is open, even after the combo is refilled
        // for the new language.
        QVERIFY(!Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->isEnabled());
        QVERIFY(CurrentDeviceType != nullptr);
        // The device type is looked up again in the new catalogue; a pointer into the old
        // catalogue would fail this comparison.
        QCOMPARE(CurrentDeviceType, zel::DeviceMaskOf(*ProgramXml, {"ZEL717", 1, 0, 9}));
    }

    void aNewConfigurationLeavesTheTypeToChoose() {
        Start();
        // With no configuration open, no type is chosen, the combo stays enabled and there is no
        // current device type.
        QCOMPARE(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->currentIndex(), -1);
        QVERIFY(Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->isEnabled());
        QCOMPARE(CurrentDeviceType, nullptr);
    }

    void aSwitchWhoseTextsFailChangesNothing() {
        Start();
        const TZelConfigXml* open = OpenConfiguration();
        QVERIFY(open);
        const TZelProgramXml* catalogue = ProgramXml;
        // A languages file with the wrong root element; the message box that follows is expected
        // to name this file.
        app->Folder.Write("zellanguage.xml", "<notlanguage/>");
        app->Boxes.ExpectMessage("zellanguage.xml");
        Switch("TST");
        QVERIFY(app->Boxes.Done());
        // Nothing moved: the same catalogue and configuration, ENG in the settings and in the
        // combo, and the English texts still answer.
        QCOMPARE(ProgramXml, catalogue);
        QCOMPARE(ConfigXml, open);
        QCOMPARE(SettingsXml->Settings->Language, std::string("ENG"));
        QCOMPARE(Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB")->currentData().toString(),
                 QStringLiteral("ENG"));
        QCOMPARE(zel::KeyText("MAIN_MENU"), QStringLiteral("Main menu"));
    }

    void aSwitchWhoseCatalogueFailsKeepsTheTexts() {
        Start();
        // Without the catalogue, the switch fails after the TST texts may already have been
        // loaded, and the message names the missing file.
        app->Folder.Remove("zelprogrammer.xml");
        app->Boxes.ExpectMessage("zelprogrammer.xml");
        Switch("TST");
        QVERIFY(app->Boxes.Done());
        // The texts of the language in use answer again, and keep completing the file.
        QCOMPARE(zel::KeyText("MAIN_MENU"), QStringLiteral("Main menu"));
        // A key that has no text answers with its own name.
        QCOMPARE(zel::KeyText("A_KEY_NOBODY_WROTE"), QStringLiteral("A_KEY_NOBODY_WROTE"));
        QVERIFY(app->Folder.Read("zellanguage.xml").find("A_KEY_NOBODY_WROTE") !=
                std::string::npos);
        // The ENG sweep confirms that no caption kept TST text from the half-done switch.
        Sweep(false);
    }

    void noSwitchUnderARunningDeviceCall() {
        Start();
        const TZelProgramXml* before = ProgramXml;
        {
            // While this guard lives, the language switch and both replace calls are refused; it
            // ends at the closing brace.
            zel::DeviceBusy busy(form->Activity());
            Switch("TST");
            QVERIFY(!form->ReplaceCatalogue(std::make_unique<TZelProgramXml>()));
            QVERIFY(!form->ReplaceDocument(std::make_unique<TZelConfigXml>()));
        }
        QCOMPARE(ProgramXml, before);
        // The combo shows ENG again even though Switch selected TST, so a refused switch puts the
        // selection back.
        QCOMPARE(Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB")->currentData().toString(),
                 QStringLiteral("ENG"));
    }
};

ZEL_QTEST(LanguageSwitchTest)
#include "LanguageSwitchTest.moc"
