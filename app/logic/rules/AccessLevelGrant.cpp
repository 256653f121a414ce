/*
 * Grants the access level. Only while it is 0 are the installed passwords reread, refused files
 * reported and the dialog asked; the result is whether the level is positive afterwards.
 */
#include "app/logic/rules/AccessLevelGrant.h"

namespace zel {

bool GrantAccessLevel(int& accessLevel, const AccessFileTrust& trust, std::ostream& terminal,
                      const std::function<void(const AccessPasswords&)>& ask) {
    if (accessLevel == 0) {
        const AccessPasswords passwords = AccessPasswords::Installed(trust);
        TellRefusedAccessFiles(passwords, terminal);
        ask(passwords);
    }
    return accessLevel > 0;
}

void TellRefusedAccessFiles(const AccessPasswords& passwords, std::ostream& terminal) {
    for (const AccessFileRefusal& refusal : passwords.Refusals())
        terminal << "zelprogrammer: the access password file " << refusal.File
                 << " is not used: " << refusal.Reason << ".\n";
}

}  // namespace zel
