/*
 * Builds everything a window test stands on: the constructor makes the fixture folder first, then
 * points the tool launcher at its "bin" and fills the access-trust hooks. AllSeams hands the
 * window pointers to the fixture's own members, so the fixture must outlive every form made from
 * it. StartedForm reports a failed start-up and gives back null.
 */
#include "tests/uisupport/AppFixture.h"

#include <sys/stat.h>

namespace zel::test {

AppFixture::AppFixture(FixtureFolder::Language language)
    : Folder(language), Tools(Folder.ToolDir()) {
    // A file owned by root or by the user running the test passes, so the check holds whether or
    // not the test runs as root.
    AccessTrust.OwnedByRoot = [](const struct stat& info) {
        return info.st_uid == 0 || info.st_uid == ::getuid();
    };
    struct stat folder {};
    // The folder's device and inode are read once here; if stat fails, ProgramFolder answers
    // nullopt from then on.
    const bool found = ::stat(Folder.Dir().c_str(), &folder) == 0;
    AccessTrust.ProgramFolder = [found, folder]() -> std::optional<FolderIdentity> {
        if (!found) return std::nullopt;
        return FolderIdentity{folder.st_dev, folder.st_ino};
    };
    // However the test machine mounts its temporary folders.
    AccessTrust.MountFlags = [](int) -> std::optional<unsigned long> { return 0; };
}

Seams AppFixture::AllSeams() {
    Seams seams;
    seams.Boxes = &Boxes;
    seams.Files = &Files;
    seams.Dialogs = &Dialogs;
    seams.Tools = &Tools;
    seams.Help = &Help;
    seams.Drives = &Drives;
    seams.Ports = &Ports;
    seams.AccessTrust = &AccessTrust;
    return seams;
}

// Each call builds a fresh window over the same seams.
std::unique_ptr<TMainForm> AppFixture::Form() { return std::make_unique<TMainForm>(AllSeams()); }

std::unique_ptr<TMainForm> AppFixture::StartedForm() {
    std::unique_ptr<TMainForm> form = Form();
    if (!form->StartUp()) {
        ReportUnexpected("the window's start-up failed");
        return nullptr;
    }
    return form;
}

bool AppFixture::AllScriptsDone() const {
    // Only these four scripted seams are asked; Ports, Tools and Drives are not.
    return Boxes.Done() && Files.Done() && Dialogs.Done() && Help.Done();
}

}  // namespace zel::test
