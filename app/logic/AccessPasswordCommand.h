#pragma once
// `zelprogrammer --set-access-password 1|2 [--access-file PATH]`: sets one access password
// from a terminal, before any window or display exists (over SSH too). The password is asked
// twice without echo; from a pipe it is one line each.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/logic/AccessPasswords.h"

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
    bool ProgramDirWritable = false;
    std::string SystemDir = std::string(AccessPasswords::SystemDir);
    bool Root = false;  // may create and write the system folder
};

struct AccessFileChoice {
    std::string File;   // empty: refused
    std::string Error;  // why, naming where it tried
};

// The explicit file; else the program folder's when it is writable; else the system
// folder's when running as root; else refused.
AccessFileChoice ChooseAccessFile(const AccessFileSetting& setting);

// The whole command; returns the exit status. Messages go to `out` (success) and `err`.
int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err,
                      HashLimits limits = InteractiveHashLimits());

}  // namespace zel
