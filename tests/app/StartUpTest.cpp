// The start-up sequence of the main window, and the command line.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/pages/MenuPages.h"
#include "app/pages/StationPage.h"
#include "model/Globals.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceHardware.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelDeviceType.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelOptionBoard.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;
namespace {

using zel::PageId;

// A name that is still a language key ("GROUP_SYSCFG"): capitals, digits and underscores.
bool LooksLikeKey(const std::string& name) {
    // Both tests must hold: at least one underscore, and no character outside capitals, digits and
    // underscores. So "GROUP_SYSCFG" counts as a key, while "GPS receiver" (lower case and a
    // space) and "ABC" (no underscore) do not.
    return name.find('_') != std::string::npos &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
}

// One row of the startUp table. prepare edits the fixture folder before the form exists, and each
// entry of boxes is registered as an expected message in the order listed. documentMade defaults
// to true, so only the two language-file cases below set it false.
struct StartCase {
    const char* name;
    std::function<void(zel::test::FixtureFolder&)> prepare;
    bool started;
    PageId page;                     // when started
    const char* language;            // code selected in LanguageCB, when started
    std::vector<std::string> boxes;  // parts of the texts of the boxes shown, in order
    bool documentMade = true;        // the empty configuration was created before the end
};

// The vector is a function-local static built on the first call, so startUp_data and startUp index
// the same cases in the same order.
const std::vector<StartCase>& Cases() {
    using Folder = zel::test::FixtureFolder;
    static const std::vector<StartCase> cases = {
        {"no tool found", [](Folder&) {}, true, PageId::mainPage, "ENG", {}},
        {"one tool on PATH",
         [](Folder& f) { f.AddTool("zel-093"); },
         true,
         PageId::startPage,
         "ENG",
         {}},
        {"settings language not in the list",
         [](Folder& f) {
             // A settings language that the language file does not list still starts on the main
             // page, with ENG selected.
             f.Write("zelsettings.xml", "<zelsettings><settings language=\"XYZ\"/></zelsettings>");
         },
         true,
         PageId::mainPage,
         "ENG",
         {}},
        {"settings language the test language",
         [](Folder& f) {
             // A settings language that the language list does contain is the one selected in
             // LanguageCB.
             f.Write("zelsettings.xml", "<zelsettings><settings language=\"TST\"/></zelsettings>");
         },
         true,
         PageId::mainPage,
         "TST",
         {}},
        {"no settings file",
         [](Folder& f) { f.Remove("zelsettings.xml"); },
         true,
         PageId::mainPage,
         "ENG",
         {}},
        {"unreadable settings file",
         [](Folder& f) { f.Write("zelsettings.xml", "<zelsettings"); },
         true,
         PageId::mainPage,
         "ENG",
         {"zelsettings.xml.bak"}},
        {"empty language list",
         [](Folder& f) {
             // The file parses but lists no languages, so start-up fails with a box and no empty
             // configuration is created.
             f.Write("zellanguage.xml",
                     "<zellanguage><languages/><texts><text id=\"MAIN_MENU\"><ENG>Main</ENG></text>"
                     "</texts></zellanguage>");
         },
         false,
         PageId::startPage,
         "",
         {"No languages available"},
         false},
        {"unreadable language file",
         [](Folder& f) { f.Write("zellanguage.xml", "not xml"); },
         false,
         PageId::startPage,
         "",
         {"zellanguage.xml"},
         false},
        {"no catalogue",
         [](Folder& f) { f.Remove("zelprogrammer.xml"); },
         false,
         PageId::startPage,
         "",
         {"zelprogrammer.xml"}},
    };
    return cases;
}

}  // namespace

// A table-driven start-up test, plus single scenarios that each build their own AppFixture and
// started form.
class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    // Each row carries only an index into Cases(), and the row is named by the case name, so a
    // failure reports a name such as "unreadable settings file".
    void startUp_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < Cases().size(); ++i) {
            QTest::newRow(Cases()[i].name) << static_cast<int>(i);
        }
    }

    void startUp() {
        QFETCH(int, index);
        const StartCase& c = Cases()[static_cast<std::size_t>(index)];
        // The folder is prepared and the expected boxes are registered before the form is built
        // and StartUp runs.
        zel::test::AppFixture app;
        c.prepare(app.Folder);
        for (const std::string& box : c.boxes) app.Boxes.ExpectMessage(box);
        std::unique_ptr<TMainForm> form = app.Form();

        QCOMPARE(form->StartUp(), c.started);
        QVERIFY(app.AllScriptsDone());
        for (const auto& call : app.Boxes.Calls())
            QCOMPARE(call.Title, QStringLiteral("ZEL-Programmer"));
        // This runs before the early return, so cases that fail to start also state whether
        // ConfigXml exists. For example, "no catalogue" does not start but still expects the
        // document.
        QCOMPARE(ConfigXml != nullptr, c.documentMade);
        // The remaining checks concern only a started form; the non-null checks repeat what
        // documentMade already asserted for these rows.
        if (!c.started) return;
        QVERIFY(ConfigXml != nullptr);
        QVERIFY(ProgramXml != nullptr);
        QCOMPARE(form->CurrentPageId(), c.page);
        QCOMPARE(Named<QComboBox>(*Pages(*form).mainPage, "LanguageCB")->currentData().toString(),
                 QString(c.language));
        // Start-up must leave no override cursor behind.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Only the main page is expected to show the MAIN_MENU caption; with one tool, the caption
        // stays empty (see startPageWithOneTool).
        if (c.page == PageId::mainPage) {
            QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                     QString::fromStdString(zel::Text("MAIN_MENU")));
        }
    }

    void startPageWithOneTool() {
        zel::test::AppFixture app;
        // A single "zeleditor" tool leads to the start page, on which only the ZEL93I button is
        // disabled, while all four buttons stay visible.
        app.Folder.AddTool("zeleditor");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        const zel::StartPage& page = *Pages(*form).startPage;
        QVERIFY(!Named<QPushButton>(page, "ZEL93IConfiguratorBTN")->isEnabled());
        QVERIFY(Named<QPushButton>(page, "ZEL717ConfiguratorBTN")->isEnabled());
        for (QPushButton* button : {Named<QPushButton>(page, "ZELConfiguratorBTN"),
                                    Named<QPushButton>(page, "ZEL93IConfiguratorBTN"),
                                    Named<QPushButton>(page, "ZEL717ConfiguratorBTN"),
                                    Named<QPushButton>(page, "ExitStartProgramBTN")}) {
            QVERIFY(button->isVisible());
        }
        QVERIFY(!Named<QLabel>(page, "LoadingLabel")->isVisible());
        QVERIFY(Named<QLabel>(*form, "MenuCaptionLabel")->text().isEmpty());
        // QApplication::focusWidget reports nothing until the window is active, so the test waits
        // for activation before comparing focus.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), Named<QPushButton>(page, "ZELConfiguratorBTN"));
    }

    // A truncated settings file yields exactly one box, a warning naming the ".bak" file, and the
    // settings then hold an empty Substations list.
    void unreadableSettingsStartEmpty() {
        zel::test::AppFixture app;
        app.Folder.Write("zelsettings.xml", "<zelsettings");
        app.Boxes.ExpectMessage("zelsettings.xml.bak");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        QCOMPARE(app.Boxes.Calls().size(), std::size_t{1});
        QVERIFY(app.Boxes.Calls().front().BoxKind == zel::MessageBoxes::Kind::Warning);
        QVERIFY(SettingsXml->Substations && !SettingsXml->Substations->Child);
    }

    void catalogueVersionInTheTitlePanel() {
        zel::test::AppFixture app;
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        // The label is the translated TARNWICK_INTERFACE text followed by a space and "V2.1.7".
        QCOMPARE(Named<QLabel>(*form, "TarnwickInterfaceLBL")->text(),
                 QString::fromStdString(zel::Text("TARNWICK_INTERFACE")) + " V2.1.7");
    }

    // The files the program ships with start it: the station page offers every device type of
    // the shipped catalogue by its name, and the names the catalogue gives as language keys
    // read as texts.
    void shippedFilesStartTheProgram() {
        // AsShipped uses the shipped language data. The catalogue is loaded again into shipped
        // only to obtain the expected device type names in their order.
        zel::test::AppFixture app(zel::test::FixtureFolder::Language::AsShipped);
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        TZelProgramXml shipped;
        QVERIFY(shipped.LoadFromFile(zel::test::FixtureFolder::ShippedFile("zelprogrammer.xml")));
        QStringList expected;
        for (const TZelDeviceType& entry : shipped.DeviceTypeItems())
            expected << QString::fromStdString(entry.Name);
        // At least eight entries are required, so an empty or truncated catalogue cannot pass the
        // comparison trivially.
        QVERIFY(expected.size() >= 8);
        const QComboBox& types = *Named<QComboBox>(*Pages(*form).stationPage, "DeviceType");
        QStringList offered;
        for (int i = 0; i < types.count(); ++i) offered << types.itemText(i);
        // The station page must offer exactly the catalogue's names, in the catalogue's order,
        // with no extra item.
        QCOMPARE(offered, expected);

        QStringList bare;
        // Collects every checked name that is still in key form, as defined by LooksLikeKey.
        const auto check = [&bare](const std::string& name) {
            if (LooksLikeKey(name)) bare << QString::fromStdString(name);
        };
        // Per mask, the test checks parameter group names, the option board and terminal type
        // names of the first hardware only, and the output type of each sensor driver output.
        for (const TZelDeviceMask& mask : ProgramXml->DeviceMaskItems()) {
            for (const TZelDeviceParameter& group : zel::ListItems(mask.Parameters.get()))
                check(group.Name);
            if (const TZelDeviceHardware* hardware = mask.FirstHardware()) {
                for (const TZelOptionBoard& board : zel::ListItems(hardware->OptionBoards.get()))
                    check(board.Name);
                for (const TZelTerminalType& type : zel::ListItems(hardware->TerminalTypes.get()))
                    check(type.Name);
            }
            for (const TZelSensorDriver& driver : zel::ListItems(mask.SensorDrivers.get()))
                for (const TZelInternalOutputDriver& output : zel::ListItems(driver.Outputs.get()))
                    check(output.Type);
        }
        // On failure, the message lists the offending names joined by ", ".
        QVERIFY2(bare.isEmpty(), qPrintable(bare.join(", ")));
    }

    void commandLine() {
        const zel::CommandLine ports = zel::ParseCommandLine(
            {"zelprogrammer", "--extra-port", "/dev/pts/7", "--extra-port=/tmp/sim tty"});
        QVERIFY(ports.Error.empty());
        QVERIFY(!ports.Help && !ports.Version);
        // The separate-value and "=value" forms are both accepted, in command-line order, and the
        // space in "/tmp/sim tty" is kept.
        QCOMPARE(ports.ExtraPorts, (std::vector<std::string>{"/dev/pts/7", "/tmp/sim tty"}));

        const zel::CommandLine help = zel::ParseCommandLine({"zelprogrammer", "-h"});
        QVERIFY(help.Help);
        QVERIFY(help.HelpText.find("Usage: zelprogrammer") != std::string::npos);
        QVERIFY(zel::ParseCommandLine({"zelprogrammer", "--version"}).Version);

        // An unknown option, a stray positional word and an option missing its value each set
        // Error.
        QVERIFY(!zel::ParseCommandLine({"zelprogrammer", "--platform", "x"}).Error.empty());
        QVERIFY(!zel::ParseCommandLine({"zelprogrammer", "stray"}).Error.empty());
        QVERIFY(!zel::ParseCommandLine({"zelprogrammer", "--extra-port"}).Error.empty());

        const zel::CommandLine access = zel::ParseCommandLine(
            {"zelprogrammer", "--set-access-password", "2", "--access-file", "/tmp/a.xml"});
        QVERIFY(access.Error.empty());
        // Level 2 is accepted with an access file; without the option, the level is 0.
        QCOMPARE(access.SetAccessPasswordLevel, 2);
        QCOMPARE(access.AccessFile, std::string("/tmp/a.xml"));
        QCOMPARE(zel::ParseCommandLine({"zelprogrammer"}).SetAccessPasswordLevel, 0);
        // Level 3, a non-numeric level, and --access-file without --set-access-password are all
        // rejected; the failure message shows the offending command line.
        for (const QStringList& wrong :
             {QStringList{"zelprogrammer", "--set-access-password", "3"},
              QStringList{"zelprogrammer", "--set-access-password", "one"},
              QStringList{"zelprogrammer", "--access-file", "/tmp/a.xml"}}) {
            QVERIFY2(!zel::ParseCommandLine(wrong).Error.empty(), qPrintable(wrong.join(' ')));
        }
    }
};

ZEL_QTEST(StartUpTest)
#include "StartUpTest.moc"
