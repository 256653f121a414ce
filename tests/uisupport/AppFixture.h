#pragma once
// What a test of the window needs: the fixture folder, the scripted seams, and the window
// built on them. Tools are looked up only in the folder's "bin".
//
//     zel::test::AppFixture app;
//     app.Boxes.ExpectQuestion(zel::Text("QUIT_PROGRAM"), false);
//     std::unique_ptr<TMainForm> form = app.StartedForm();
//     ...
//     QVERIFY(app.AllScriptsDone());

#include <unistd.h>

#include <memory>

#include "app/MainForm.h"
#include "app/ToolLauncher.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/ScriptedSeams.h"
#include "ui/logic/RemovableDrives.h"

namespace zel::test {

class AppFixture {
public:
    explicit AppFixture(
        FixtureFolder::Language language = FixtureFolder::Language::WithTestLanguage);

    FixtureFolder Folder;
    ScriptedMessageBoxes Boxes;
    ScriptedFileChooser Files;
    ScriptedDialogRunner Dialogs;
    ScriptedHelpViewer Help;
    FixedPortList Ports;
    ProcessToolLauncher Tools;
    // Removable drives as the folder's "sys" and "mountinfo" describe them (none at first).
    RemovableDrives Drives{Folder.File("sys"), Folder.File("mountinfo")};
    // The fixture's own files stand for root's (root's stay root's), and the program lives in
    // the fixture folder: the access-password file of the folder is judged as the program
    // judges its files, whether the test runs as root or not.
    AccessFileTrust AccessTrust;

    Seams AllSeams();
    // The window, not started.
    std::unique_ptr<TMainForm> Form();
    // The window after a start-up that must succeed (else the test fails and null comes back).
    std::unique_ptr<TMainForm> StartedForm();

    // Every scripted box, dialog and help request has come.
    bool AllScriptsDone() const;
};

}  // namespace zel::test
