// The password prompt on a real pseudo-terminal, in a child process: a signal while the echo
// is off gives the echo back and then ends the program as the signal would; a password typed
// to the end leaves the terminal and the signal handlers as they were.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "app/logic/workflows/AccessPasswordCommand.h"

namespace zel::test {
namespace {

using namespace std::chrono;

constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
    int master = -1;
    int slave = -1;
};

// The prompt in a child whose standard input is the pty's terminal; the signals as a shell
// leaves them.
pid_t StartPrompt(const Pty& pty) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::dup2(pty.slave, STDIN_FILENO);
    for (int signal : kPromptSignals) ::signal(signal, SIG_DFL);
    std::ostringstream prompts;
    StdinPasswordInput input(prompts);
    const std::optional<std::string> typed = input.ReadPassword("New access password: ");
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
    for (int signal : kPromptSignals) {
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
