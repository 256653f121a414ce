/*
 * Completes a set of seams: each one the caller left null gets a new program implementation that
 * this object owns and keeps alive, and each given one stays the caller's.
 */
#include "app/OwnedSeams.h"

#include "app/QtHelpViewer.h"

namespace zel {

namespace {

// Points `seam` at `given`, or else at a new `Own` kept in `owned`.
template <class Own, class Interface>
void Fill(Interface*& seam, std::unique_ptr<Interface>& owned) {
    if (seam != nullptr) return;
    owned = std::make_unique<Own>();
    seam = owned.get();
}

}  // namespace

OwnedSeams::OwnedSeams(Seams given) : seams_(given) {
    Fill<QtMessageBoxes>(seams_.Boxes, boxes_);
    Fill<QtFileChooser>(seams_.Files, files_);
    Fill<QtHelpViewer>(seams_.Help, help_);
    if (seams_.Dialogs == nullptr) {
        // The dialog runner needs the help viewer, so it is built only after Help has been filled,
        // whether given or owned.
        dialogs_ = std::make_unique<QtDialogRunner>(*seams_.Help);
        seams_.Dialogs = dialogs_.get();
    }
    Fill<ProcessToolLauncher>(seams_.Tools, tools_);
    Fill<SystemPortList>(seams_.Ports, ports_);
    Fill<RemovableDrives>(seams_.Drives, drives_);
    Fill<AccessFileTrust>(seams_.AccessTrust, accessTrust_);
}

OwnedSeams::~OwnedSeams() = default;

}  // namespace zel
