#pragma once
// Everything through which the window reaches the user's desktop and the system: boxes, file
// dialogs, modal dialogs, the external tools, help, the serial-port list, the removable
// drives and who counts as root when the access-password file is judged. The program uses the
// Qt/Linux implementations; a test hands in its scripted doubles (which must outlive the window)
// and leaves the rest null.

#include <memory>

#include "app/DialogRunner.h"
#include "app/FileChooser.h"
#include "app/HelpViewer.h"
#include "app/MessageBoxes.h"
#include "app/PortList.h"
#include "app/ToolLauncher.h"
#include "app/logic/AccessPasswords.h"
#include "app/logic/RemovableDrives.h"

namespace zel {

struct Seams {
    MessageBoxes* Boxes = nullptr;
    FileChooser* Files = nullptr;
    DialogRunner* Dialogs = nullptr;
    ToolLauncher* Tools = nullptr;
    HelpViewer* Help = nullptr;
    PortList* Ports = nullptr;
    RemovableDrives* Drives = nullptr;
    AccessFileTrust* AccessTrust = nullptr;
};

// The given seams, with the program's own implementation in place of each one left null.
class OwnedSeams {
public:
    explicit OwnedSeams(Seams given);
    ~OwnedSeams();
    OwnedSeams(const OwnedSeams&) = delete;
    OwnedSeams& operator=(const OwnedSeams&) = delete;

    const Seams& Get() const { return seams_; }

private:
    Seams seams_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::unique_ptr<FileChooser> files_;
    std::unique_ptr<HelpViewer> help_;  // before the dialog runner that uses it
    std::unique_ptr<DialogRunner> dialogs_;
    std::unique_ptr<ToolLauncher> tools_;
    std::unique_ptr<PortList> ports_;
    std::unique_ptr<RemovableDrives> drives_;
    std::unique_ptr<AccessFileTrust> accessTrust_;
};

}  // namespace zel
