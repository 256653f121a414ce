#pragma once
// Asking for the access level of maintenance and the advanced pages: a level once granted
// holds for the rest of the run; otherwise the installed access passwords are read anew (an
// administrator may have set one meanwhile), every password file found and not used is told
// on the terminal for whoever runs the program from one, and the password dialog is asked.

#include <functional>
#include <ostream>

#include "ui/logic/AccessPasswords.h"

namespace zel {

// Whether a level is granted. While `accessLevel` is 0, `ask` shows the password dialog with
// the passwords read; it sets `accessLevel` when the user gives one.
bool GrantAccessLevel(int& accessLevel, const AccessFileTrust& trust, std::ostream& terminal,
                      const std::function<void(const AccessPasswords&)>& ask);

// One line per password file that was found and not used, with the reason.
void TellRefusedAccessFiles(const AccessPasswords& passwords, std::ostream& terminal);

}  // namespace zel
