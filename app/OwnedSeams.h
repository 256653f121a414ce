#pragma once
// The seams the window runs with: the given ones, and the program's own Qt/Linux implementation
// in place of each one left null.

#include <memory>

#include "app/FileChooser.h"
#include "app/HelpViewer.h"
#include "app/PortList.h"
#include "app/QtDialogRunner.h"
#include "app/ToolLauncher.h"
#include "ui/Seams.h"

namespace zel {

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
