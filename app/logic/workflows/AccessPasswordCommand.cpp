#include "app/logic/workflows/AccessPasswordCommand.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FolderWalk.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

// The terminal as it was before the echo went off, for the signal handler to put back.
termios g_withEcho{};
volatile sig_atomic_t g_echoIsOff = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RestoreEchoAndEnd(int signal) {
    if (g_echoIsOff != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_withEcho);
    // The handler is gone (SA_RESETHAND): the signal, raised again, ends the program as it
    // would have without the prompt.
    ::raise(signal);
}

// Echo off on the terminal of standard input for the life of the object. Ctrl+C (or a
// SIGTERM or SIGHUP) meanwhile gives the echo back before the program ends.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        g_withEcho = saved_;
        struct sigaction action {};
        action.sa_handler = RestoreEchoAndEnd;
        sigemptyset(&action.sa_mask);
        for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
        action.sa_flags = SA_RESETHAND;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &replaced_[i]);
            // A signal the program was told to ignore (nohup) stays ignored.
            if (replaced_[i].sa_handler != SIG_IGN)
                ::sigaction(kEndingSignals[i], &action, nullptr);
        }
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_echoIsOff = 1;
        active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        handlers_ = true;
    }
    ~EchoOff() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        g_echoIsOff = 0;
        if (!handlers_) return;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &replaced_[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    struct sigaction replaced_[std::size(kEndingSignals)] {};
    bool active_ = false;
    bool handlers_ = false;
};

// Why the command must not write into this folder or replace this file (`what` names it):
// as root, anyone but root may change it; run by another user, anyone but that user and root
// may change it, or (a file) it is not that user's.
std::string WriterOwnerProblem(const struct stat& info, const std::string& what,
                               const AccessFileSetting& setting) {
    if (setting.Root) return RootOnlyReason(info, what, setting.Trust);
    const bool folder = S_ISDIR(info.st_mode);
    if (!setting.OwnedByUser(info) && !(folder && setting.Trust.OwnedByRoot(info)))
        return what + " is owned by user " + std::to_string(info.st_uid) +
               (folder ? ", neither by you nor by root" : ", not by you");
    return OthersMayChangeReason(info, what);
}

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
    AccessFileChoice choice;
    if (!setting.ExplicitFile.empty()) {
        const FilePlace place = SplitFilePath(setting.ExplicitFile);
        const std::string text = "The access password file " + setting.ExplicitFile +
                                 " cannot be written.";
        FolderOpening folder = OpenFolderWithoutLinks(place.Folder);
        std::string why = folder.Missing ? "its folder " + place.Folder + " does not exist"
                                         : std::move(folder.Error);
        if (place.Name.empty()) why = "it names a folder";
        struct stat info {};
        if (why.empty() && ::fstat(folder.Fd.Get(), &info) != 0)
            why = "its folder " + folder.Path + " cannot be examined: " + SystemReason(errno);
        if (why.empty()) why = WriterOwnerProblem(info, "its folder " + folder.Path, setting);
        if (!why.empty()) {
            choice.Error = WithReason(text, why);
            return choice;
        }
        choice.File = (folder.Path == "/" ? "" : folder.Path) + "/" + place.Name;
        choice.Folder = std::move(folder.Fd);
        choice.Name = place.Name;
        return choice;
    }
    if (!setting.Root) {
        choice.Error =
            "Setting an access password needs root: run the command with sudo. The program "
            "uses only a password file that root alone can change.";
        return choice;
    }
    const std::string name(AccessPasswords::FileName);
    const std::vector<AccessFilePlace> places =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    if (FolderOpening program = OpenTrustedFolder(setting.ProgramDir, setting.Trust, true);
        program.Fd) {
        choice.File = places[0].File;
        choice.Folder = std::move(program.Fd);
        choice.Name = name;
        return choice;
    }
    // Made for every user to read the file in; a umask must not take that away.
    std::string dir = setting.SystemDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const bool made = ::mkdir(dir.c_str(), 0755) == 0;
    const int madeError = errno;
    if (made) ::chmod(dir.c_str(), 0755);
    FolderOpening system = OpenTrustedFolder(dir, setting.Trust, false);
    if (system.Missing) {
        choice.Error = WithReason("Cannot create the folder " + dir + " for the access passwords.",
                                  SystemReason(made ? ENOENT : madeError));
    } else if (!system.Fd) {
        choice.Error = "The folder " + dir + " cannot hold the access passwords: " +
                       system.Error + ".";
    } else {
        choice.File = places[1].File;
        choice.Folder = std::move(system.Fd);
        choice.Name = name;
    }
    return choice;
}

int SetAccessPassword(int level, const AccessFileSetting& setting, PasswordInput& input,
                      std::ostream& out, std::ostream& err, HashLimits limits) {
    const AccessFileChoice choice = ChooseAccessFile(setting);
    if (choice.File.empty()) {
        err << choice.Error << '\n';
        return 1;
    }
    const auto fileProblem = [&setting](const struct stat& info) {
        return WriterOwnerProblem(info, "it", setting);
    };
    AccessPasswords passwords;
    // A refused file is not replaced: a damaged one may hold the other level's only hash, and
    // one others could change may hold a hash that is not root's, which a rewrite as root
    // would make trusted.
    if (const AccessPasswords::FileResult existing =
            passwords.ReadFrom(choice.Folder.Get(), choice.Name, choice.File, fileProblem);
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
    // Typing took a person's time: what is at the name now is judged again, and a link
    // planted meanwhile refuses the save.
    if (const std::string error = passwords.SaveIn(
            choice.Folder.Get(), choice.Name, choice.File,
            [&fileProblem](const struct stat* info) {
                return info == nullptr ? std::string() : fileProblem(*info);
            });
        !error.empty()) {
        err << error << '\n';
        return 1;
    }
    out << "The access password of level " << levelText << " is set in " << choice.File << ".\n";
    // A file named by hand may lie where the program does not look, or be one it ignores.
    const std::vector<AccessFilePlace> read =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    AccessPasswords used;
    used.Search(read, setting.Trust);
    if (used.Source() != choice.File) {
        out << "The program does not use this file: it reads only " << read[0].File << " and "
            << read[1].File
            << ", each only when root alone can change it and every folder on its path, "
               "reached without a symbolic link.\n";
    }
    return 0;
}

}  // namespace zel
