#pragma once
// Closing the main window: the quit question and the settings save; while a device operation
// runs, the question whether to cancel it, because the window must not vanish (and take the
// documents with it) under a running exchange.

#include <string>

namespace zel {

// What the close asks of the window.
class CloseDialogue {
public:
    virtual ~CloseDialogue() = default;
    virtual bool AskYesNo(const std::string& question) = 0;
    virtual void Inform(const std::string& text) = 0;
    // Saves the settings file: empty on success, else the error text.
    virtual std::string SaveSettings() = 0;
    // Raises the running operation's cancel flag.
    virtual void RequestCancel() = 0;
};

struct CloseSituation {
    bool DeviceBusy = false;     // a device call is on the stack
    bool CancelAllowed = false;  // and its Cancel button is enabled
    // The configuration has changes not saved to a file nor written to a device.
    bool UnsavedChanges = false;
};

enum class CloseVerdict {
    Close,          // end now
    Stay,           // the program stays open
    CloseWhenIdle,  // the rest of the close once the device call has returned
};

// Idle: "QUIT_PROGRAM", or with unsaved changes the one question "QUIT_UNSAVED_CHANGES" in its
// place; Yes saves the settings and quits (SaveSettingsAndClose). Busy: with Cancel allowed the
// user is asked whether to cancel the operation and quit; otherwise (a configuration write, a
// firmware transfer) the close is refused with a message.
CloseVerdict DecideClose(const CloseSituation& situation, CloseDialogue& dialogue);

// The end of a quit the user agreed to: the settings saved; when that fails the error is shown
// and the user decides whether to quit without them.
CloseVerdict SaveSettingsAndClose(CloseDialogue& dialogue);

// A close that waited for a cancelled operation, once it has stopped: the close of an idle
// window, the Yes to "QUIT_CANCEL_OPERATION" standing for the one to "QUIT_PROGRAM". With
// unsaved changes "QUIT_UNSAVED_CHANGES" is still asked (No keeps the program); then
// SaveSettingsAndClose. Nothing the user kept is lost because an operation ran at the close.
CloseVerdict FinishStoppedClose(bool unsavedChanges, CloseDialogue& dialogue);

}  // namespace zel
