// Starting the external configurator tools.

#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/ToolLauncher.h"
#include "app/pages/MenuPages.h"
#include "model/Globals.h"
#include "model/ZelSettingsXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/WindowPages.h"

using zel::test::Named;
using zel::test::Pages;
namespace fs = std::filesystem;

// The first two slots drive ProcessToolLauncher directly on fixture files; the last three go
// through the started window's start page and its buttons.
class ToolLauncherTest : public QObject {
    Q_OBJECT

private slots:
    // One row for each kind of path the launcher must turn down: relative, absent, a directory,
    // and a readable file without execute permission.
    void refusesAnythingButAnExecutableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("relative path") << "relative";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("directory") << "folder";
        QTest::newRow("no execute bit") << "plain";
    }

    // The plain script would create its own .started marker if it ran, and a valid tool sits
    // beside it, so checking both markers after the wait shows that nothing was started.
    void refusesAnythingButAnExecutableFile() {
        QFETCH(QString, name);
        zel::test::FixtureFolder folder;
        const std::string tool = folder.AddTool("zel-093");
        fs::create_directory(folder.File("folder"));
        folder.Write("plain", "#!/bin/sh\ntouch \"$0.started\"\n");
        fs::permissions(folder.File("plain"), fs::perms::owner_read | fs::perms::owner_write);
        // For the relative row the valid tool's path is made relative to the current directory, so
        // the refusal can only come from the form of the path, not from the file.
        const std::string path =
            name == "relative" ? fs::relative(tool).string() : folder.File(name.toStdString());
        zel::ProcessToolLauncher launcher(folder.ToolDir());
        QVERIFY(!launcher.Start(path));
        // The markers are checked after 50 ms as well as the return value, so a start that reports
        // failure but still runs is caught.
        QTest::qWait(50);
        QVERIFY(!fs::exists(path + ".started"));
        QVERIFY(!fs::exists(tool + ".started"));
    }

    // The tool's name contains a shell separator; if a shell parsed it, a file named hijacked
    // would appear in the tool folder or the current directory.
    void startsTheFileItselfWithoutShellOrArguments() {
        zel::test::FixtureFolder folder;
        const std::string tool = folder.AddTool("zel tool; touch hijacked");
        zel::ProcessToolLauncher launcher(folder.ToolDir());
        QCOMPARE(launcher.Locate("zel tool; touch hijacked", ""), tool);
        QVERIFY(launcher.Start(tool));
        QTRY_VERIFY(fs::exists(tool + ".started"));
        // The marker must read the tool's full path followed by 0, which is what this test expects
        // when the file was started with no arguments.
        QCOMPARE(folder.Read("bin/zel tool; touch hijacked.started"), tool + " 0");
        QVERIFY(!fs::exists(folder.File("bin/hijacked")));
        QVERIFY(!fs::exists("hijacked"));
    }

    // After the click the tool's marker must appear, while the window stays visible on the start
    // page.
    void startButtonLaunchesAndTheProgramStays() {
        zel::test::AppFixture app;
        const std::string tool = app.Folder.AddTool("zel-093");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        QTest::mouseClick(Named<QPushButton>(*Pages(*form).startPage, "ZEL93IConfiguratorBTN"),
                          Qt::LeftButton);
        QTRY_VERIFY(fs::exists(tool + ".started"));
        QCOMPARE(form->CurrentPageId(), zel::PageId::startPage);
        QVERIFY(form->isVisible());
    }

    // The tool is moved out of the fixture's tool folder, so only the zeleditorpath setting can
    // lead to it; the 717 button is enabled and the 93I button, which has no tool, is not.
    void configuredPathIsUsedOutsidePath() {
        zel::test::AppFixture app;
        const std::string tool = app.Folder.AddTool("my editor");
        fs::rename(tool, app.Folder.File("my editor"));
        app.Folder.Write("zelsettings.xml",
                         "<zelsettings><settings language=\"ENG\" zeleditorpath=\"" +
                             app.Folder.File("my editor") + "\"/></zelsettings>");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        QCOMPARE(form->CurrentPageId(), zel::PageId::startPage);
        QVERIFY(Named<QPushButton>(*Pages(*form).startPage, "ZEL717ConfiguratorBTN")->isEnabled());
        QVERIFY(!Named<QPushButton>(*Pages(*form).startPage, "ZEL93IConfiguratorBTN")->isEnabled());
        QCOMPARE(SettingsXml->Settings->ZelEditorPath, app.Folder.File("my editor"));
    }

    // The tool exists when the window starts, then is deleted before the click, so the start
    // fails; the expected box is TOOL_START_FAILED with the tool's path filled in.
    void aToolThatCannotStartIsReported() {
        zel::test::AppFixture app;
        const std::string tool = app.Folder.AddTool("zeleditor");
        std::unique_ptr<TMainForm> form = app.StartedForm();
        QVERIFY(form);
        fs::remove(tool);
        app.Boxes.ExpectMessage(zel::FormatText(zel::Text("TOOL_START_FAILED"), {tool}));
        QTest::mouseClick(Named<QPushButton>(*Pages(*form).startPage, "ZEL717ConfiguratorBTN"),
                          Qt::LeftButton);
        // AllScriptsDone confirms that the scripted message box was actually shown.
        QVERIFY(app.AllScriptsDone());
        QCOMPARE(form->CurrentPageId(), zel::PageId::startPage);
    }
};

ZEL_QTEST(ToolLauncherTest)
#include "ToolLauncherTest.moc"
