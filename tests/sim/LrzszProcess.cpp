#include "tests/sim/LrzszProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace zel::sim {

// Finds and runs lrzsz tools as child processes. Find searches PATH ("/usr/bin:/bin" when it is
// unset) for the first executable of that name; the constructor forks and execs with the socket on
// stdin and stdout, and Wait or the destructor reaps the child, after which pid_ is -1 so neither
// acts twice.
std::string LrzszProcess::Find(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

LrzszProcess::LrzszProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder, int fd, bool withStderr) {
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string where = folder.string();

    pid_ = ::fork();
    // The parent returns here; when fork fails pid_ stays -1 and Started reports false.
    if (pid_ != 0) return;
    // Child: only async-signal-safe calls until exec.
    const int devnull = ::open("/dev/null", O_WRONLY);
    // Exit code 126 marks a folder that could not be entered, and 127 below marks a program that
    // would not start.
    if (::chdir(where.c_str()) != 0) ::_exit(126);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    if (withStderr)
        ::dup2(fd, 2);
    else if (devnull >= 0)
        ::dup2(devnull, 2);
    // Leaves the child only descriptors 0 to 2, so it holds no other socket or file of the test
    // process open.
    for (int i = 3; i < 1024; ++i) ::close(i);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

LrzszProcess::~LrzszProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void LrzszProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int LrzszProcess::Wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            // A child ended by a signal gives -1, like one killed at the deadline.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace zel::sim
