// The password prompt on a real pseudo-terminal, in a child process: a signal while the echo
// is off gives the echo back, drops what was typed and then ends the program as the signal
// would; Ctrl+Z gives it back and stops the program, which takes it away again and shows the
// prompt again when it goes on in the foreground; in the background the prompt stops until it
// is brought back; a password typed to the end leaves the terminal and the signal handlers as
// they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "app/logic/workflows/AccessPasswordCommand.h"

namespace zel::test {
namespace {

using namespace std::chrono;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr char kPrompt[] = "New access password: ";

// What the child tells with its exit status when it was not ended by a signal.
enum ChildEnd { kReadBack = 0, kNothingRead = 2, kEchoStillOff = 3, kHandlerLeft = 4 };

struct Pty {
    Pty() { EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    bool Echo() const {
        termios mode{};
        return ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
    }
    // What the child wrote to the terminal so far (its prompts).
    std::string Shown() {
        char bytes[256];
        for (;;) {
            const ssize_t n = ::read(master, bytes, sizeof bytes);
            if (n <= 0) break;
            shown.append(bytes, static_cast<std::size_t>(n));
        }
        return shown;
    }
    int master = -1;
    int slave = -1;
    std::string shown;
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The prompt, in a child process whose standard input and error are the pty's terminal, with
// the signals as a shell leaves them; its exit status tells what it read (ChildEnd).
[[noreturn]] void RunPrompt(const Pty& pty) {
    // SIGQUIT ends the child without a core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::dup2(pty.slave, STDIN_FILENO);
    ::dup2(pty.slave, STDERR_FILENO);
    for (int signal : kPromptSignals) ::signal(signal, SIG_DFL);
    StdinPasswordInput input(std::cerr);
    const std::optional<std::string> typed = input.ReadPassword(kPrompt);
    if (!typed) ::_exit(kNothingRead);
    termios mode{};
    if (::tcgetattr(STDIN_FILENO, &mode) != 0 || (mode.c_lflag & ECHO) == 0) ::_exit(kEchoStillOff);
    for (int signal : kPromptSignals) {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        if (now.sa_handler != SIG_DFL) ::_exit(kHandlerLeft);
    }
    ::_exit(*typed == "secret" ? kReadBack : kNothingRead);
}

// The prompt in a process group of its own, as a shell's job is (a process group without a
// parent outside it in the session is not stopped by Ctrl+Z); the pty is not its controlling
// terminal.
pid_t StartPrompt(Pty& pty) {
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setpgid(0, 0);
    RunPrompt(pty);
}

// A session of its own on the pty, as a terminal window gives a shell: its leader (this
// function's child, the "shell") has the pty as its controlling terminal and runs the prompt as
// a job in a process group of its own, in the foreground. At each stop of the job the shell
// writes to `report` how it stopped and whether the terminal echoes, takes the terminal back and
// makes the next of `moves`: 'b' lets the job go on in the background (bg), 'f' gives it the
// terminal and lets it go on (fg). With `detach`, the shell first takes the terminal from the
// running job once a byte arrives on `control`. At the job's end it writes how it ended.
pid_t StartPromptInSession(Pty& pty, const std::string& moves, bool detach, int report,
                           int control) {
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    const pid_t shell = ::fork();
    if (shell != 0) return shell;
    const auto say = [report](const std::string& text) {
        if (::write(report, text.data(), text.size()) < 0) ::_exit(90);
    };
    if (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0) ::_exit(91);
    // A shell hands the terminal to its jobs and takes it back from the background.
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(pty.slave, ::getpgrp());
        RunPrompt(pty);
    }
    ::setpgid(job, job);
    if (detach) {
        char go = 0;
        if (::read(control, &go, 1) != 1) ::_exit(92);
        ::tcsetpgrp(pty.slave, ::getpgrp());
        say("background\n");
    }
    std::size_t next = 0;
    for (;;) {
        int status = 0;
        if (::waitpid(job, &status, WUNTRACED) != job) ::_exit(93);
        if (!WIFSTOPPED(status)) {
            say(WIFEXITED(status) ? "exited " + std::to_string(WEXITSTATUS(status)) + "\n"
                                  : "ended by " + std::to_string(WTERMSIG(status)) + "\n");
            ::_exit(0);
        }
        termios mode{};
        ::tcgetattr(pty.slave, &mode);
        say("stopped by " + std::to_string(WSTOPSIG(status)) +
            ((mode.c_lflag & ECHO) != 0 ? ", echo on\n" : ", echo off\n"));
        ::tcsetpgrp(pty.slave, ::getpgrp());
        const char move = next < moves.size() ? moves[next++] : 'f';
        if (move == 'f') ::tcsetpgrp(pty.slave, job);
        ::kill(-job, SIGCONT);
    }
}

// Waits (a few seconds at most) until `done` holds.
template <typename Done>
bool WaitFor(Done done) {
    const auto deadline = steady_clock::now() + seconds(10);
    while (!done()) {
        if (steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

// The child's wait status, or -1 when it had to be killed.
int EndOf(pid_t child) {
    int status = 0;
    if (WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; })) return status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

TEST(AccessPasswordPromptTest, ASignalWhileTheEchoIsOffGivesItBackAndEndsTheProgram) {
    for (int signal : kEndingSignals) {
        SCOPED_TRACE(::strsignal(signal));
        Pty pty;
        ASSERT_TRUE(pty.Echo());
        const pid_t child = StartPrompt(pty);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        ::kill(child, signal);
        const int status = EndOf(child);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(pty.Echo());
    }
}

// Ctrl+Z at the prompt (or a read or write of a job in the background): the shell has its
// terminal back with the echo on while the program is stopped; SIGCONT (fg) takes the echo
// away again and shows the prompt again, and what is then typed is read.
TEST(AccessPasswordPromptTest, AStopGivesTheEchoBackAndGoingOnTakesItAwayAgain) {
    for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(::strsignal(signal));
        Pty pty;
        const pid_t child = StartPrompt(pty);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        ::kill(child, signal);
        int status = 0;
        EXPECT_TRUE(
            WaitFor([&] { return ::waitpid(child, &status, WUNTRACED | WNOHANG) == child; }));
        EXPECT_TRUE(WIFSTOPPED(status)) << status;
        EXPECT_TRUE(pty.Echo());

        ::kill(child, SIGCONT);
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        EXPECT_TRUE(WaitFor([&] { return Count(pty.Shown(), kPrompt) == 2; })) << pty.Shown();
        ASSERT_EQ(::write(pty.master, "secret\n", 7), 7);
        status = EndOf(child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), kReadBack);
        EXPECT_TRUE(pty.Echo());
    }
}

// What the terminal still holds for a reader once the prompt is stopped or gone: the line typed
// so far, ended by a line end typed now (only the line end when it was dropped).
std::string LeftToRead(const Pty& pty) {
    if (::write(pty.master, "\n", 1) != 1) return "(cannot type)";
    pollfd input{pty.slave, POLLIN, 0};
    if (::poll(&input, 1, 10000) != 1) return "(nothing arrived)";
    char bytes[256];
    const ssize_t n = ::read(pty.slave, bytes, sizeof bytes);
    return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : "(nothing read)";
}

// Another process's signal while half a password is typed: the echo comes back and what was
// typed is dropped, so that none of it reaches the shell, which would show it and keep it in
// its history. After a stop the password is typed again whole.
TEST(AccessPasswordPromptTest, ASignalDropsWhatWasTypedBeforeIt) {
    for (int signal : kPromptSignals) {
        SCOPED_TRACE(::strsignal(signal));
        const bool stops = signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
        Pty pty;
        const pid_t child = StartPrompt(pty);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        ASSERT_EQ(::write(pty.master, "sec", 3), 3);
        ::kill(child, signal);
        int status = 0;
        if (stops) {
            EXPECT_TRUE(
                WaitFor([&] { return ::waitpid(child, &status, WUNTRACED | WNOHANG) == child; }));
            EXPECT_TRUE(WIFSTOPPED(status)) << status;
        } else {
            status = EndOf(child);
            EXPECT_TRUE(WIFSIGNALED(status)) << status;
        }
        EXPECT_TRUE(pty.Echo());
        EXPECT_EQ(LeftToRead(pty), "\n");
        if (!stops) continue;
        ::kill(child, SIGCONT);
        EXPECT_TRUE(WaitFor([&] { return Count(pty.Shown(), kPrompt) == 2; })) << pty.Shown();
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        ASSERT_EQ(::write(pty.master, "secret\n", 7), 7);
        status = EndOf(child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), kReadBack);
    }
}

// A job of a shell in the background wants the terminal: it stops (as the kernel stops a
// background job that reads or sets its terminal) instead of ending, with the terminal left to
// the shell, echo on; brought back with fg it takes the echo away and shows the prompt again.
TEST(AccessPasswordPromptTest, InTheBackgroundThePromptStopsUntilItIsBroughtBack) {
    struct Case {
        const char* what;
        bool detach;        // the shell takes the terminal from the waiting prompt first
        std::string moves;  // at each stop: 'b' bg, 'f' fg
        std::string typed;  // then typed on the terminal
        std::string stops;  // what the shell says
    };
    const std::string tstp = std::to_string(SIGTSTP);
    const std::string ttin = std::to_string(SIGTTIN);
    const std::string ttou = std::to_string(SIGTTOU);
    const Case cases[] = {
        // Setting the terminal from the background stops it before it reads.
        {"Ctrl+Z, bg, fg", false, "bf", "\x1a",
         "stopped by " + tstp + ", echo on\nstopped by " + ttou + ", echo on\n"},
        {"put in the background while it waits, a line typed", true, "f", "x\n",
         "background\nstopped by " + ttin + ", echo on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        int report[2];
        int control[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(control, O_CLOEXEC), 0);
        const pid_t shell = StartPromptInSession(pty, c.moves, c.detach, report[1], control[0]);
        ASSERT_GT(shell, 0);
        ::close(report[1]);
        ::close(control[0]);
        ::fcntl(report[0], F_SETFL, O_NONBLOCK);
        std::string said;
        const auto heard = [&](const std::string& part) {
            return WaitFor([&] {
                char bytes[256];
                const ssize_t n = ::read(report[0], bytes, sizeof bytes);
                if (n > 0) said.append(bytes, static_cast<std::size_t>(n));
                return said.find(part) != std::string::npos;
            });
        };
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        if (c.detach) {
            ASSERT_EQ(::write(control[1], "g", 1), 1);
            EXPECT_TRUE(heard("background\n")) << said;
        }
        ASSERT_EQ(::write(pty.master, c.typed.data(), c.typed.size()),
                  static_cast<ssize_t>(c.typed.size()));
        EXPECT_TRUE(heard(c.stops)) << said;
        // Brought back: the prompt again, without echo.
        EXPECT_TRUE(WaitFor([&] { return Count(pty.Shown(), kPrompt) == 2; })) << pty.Shown();
        EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
        ASSERT_EQ(::write(pty.master, "secret\n", 7), 7);
        EXPECT_TRUE(heard("exited " + std::to_string(kReadBack) + "\n")) << said;
        EXPECT_EQ(said, c.stops + "exited " + std::to_string(kReadBack) + "\n");
        EXPECT_TRUE(pty.Echo());
        ::close(report[0]);
        ::close(control[1]);
        EXPECT_NE(EndOf(shell), -1);
    }
}

TEST(AccessPasswordPromptTest, APasswordTypedToTheEndLeavesTheTerminalAsItWas) {
    Pty pty;
    const pid_t child = StartPrompt(pty);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WaitFor([&] { return !pty.Echo(); }));
    ASSERT_EQ(::write(pty.master, "secret\n", 7), 7);
    const int status = EndOf(child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kReadBack);
    EXPECT_TRUE(pty.Echo());
}

}  // namespace
}  // namespace zel::test
