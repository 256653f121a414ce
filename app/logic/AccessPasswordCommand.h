#pragma once
// `zelprogrammer --set-access-password 1|2 [--access-file PATH]`: sets one access password
// from a terminal, before any window or display exists (over SSH too). The password is asked
// twice without echo; from a pipe it is one line each.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "ui/logic/AccessPasswords.h"

namespace zel {

// Where the typed passwords come from.
class PasswordInput {
public:
    virtual ~PasswordInput() = default;
    // One line after showing `prompt`; nullopt at the end of the input.
    virtual std::optional<std::string> ReadPassword(std::string_view prompt) = 0;
};

// Standard input: without echo when it is a terminal (prompts on `prompts`), else one line each.
class StdinPasswordInput final : public PasswordInput {
public:
    explicit StdinPasswordInput(std::ostream& prompts) : prompts_(prompts) {}
    std::optional<std::string> ReadPassword(std::string_view prompt) override;

private:
    std::ostream& prompts_;
};

// What the choice of the file depends on.
struct AccessFileSetting {
    std::string ExplicitFile;  // --access-file; empty: chosen below
    std::string ProgramDir;
    std::string SystemDir = std::string(AccessPasswords::SystemDir);
    bool Root = false;      // runs as root
    AccessFileTrust Trust;  // who counts as root when files and folders are judged
};

struct AccessFileChoice {
    std::string File;   // empty: refused
    std::string Error;  // why, naming where it tried
};

// The explicit file; else, as root only, the program folder's when only root can change that
// folder, else the system folder's (created 0755 when missing, refused when others may
// change it). A password file the program would not trust protects nothing, so a user who
// is not root is refused.
AccessFileChoice ChooseAccessFile(const AccessFileSetting& setting);

// The whole command; returns the exit status. Messages go to `out` (success) and `err`.
int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err,
                      HashLimits limits = InteractiveHashLimits());

}  // namespace zel
