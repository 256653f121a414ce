#pragma once
// Everything through which the window and its dialogs reach the user's desktop and the system:
// boxes, file dialogs, modal dialogs, the external tools, help, the serial-port list, the
// removable drives and who counts as root when the access-password file is judged. The program
// uses the Qt/Linux implementations (app/OwnedSeams); a test hands in its scripted doubles
// (which must outlive the window) and leaves the rest null.

#include "ui/DialogRunner.h"
#include "ui/MessageBoxes.h"
#include "ui/logic/AccessPasswords.h"
#include "ui/logic/RemovableDrives.h"

namespace zel {

class FileChooser;
class HelpViewer;
class PortList;
class ToolLauncher;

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

}  // namespace zel
