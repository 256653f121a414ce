#include "app/logic/AccessPasswordCommand.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>

#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Echo off on the terminal of standard input for the life of the object.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

// Wipes a typed secret when the scope ends, however it ends.
struct Wiped {
    std::optional<std::string>& secret;
    ~Wiped() {
        if (secret) WipeSecret(*secret);
    }
};

}  // namespace

std::optional<std::string> StdinPasswordInput::ReadPassword(std::string_view prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    std::string line;
    if (terminal) {
        prompts_ << prompt << std::flush;
        EchoOff quiet;
        if (!std::getline(std::cin, line)) return std::nullopt;
        prompts_ << '\n';
    } else if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

AccessFileChoice ChooseAccessFile(const AccessFileSetting& setting) {
    if (!setting.ExplicitFile.empty()) return {setting.ExplicitFile, {}};
    if (!setting.Root) {
        return {{},
                "Setting an access password needs root: run the command with sudo. The program "
                "uses only a password file that root alone can change."};
    }
    const std::vector<std::string> files =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    struct stat info {};
    if (::stat(setting.ProgramDir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        RootOnlyReason(info, "it", setting.Trust).empty())
        return {files[0], {}};
    // Made for every user to read the file in; a umask must not take that away.
    std::string dir = setting.SystemDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (::mkdir(dir.c_str(), 0755) == 0) ::chmod(dir.c_str(), 0755);
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {{},
                WithReason("Cannot create the folder " + dir + " for the access passwords.",
                           SystemReason(errno))};
    }
    if (std::string why = RootOnlyReason(info, "it", setting.Trust); !why.empty())
        return {{}, "The folder " + dir + " cannot hold the access passwords: " + why + "."};
    return {files[1], {}};
}

int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err, HashLimits limits) {
    const AccessFileChoice choice = ChooseAccessFile(setting);
    if (choice.File.empty()) {
        err << choice.Error << '\n';
        return 1;
    }
    AccessPasswords passwords;
    // A refused file is not replaced: a damaged one may hold the other level's only hash, and
    // one others could change may hold a hash that is not root's, which a rewrite as root
    // would make trusted.
    if (const AccessPasswords::FileResult existing = passwords.Load(choice.File, setting.Trust);
        existing.State == AccessPasswords::FileState::Refused) {
        err << "The access password file " << choice.File << " is not used: " << existing.Reason
            << ". Nothing was changed; remove the file and set both levels again.\n";
        return 1;
    }
    const std::string levelText = std::to_string(level);
    std::optional<std::string> typed =
        input.ReadPassword("New access password of level " + levelText + ": ");
    const Wiped wipeTyped{typed};
    std::optional<std::string> again =
        typed ? input.ReadPassword("Repeat the password: ") : std::nullopt;
    const Wiped wipeAgain{again};
    if (!again) {
        err << "No password was given.\n";
        return 1;
    }
    if (*typed != *again) {
        err << "The two passwords differ; nothing was changed.\n";
        return 1;
    }
    if (const std::string error = passwords.Set(level, *typed, limits); !error.empty()) {
        err << error << " Nothing was changed.\n";
        return 1;
    }
    if (const std::string error = passwords.Save(choice.File); !error.empty()) {
        err << error << '\n';
        return 1;
    }
    out << "The access password of level " << levelText << " is set in " << choice.File << ".\n";
    // A file named by hand may lie where the program does not look, or be one it ignores.
    const std::vector<std::string> read =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    AccessPasswords used;
    used.Search(read, setting.Trust);
    if (used.Source() != choice.File) {
        out << "The program does not use this file: it reads only " << read[0] << " and " << read[1]
            << ", each only when root alone can change it and its folder.\n";
    }
    return 0;
}

}  // namespace zel
