/*
 * Answers the core's prompts with the program's dialogs, each built on the stack for one question
 * and parented to the owner window. The dialogs run through the seam's dialog runner, and yes/no
 * questions go through the seam's message boxes.
 */
#include "app/DialogPrompts.h"

#include "dialogs/Login717Form.h"
#include "dialogs/ModemLoginForm.h"
#include "ui/QtText.h"
#include "ui/Seams.h"

namespace zel {

// The strings are handed to the dialog; the return value is whether the runner reported the dialog
// accepted.
bool DialogPrompts::AskLogin(std::string& userName, std::string& password) {
    TModemLoginForm dialog(userName, password, &owner_);
    return seams_.Dialogs->Run(dialog);
}

// The same log-in dialog, with the refusal shown before it runs, for the retry after a rejected
// log-in.
bool DialogPrompts::AskLoginAgain(std::string& userName, std::string& password) {
    TModemLoginForm dialog(userName, password, &owner_);
    dialog.ShowRefusal();
    return seams_.Dialogs->Run(dialog);
}

bool DialogPrompts::AskYesNo(std::string_view question) {
    return seams_.Boxes->AskYesNo(&owner_, Q(question));
}

bool DialogPrompts::AskDevicePassword(std::string& password, std::string& newPassword) {
    TLogin717Form dialog(password, newPassword, &owner_);
    return seams_.Dialogs->Run(dialog);
}

}  // namespace zel
