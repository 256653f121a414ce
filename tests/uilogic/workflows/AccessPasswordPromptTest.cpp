// The password prompt on a real pseudo-terminal, in a child process: a signal while the echo
// is off gives the echo back and then ends the program as the signal would; Ctrl+Z gives it
// back and stops the program, which takes it away again and shows the prompt again when it
// goes on; a password typed to the end leaves the terminal and the signal handlers as they
// were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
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

// The prompt in a child whose standard input and error are the pty's terminal; the signals as
// a shell leaves them, in a process group of its own as a shell's job is (a process group
// without a parent outside it in the session is not stopped by Ctrl+Z).
pid_t StartPrompt(Pty& pty) {
    ::fcntl(pty.master, F_SETFL, ::fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setpgid(0, 0);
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
