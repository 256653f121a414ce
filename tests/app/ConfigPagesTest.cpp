// The configuration menu's wizard on its buttons, the station page's fields per family, the
// system id's filter, the provider presets and the system-parameter lists on their pages.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/logic/rules/PageId.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/logic/TextLimits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/RefusalNoteCheck.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::ParameterListId;

namespace {

// Each slot drives the started window's configuration pages directly through the named widgets on
// `form`'s pages, and checks both the widgets and the global ConfigXml.
class ConfigPagesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    TZelConfigXml* Open(const char* file) {
        // The fixture is loaded into a fresh document first. A load failure returns nullptr before
        // the window is touched.
        auto document = std::make_unique<TZelConfigXml>();
        if (!document->LoadFromFile(zel::test::FixtureFolder::FixtureFile(file))) return nullptr;
        TZelConfigXml* open = document.get();
        // After a successful ReplaceDocument the form owns the document. The raw pointer kept
        // beforehand is returned for checks, and nullptr is returned if the form refused the
        // replacement.
        return form->ReplaceDocument(std::move(document)) ? open : nullptr;
    }

    // A new, empty configuration whose type the user chooses on the station page.
    void ChooseType(const QString& name) {
        QVERIFY(form->ReplaceDocument(std::make_unique<TZelConfigXml>()));
        // The station page is refreshed for the new, typeless document, which leaves the type box
        // enabled.
        form->SelectConfiguredDeviceType();
        QComboBox& types = *Named<QComboBox>(*Pages(*form).stationPage, "DeviceType");
        QVERIFY(types.isEnabled());
        // findText gives -1 for an unknown name. The current index then stays below 0, and the
        // check below fails.
        types.setCurrentIndex(types.findText(name));
        QVERIFY(types.currentIndex() >= 0);
        // setCurrentIndex does not emit activated, which Qt only sends for user choices, so the
        // test emits it itself to run the window's handling.
        emit types.activated(types.currentIndex());
    }

    std::string Value(const std::vector<std::string>& path) const {
        const TZelParameter* parameter =
            zel::FindParameterByPath(ConfigXml->Parameters.get(), path);
        return parameter != nullptr ? parameter->Value : "<none>";
    }

private slots:
    void aLoadedConfigurationFillsTheStationAndTheLists() {
        QVERIFY(Open("config_full.xml"));
        form->SelectConfiguredDeviceType();
        zel::StationPage& station = *Pages(*form).stationPage;
        // A loaded configuration keeps its type: the type box is disabled and the version is
        // shown.
        QVERIFY(!Named<QComboBox>(station, "DeviceType")->isEnabled());
        QVERIFY(!Named<QLineEdit>(station, "Version")->isHidden());
        QCOMPARE(Named<QLineEdit>(station, "Version")->text(), QStringLiteral("V1.2"));
        QCOMPARE(Named<QLineEdit>(station, "SystemName")->text(),
                 QStringLiteral("Pump station North"));
        QVERIFY(!Named<QLineEdit>(station, "SystemId")->isHidden());
        // The data-send delay field is hidden for this configuration's family.
        QVERIFY(Named<QLineEdit>(station, "DataSendDelay")->isHidden());
        QCOMPARE(Named<QLabel>(*form, "StationCaptionLabel")->text(),
                 QStringLiteral("Pump station North"));
        // The mask offers two boards; the document's is selected.
        QVERIFY(!Named<QComboBox>(*Pages(*form).advancedPage, "OptionBoard")->isHidden());
        QCOMPARE(Named<QComboBox>(*Pages(*form).advancedPage, "OptionBoard")->currentIndex(), 0);
        // The communication group has no page of its own here: a heading in the system list.
        const zel::KeyValueList& system =
            *Named<zel::KeyValueList>(*Pages(*form).advancedPage, "SysCfgParameterList");
        QVERIFY(system.RowCount() > 0);
        // At least one row of the system list must be a heading.
        bool heading = false;
        for (const auto& row : system.Rows()) heading = heading || row.Heading;
        QVERIFY(heading);
    }

    void choosingTheFamilyFourTypeShowsNoSystemId() {
        ChooseType(QStringLiteral("ZEL-70"));
        zel::StationPage& station = *Pages(*form).stationPage;
        // Choosing ZEL-70 sets the document's family to 4.
        QCOMPARE(ConfigXml->DeviceFamily, 4);
        QVERIFY(!Named<QLineEdit>(station, "SystemName")->isHidden());
        QVERIFY(Named<QLabel>(station, "SystemIdLBL")->isHidden());
        QVERIFY(Named<QLineEdit>(station, "SystemId")->isHidden());
        // With the name still empty, the station step cannot be confirmed.
        QVERIFY(!Named<QPushButton>(station, "StationOKBTN")->isEnabled());
        // A loaded family-four configuration cannot change its board, a new one can, but a
        // single board is no choice.
        QVERIFY(Named<QComboBox>(*Pages(*form).advancedPage, "OptionBoard")->isHidden());
        QVERIFY(ConfigXml->Hardware != nullptr);
        // Choosing the type also filled in the only board of the new configuration, IO8.
        QCOMPARE(ConfigXml->Hardware->First()->Id, std::string("IO8"));
        QTest::keyClicks(Named<QLineEdit>(station, "SystemName"), "North");
        // Each keystroke is written straight into ConfigXml->Name.
        QCOMPARE(ConfigXml->Name, std::string("North"));
        QVERIFY(Named<QPushButton>(station, "StationOKBTN")->isEnabled());
        // Clearing the name disables the OK button again, so the button follows the name field.
        Named<QLineEdit>(station, "SystemName")->selectAll();
        QTest::keyClick(Named<QLineEdit>(station, "SystemName"), Qt::Key_Delete);
        QVERIFY(!Named<QPushButton>(station, "StationOKBTN")->isEnabled());
    }

    void theSystemIdTurnsForbiddenCharactersIntoSpaces() {
        ChooseType(QStringLiteral("ZEL-717"));
        zel::StationPage& station = *Pages(*form).stationPage;
        QVERIFY(!Named<QLineEdit>(station, "SystemId")->isHidden());
        QSignalSpy edits(&station, &zel::StationPage::SystemIdEdited);
        station.SetSystemId("A:B");  // by the program: unfiltered, no signal
        QCOMPARE(edits.count(), 0);
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->text(), QStringLiteral("A:B"));
        Named<QLineEdit>(station, "SystemId")->setFocus();
        Named<QLineEdit>(station, "SystemId")->end(false);
        // The cursor is at the end, so the typed ':' is appended and turned into a space. "A:B"
        // becomes "A:B " with the cursor after it at 4.
        QTest::keyClicks(Named<QLineEdit>(station, "SystemId"), ":");
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->text(), QStringLiteral("A:B "));
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->cursorPosition(), 4);
        Named<QLineEdit>(station, "SystemId")->setCursorPosition(1);
        // '*' typed at position 1 also becomes a space: "A:B " becomes "A :B ", and the cursor
        // lands at 2.
        QTest::keyClicks(Named<QLineEdit>(station, "SystemId"), "*");
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->text(), QStringLiteral("A :B "));
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->cursorPosition(), 2);
        // Pasted text is filtered as well; the field takes what its device field holds.
        station.SetSystemId("AB");
        QGuiApplication::clipboard()->setText(QStringLiteral("/:"));
        Named<QLineEdit>(station, "SystemId")->setCursorPosition(1);
        Named<QLineEdit>(station, "SystemId")->paste();
        // Pasting "/:" at position 1 of "AB" turns both characters into spaces, which gives "A
        // B".
        QCOMPARE(Named<QLineEdit>(station, "SystemId")->text(), QStringLiteral("A  B"));
        // Three user edits were signalled, two keystrokes and one paste. Neither SetSystemId call
        // counts.
        QCOMPARE(edits.count(), 3);
        // The OK button depends only on whether a system name is present.
        QVERIFY(Named<QPushButton>(station, "StationOKBTN")->isEnabled() ==
                !Named<QLineEdit>(station, "SystemName")->text().isEmpty());
    }

    // The device repeats name and id in its answers, where a '>' ends the answer and "Error"
    // makes it an error answer: as typed, neither gets in, and the field says why, under
    // itself, clear of the field below.
    void aFamilyTwoStationRefusesWhatEndsTheDevicesAnswer() {
        ChooseType(QStringLiteral("ZEL-717"));
        form->ShowPage(zel::PageId::stationPage);
        zel::StationPage& station = *Pages(*form).stationPage;
        QString why;
        auto* name = Named<QLineEdit>(station, "SystemName");
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Weir >"));
        // On failure the helper writes its reason into `why`, which QVERIFY2 prints.
        QVERIFY2(zel::test::ShowsRefusalClearOfFields(station, *name,
                                                      zel::Q(zel::RepeatedTextRefusal(">")), &why),
                 qPrintable(why));
        QTest::keyClicks(name, QStringLiteral(" 3"));
        // The '>' never got in: "Weir " plus " 3" gives two spaces in both the field and the
        // document.
        QCOMPARE(name->text(), QStringLiteral("Weir  3"));
        QCOMPARE(ConfigXml->Name, std::string("Weir  3"));
        auto* id = Named<QLineEdit>(station, "SystemId");
        id->setFocus();
        id->selectAll();
        QTest::keyClicks(id, QStringLiteral("Error"));
        // The final 'r' that would complete "Error" is refused, so the field keeps "Erro".
        QCOMPARE(id->text(), QStringLiteral("Erro"));
        QVERIFY2(zel::test::ShowsRefusalClearOfFields(
                     station, *id, zel::Q(zel::RepeatedTextRefusal("Error")), &why),
                 qPrintable(why));
    }

    void theSixNineOneTwoTypeShowsNoFieldsAndMayGoOn() {
        QVERIFY(form->ReplaceDocument(std::make_unique<TZelConfigXml>()));
        // The test catalogue lists no ZEL-6912 type; a document of that family selects none.
        ConfigXml->SetDeviceType("ZEL6912", 1, 0);
        form->SelectConfiguredDeviceType();
        zel::StationPage& station = *Pages(*form).stationPage;
        QVERIFY(Named<QLineEdit>(station, "Version")->isHidden());
        QVERIFY(Named<QLineEdit>(station, "SystemName")->isHidden());
        QVERIFY(Named<QLineEdit>(station, "SystemId")->isHidden());
    }

    void providerPresetsAskFirst() {
        QVERIFY(Open("config_full.xml"));
        form->SelectConfiguredDeviceType();
        QComboBox& providers = *Named<QComboBox>(*Pages(*form).emailPage, "ProviderCB");
        // The provider is looked up by its item data, not by its label.
        const int vodafone = providers.findData(QStringLiteral("VODA"));
        QVERIFY(vodafone >= 0);
        // The first question is answered No: the selection drops to -1 and the APN keeps its
        // loaded value.
        app->Boxes.ExpectQuestion(zel::Text("LOAD_PROVIDER_DEFAULTS"), false);
        providers.setCurrentIndex(vodafone);
        emit providers.activated(vodafone);
        QCOMPARE(providers.currentIndex(), -1);
        QCOMPARE(Value({"COMMSET", "GPRS", "APN"}), std::string("internet"));
        // Answered Yes, the preset overwrites both the APN and the user name.
        app->Boxes.ExpectQuestion(zel::Text("LOAD_PROVIDER_DEFAULTS"), true);
        providers.setCurrentIndex(vodafone);
        emit providers.activated(vodafone);
        QCOMPARE(Value({"COMMSET", "GPRS", "APN"}), std::string("web.vodafone.net"));
        QCOMPARE(Value({"COMMSET", "GPRS", "USER"}), std::string("vodafone"));
        // The lists were rebuilt with the new values.
        bool shown = false;
        for (const auto& row :
             Named<zel::KeyValueList>(*Pages(*form).advancedPage, "SysCfgParameterList")->Rows())
            shown = shown || row.Value == "web.vodafone.net";
        QVERIFY(shown);
    }

    void theWizardMarksItsStepsInColourAndWords() {
        QVERIFY(form->ReplaceDocument(std::make_unique<TZelConfigXml>()));
        form->SelectConfiguredDeviceType();
        // Recomputes every wizard button from the current document.
        form->UpdateConfigPageButtons();
        const auto menu = [this](const char* name) {
            return Named<QPushButton>(*Pages(*form).configPage, name);
        };
        QPushButton& station = *menu("SubstationBTN");
        QVERIFY(station.isEnabled());
        // stepState names the step's state for display, and the tooltip and accessible description
        // carry the same state in words.
        QCOMPARE(station.property("stepState").toString(), QStringLiteral("missing"));
        QCOMPARE(station.toolTip(), zel::KeyText("STEP_TO_CORRECT"));
        QCOMPARE(station.accessibleDescription(), zel::KeyText("STEP_TO_CORRECT"));
        // With the station step missing, every later step is disabled.
        for (QPushButton* later :
             {menu("SensorsBTN"), menu("SaveConfigurationBTN"), menu("PrintConfigBTN"),
              Named<QPushButton>(*Pages(*form).modemPage, "DialOutCommunicationBTN")})
            QVERIFY(!later->isEnabled());
        QVERIFY(!Named<QPushButton>(*Pages(*form).stationPage, "StationOKBTN")->isEnabled());

        QVERIFY(Open("config_full.xml"));
        form->SelectConfiguredDeviceType();
        // A system id completes the station step for the loaded configuration.
        Pages(*form).stationPage->SetSystemId("0042");
        form->UpdateConfigPageButtons();
        QCOMPARE(station.property("stepState").toString(), QStringLiteral("done"));
        QCOMPARE(station.toolTip(), zel::KeyText("STEP_COMPLETE"));
        QVERIFY(menu("SensorsBTN")->isEnabled());
        QVERIFY(menu("SaveConfigurationBTN")->isEnabled());
        // ModemBTN stays disabled for this loaded configuration while alarm handling is offered.
        QVERIFY(!menu("ModemBTN")->isEnabled());
        QVERIFY(menu("AlarmHandlingBTN")->isEnabled());
        QVERIFY(Pages(*form).configPage->StepOffered(zel::WizardStep::AlarmHandlingBTN));
        QVERIFY(!Named<QComboBox>(*Pages(*form).stationPage, "DeviceType")->isEnabled());
    }
};

}  // namespace

ZEL_QTEST(ConfigPagesTest)
#include "ConfigPagesTest.moc"
