/*
 * Decides what a close request does, asking the user through CloseDialogue. Every path that ends
 * in Close passes through SaveSettingsAndClose.
 */
#include "app/logic/rules/CloseRules.h"

#include "platform/MessageText.h"

namespace zel {

CloseVerdict DecideClose(const CloseSituation& situation, CloseDialogue& dialogue) {
    if (situation.DeviceBusy) {
        if (!situation.CancelAllowed) {
            dialogue.Inform(Text("QUIT_REFUSED_DEVICE_BUSY"));
            return CloseVerdict::Stay;
        }
        // No keeps the operation running and the window open.
        if (!dialogue.AskYesNo(Text("QUIT_CANCEL_OPERATION"))) return CloseVerdict::Stay;
        // The busy path never saves the settings; CloseWhenIdle leaves that to FinishStoppedClose
        // once the call returns.
        dialogue.RequestCancel();
        return CloseVerdict::CloseWhenIdle;
    }
    const char* questionKey =
        situation.UnsavedChanges ? "QUIT_UNSAVED_CHANGES" : "QUIT_PROGRAM";
    if (!dialogue.AskYesNo(Text(questionKey))) return CloseVerdict::Stay;
    return SaveSettingsAndClose(dialogue);
}

CloseVerdict SaveSettingsAndClose(CloseDialogue& dialogue) {
    const std::string error = dialogue.SaveSettings();
    // An empty error means the settings were saved. On failure, only a Yes to quitting without
    // settings still closes.
    if (error.empty()) return CloseVerdict::Close;
    dialogue.Inform(error);
    return dialogue.AskYesNo(Text("QUIT_WITHOUT_SETTINGS")) ? CloseVerdict::Close
                                                            : CloseVerdict::Stay;
}

CloseVerdict FinishStoppedClose(bool unsavedChanges, CloseDialogue& dialogue) {
    if (unsavedChanges && !dialogue.AskYesNo(Text("QUIT_UNSAVED_CHANGES")))
        return CloseVerdict::Stay;
    return SaveSettingsAndClose(dialogue);
}

}  // namespace zel
