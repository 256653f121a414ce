#include "app/logic/AccessPasswordCommand.h"

#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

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
    const std::vector<std::string> files =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    if (setting.ProgramDirWritable) return {files[0], {}};
    if (setting.Root) {
        std::error_code error;
        const std::filesystem::path dir = std::filesystem::path(files[1]).parent_path();
        std::filesystem::create_directories(dir, error);
        if (!error) return {files[1], {}};
    }
    return {{},
            "Cannot write the access passwords: the program folder " + setting.ProgramDir +
                " is not writable, and " + setting.SystemDir +
                " needs root. Run as root, or name a file with --access-file."};
}

int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err, HashLimits limits) {
    const AccessFileChoice choice = ChooseAccessFile(setting);
    if (choice.File.empty()) {
        err << choice.Error << '\n';
        return 1;
    }
    AccessPasswords passwords;
    std::error_code missing;
    if (std::filesystem::exists(choice.File, missing)) {
        // A damaged file is not replaced: it may hold the other level's only hash.
        if (const std::string error = passwords.Load(choice.File); !error.empty()) {
            err << error << '\n';
            return 1;
        }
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
    return 0;
}

}  // namespace zel
