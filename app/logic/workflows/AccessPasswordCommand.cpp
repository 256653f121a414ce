#include "app/logic/workflows/AccessPasswordCommand.h"

#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/EndingSignalsHeld.h"
#include "platform/FolderWalk.h"
#include "platform/LockHolders.h"
#include "platform/MessageText.h"
#include "platform/Signals.h"
#include "platform/Text.h"

namespace zel {

namespace {

// The terminal as it was before the echo went off, and as it is with the echo off, for the
// signal handlers.
termios g_withEcho{};
termios g_withoutEcho{};
// Set while a prompt reads: the echo is to be off while the program is in the foreground.
volatile sig_atomic_t g_promptActive = 0;
// Set while the terminal is without echo by this program's doing.
volatile sig_atomic_t g_echoIsOff = 0;
// Set when the program went on after a stop at the prompt: the prompt is shown again.
volatile sig_atomic_t g_resumed = 0;
constexpr std::size_t kPromptSignalCount = std::size(kEndingSignals) + std::size(kStopSignals);

// Whether the program runs in the background of the terminal that is its standard input (a
// terminal that is not its controlling one has no foreground: never). Safe in a handler.
bool InBackground() {
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    return foreground > 0 && foreground != ::getpgrp();
}

// The echo back, and whatever was typed and not read dropped, so that half a password never
// reaches the shell. Safe in a handler.
void GiveEchoBack() {
    if (g_echoIsOff == 0) return;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_withEcho);
    // TCSAFLUSH empties the line being typed; typing the terminal has taken in and not yet
    // handed to that line goes too.
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    g_echoIsOff = 0;
}

extern "C" void RestoreEchoAndEnd(int signal) {
    GiveEchoBack();
    // The handler is gone (SA_RESETHAND): the signal, raised again, ends the program as it
    // would have without the prompt.
    ::raise(signal);
}

extern "C" void RestoreEchoAndStop(int signal);

struct sigaction StopAction() {
    struct sigaction action {};
    action.sa_handler = RestoreEchoAndStop;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    // The wait for the typed line ends at the signal (see ReadTerminalLine), and the prompt
    // is shown again.
    action.sa_flags = 0;
    return action;
}

// Ctrl+Z (or a background read or write) at the prompt: the shell gets its terminal back with
// the echo on, the program stops as it would have. When it goes on in the foreground, the echo
// goes off again; in the background (bg) the terminal stays the shell's, and the prompt stops
// the program again before it reads (see TakeTerminal).
extern "C" void RestoreEchoAndStop(int signal) {
    const int saved = errno;
    GiveEchoBack();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signal, &stop, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);  // stops here, until SIGCONT
    const struct sigaction again = StopAction();
    ::sigaction(signal, &again, nullptr);
    if (g_promptActive != 0 && !InBackground()) {
        g_echoIsOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_withoutEcho) != 0) g_echoIsOff = 0;
    }
    g_resumed = 1;
    errno = saved;
}

// The prompt's signal handlers for the life of the object, and the terminal as it was at the
// end. Ctrl+C (or a SIGTERM, SIGHUP or SIGQUIT) meanwhile gives the echo back before the
// program ends; Ctrl+Z gives it back before the program stops. The echo itself goes off in
// ReadTerminalLine.
class EchoOff {
public:
    EchoOff() {
        if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        g_withEcho = saved_;
        g_withoutEcho = saved_;
        g_withoutEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_resumed = 0;
        g_echoIsOff = 0;
        struct sigaction ending {};
        ending.sa_handler = RestoreEchoAndEnd;
        sigemptyset(&ending.sa_mask);
        for (int signal : kEndingSignals) sigaddset(&ending.sa_mask, signal);
        for (int signal : kStopSignals) sigaddset(&ending.sa_mask, signal);
        ending.sa_flags = SA_RESETHAND;
        const struct sigaction stop = StopAction();
        std::size_t i = 0;
        for (int signal : kEndingSignals) Install(i++, signal, ending);
        for (int signal : kStopSignals) Install(i++, signal, stop);
        handlers_ = true;
        g_promptActive = 1;
    }
    ~EchoOff() {
        g_promptActive = 0;
        // Set back even when the program was stopped meanwhile (in the background, until it
        // is brought back); a stop that gave the echo back already leaves nothing to do.
        while (g_echoIsOff != 0) {
            if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_) == 0 || errno != EINTR)
                g_echoIsOff = 0;
        }
        if (!handlers_) return;
        for (std::size_t i = 0; i < kPromptSignalCount; ++i)
            ::sigaction(signals_[i], &replaced_[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    void Install(std::size_t i, int signal, const struct sigaction& action) {
        signals_[i] = signal;
        ::sigaction(signal, nullptr, &replaced_[i]);
        // A signal the program was told to ignore (nohup) stays ignored.
        if (replaced_[i].sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }

    termios saved_{};
    int signals_[kPromptSignalCount] = {};
    struct sigaction replaced_[kPromptSignalCount] {};
    bool handlers_ = false;
};

// Runs `call` with the signals of `mask` as the only ones held: the stops are taken while it
// runs.
template <typename Call>
auto WithMask(const sigset_t& mask, Call call) {
    sigset_t held;
    ::pthread_sigmask(SIG_SETMASK, &mask, &held);
    const auto result = call();
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &held, nullptr);
    errno = error;
    return result;
}

// The echo off for the prompt. In the background the terminal is the shell's: setting it
// stops the program (SIGTTOU, the kernel's job control) until it is brought to the foreground,
// where the stop's handler takes the echo away. False when the terminal cannot be set (it hung
// up, or the program runs in the background with no shell left to bring it back).
bool TakeTerminal(const sigset_t& waiting) {
    while (g_echoIsOff == 0) {
        // Marked before the change, while the stops are held: a signal that comes once the
        // change is made gives the echo back (and a stop clears the mark, so that the terminal
        // is taken again when the program goes on).
        const bool background = InBackground();
        if (!background) g_echoIsOff = 1;
        const int result = WithMask(
            waiting, [] { return ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_withoutEcho); });
        if (result != 0 && errno != EINTR) {
            g_echoIsOff = 0;
            return false;
        }
        // Set from the background all the same: SIGTTOU is ignored, there is no job control.
        if (result == 0 && background) g_echoIsOff = 1;
    }
    return true;
}

// One line typed on the terminal of standard input, without its line end; nullopt when the
// input ended before anything was typed. `prompt` shows the prompt, again after a stop.
std::optional<std::string> ReadTerminalLine(const std::function<void()>& prompt) {
    // A stop is taken only while the program waits for the terminal or reads it, so that the
    // wait always ends after it and the prompt is shown again, wherever the stop came.
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : kStopSignals) sigaddset(&stops, signal);
    sigset_t waiting;
    if (::pthread_sigmask(SIG_BLOCK, &stops, &waiting) != 0) return std::nullopt;
    struct Unblock {
        const sigset_t& mask;
        ~Unblock() { ::pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } unblock{waiting};
    std::string line;
    for (;;) {
        if (g_promptActive != 0 && !TakeTerminal(waiting)) return std::nullopt;
        if (g_resumed != 0) {
            g_resumed = 0;
            // The stop dropped what was typed before it: the password is typed again whole.
            line.clear();
            prompt();
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, &waiting) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // A line, or the end, is there: reading it byte by byte does not wait. In the
        // background the read stops the program (SIGTTIN) until it is brought back; it fails
        // only where no stop can help (the terminal hung up, no shell is left).
        char c = 0;
        const ssize_t n = WithMask(waiting, [&c] { return ::read(STDIN_FILENO, &c, 1); });
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (line.empty()) return std::nullopt;
            return line;
        }
        if (c == '\n') return line;
        line += c;
    }
}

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

// "process 77 (su) of user 1001": its command and its real user, the one who started it; its
// four users too where they differ.
std::string HolderName(const LockHolder& holder) {
    std::string name = "process " + std::to_string(holder.Pid);
    if (!holder.Command.empty()) name += " (" + holder.Command + ")";
    const ProcessUsers& users = holder.Users;
    name += users.Real == 0 ? " of root" : " of user " + std::to_string(users.Real);
    if (!users.AllAre(users.Real))
        name += " (user ids " + std::to_string(users.Real) + " " + std::to_string(users.Effective) +
                " " + std::to_string(users.Saved) + " " + std::to_string(users.FileSystem) + ")";
    return name;
}

// What a look at the holders of the folder's lock found.
struct HolderLook {
    std::string Refusal;  // why the command does not wait for them; empty: it waits
    // The refusal may be a holder that let go (and ended) between the try and the look.
    bool Passing = false;
    std::optional<LockHolder> Holder;  // the one named while the command waits
};

HolderLook Refused(std::string why, bool passing = false) {
    HolderLook look;
    look.Refusal = std::move(why);
    look.Passing = passing;
    return look;
}

// Waits only for holders whose four users are all the running user's or all root's and that
// still hold the lock where that can be seen. The lock is the folder's, and every user who may
// read the folder may take it, and keep it through an exec of a set-user-id program.
HolderLook LookAtHolders(const std::optional<std::vector<pid_t>>& holders,
                         std::span<const LockedFile> names, const AccessFileSetting& setting) {
    const std::string unnamed = "the folder is locked by a process that cannot be named";
    const std::string unknown =
        ", so it may be another user's, not a run of this command; nothing was written";
    if (!holders) return Refused(unnamed + " (/proc/locks cannot be read)" + unknown);
    if (holders->empty()) return Refused(unnamed + " (it is not in /proc/locks)" + unknown, true);
    HolderLook look;
    for (const pid_t pid : *holders) {
        if (pid <= 0)
            return Refused(unnamed + " (/proc/locks does not give its process)" + unknown);
        const std::optional<LockHolder> holder = setting.DescribeHolder(pid, names);
        if (!holder)
            return Refused("the folder is locked by process " + std::to_string(pid) +
                               ", whose user cannot be read" + unknown,
                           true);
        if (!holder->Users.AllAre(0) && !holder->Users.AllAre(::geteuid()))
            return Refused("the folder is locked by " + HolderName(*holder) +
                           ", not by a run of this command; nothing was written");
        // The pid /proc/locks gives is the one that took the lock: a process that got it after
        // the holder ended is no holder, and would be waited for without end.
        if (holder->Lock == LockHolder::Holding::DoesNotHold)
            return Refused(unnamed + " (/proc/locks names " + HolderName(*holder) +
                               ", which does not hold the lock)" + unknown,
                           true);
        if (!look.Holder) look.Holder = holder;
    }
    return look;
}

// What the command says while it waits for `holder`.
std::string WaitingLine(const LockHolder& holder) {
    if (holder.RunsThisProgram)
        return "Waiting for another --set-access-password run (process " +
               std::to_string(holder.Pid) + ") to finish.";
    return "Waiting for " + HolderName(holder) + " to let go of the folder's lock.";
}

// Takes the exclusive lock of the file's folder. While a process wholly of the running user or
// of root holds it, waits (naming the process): another run of the command, or a tool of
// root's. Empty when taken, else why not.
std::string LockFolder(const AccessFileChoice& choice, const AccessFileSetting& setting,
                       std::ostream& err) {
    using namespace std::chrono_literals;
    const int folder = choice.Folder.Get();
    const std::string cannot = "The access password file " + choice.File + " cannot be written.";
    std::optional<std::vector<LockedFile>> names;
    std::string told;
    // A holder that let go between the try and the look at it is no holder: the lock is tried
    // again at once, a few times, before the look counts.
    int passing = 0;
    for (;;) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0) return {};
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK)
            return WithReason(cannot, "its folder cannot be locked: " + SystemReason(errno));
        if (!names) names = LockNamesOf(folder);
        if (names->empty())
            return WithReason(cannot, "its folder cannot be examined: " + SystemReason(errno));
        const HolderLook look = LookAtHolders(FlockHolders(*names), *names, setting);
        if (!look.Refusal.empty() && look.Passing && ++passing < 4) continue;
        passing = 0;
        if (!look.Refusal.empty()) return WithReason(cannot, look.Refusal);
        // The holder is looked at again at every try: one that is replaced by another user's
        // is not waited for.
        if (std::string line = WaitingLine(*look.Holder); line != told) {
            err << line << std::endl;
            told = std::move(line);
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Whether the name holds (`now`; nullptr: nothing) the file that was read (`before`; none:
// nothing was there): the same file, its size, its last change and its bytes unchanged. The
// bytes count where the change time cannot tell (a file system with whole seconds, an edit in
// the second of the read).
bool SameFile(const struct stat* now, const std::optional<struct stat>& before,
              const std::string& bytesBefore, const AccessFileChoice& choice,
              const AccessFileSetting& setting) {
    if (now == nullptr || !before) return now == nullptr && !before;
    const timespec changed = setting.ChangeTime(*now);
    const timespec changedBefore = setting.ChangeTime(*before);
    if (now->st_dev != before->st_dev || now->st_ino != before->st_ino ||
        now->st_size != before->st_size || changed.tv_sec != changedBefore.tv_sec ||
        changed.tv_nsec != changedBefore.tv_nsec)
        return false;
    return AccessFileBytes(choice.Folder.Get(), choice.Name, *now) == bytesBefore;
}

// When the file written is one of the two places the program reads and the other holds a
// trusted file with other hashes, says so (and returns true): a copy of the program that
// finds that one first still uses its passwords.
bool TellOtherPlace(const AccessPasswords& written, const AccessFileSetting& setting,
                    std::ostream& out) {
    const std::vector<AccessFilePlace> places =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    const auto same = [&written](const AccessPasswords& other) {
        for (int level = 1; level <= AccessPasswords::LevelCount; ++level) {
            if (other.Hash(level) != written.Hash(level)) return false;
        }
        return true;
    };
    AccessPasswords found[2];
    bool loaded[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        loaded[i] = found[i].Load(places[i].File, setting.Trust, places[i].ProgramFolder).State ==
                    AccessPasswords::FileState::Loaded;
    }
    // The hashes carry a random salt: equal ones are the file just written.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t other = 1 - i;
        if (!loaded[i] || !same(found[i]) || !loaded[other] || same(found[other])) continue;
        if (places[other].ProgramFolder) {
            out << "This copy of the program still uses " << places[other].File
                << ", which holds other access passwords and is read first; set the password "
                   "there too.\n";
        } else {
            out << "Copies of the program run from elsewhere still use " << places[other].File
                << ", which holds other access passwords; set the password there too, with "
                   "--access-file "
                << places[other].File << ".\n";
        }
        return true;
    }
    return false;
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
        const auto show = [this, prompt] { prompts_ << prompt << std::flush; };
        show();
        EchoOff quiet;
        // Read from the terminal itself: the stream would take an interrupted read for the
        // end of the input.
        std::optional<std::string> typed = ReadTerminalLine(show);
        if (!typed) return std::nullopt;
        line = std::move(*typed);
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
    // One run at a time, from reading the file to replacing it: a second run started
    // meanwhile would read the hashes before this one's change and write them back without
    // it. The lock is the folder's descriptor's, and goes with it.
    if (const std::string error = LockFolder(choice, setting, err); !error.empty()) {
        err << error << '\n';
        return 1;
    }
    const auto fileProblem = [&setting](const struct stat& info) {
        return WriterOwnerProblem(info, "it", setting);
    };
    // The file as it was read (none: there was none) and its bytes, for the check before it
    // is replaced.
    std::optional<struct stat> readInfo;
    std::string readBytes;
    AccessPasswords passwords;
    // A refused file is not replaced: a damaged one may hold the other level's only hash, and
    // one others could change may hold a hash that is not root's, which a rewrite as root
    // would make trusted.
    if (const AccessPasswords::FileResult existing = passwords.ReadFrom(
            choice.Folder.Get(), choice.Name, choice.File,
            [&](int, const struct stat& info) {
                readInfo = info;
                return fileProblem(info);
            },
            &readBytes);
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
    // Ctrl+C (or a SIGTERM, SIGHUP, SIGQUIT) during the save acts once the command has said
    // what became of it: a password written without a word would leave the administrator
    // guessing which one holds.
    const EndingSignalsHeld held;
    struct Said {
        std::ostream& out;
        std::ostream& err;
        ~Said() {
            out.flush();
            err.flush();
        }
    } said{out, err};
    // Typing took a person's time: what is at the name now is judged again, and a link
    // planted meanwhile refuses the save. A hand edit takes no lock: a file that is no longer
    // the one read is not replaced, or its change would be lost.
    if (const std::string error = passwords.SaveIn(
            choice.Folder.Get(), choice.Name, choice.File,
            [&](const struct stat* info) {
                if (info != nullptr)
                    if (std::string why = fileProblem(*info); !why.empty()) return why;
                if (!SameFile(info, readInfo, readBytes, choice, setting))
                    return std::string(
                        "it changed meanwhile, after it was read; nothing was written: run the "
                        "command again");
                return std::string();
            });
        !error.empty()) {
        err << error << '\n';
        return 1;
    }
    out << "The access password of level " << levelText << " is set in " << choice.File << ".\n";
    if (TellOtherPlace(passwords, setting, out)) return 0;
    // A file named by hand may lie where the program does not look, or be one it ignores.
    const std::vector<AccessFilePlace> read =
        AccessPasswords::SearchFiles(setting.ProgramDir, setting.SystemDir);
    AccessPasswords used;
    used.Search(read, setting.Trust);
    if (used.Source() == choice.File) return 0;
    for (const AccessFileRefusal& refusal : used.Refusals()) {
        if (refusal.File != choice.File) continue;
        out << "The program does not use this file: " << refusal.Reason << ".\n";
        return 0;
    }
    out << "The program does not use this file: it reads only " << read[0].File << " and "
        << read[1].File
        << ", each only when root alone can change it and every folder on its path, reached "
           "without a symbolic link, none of them on a file system mounted nosuid.\n";
    return 0;
}

}  // namespace zel
