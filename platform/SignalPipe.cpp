/*
 * Turns each installed signal into one byte, its number, which WriteSignal writes to a
 * non-blocking pipe; the event loop polls the read end and drains it with Take. The write end sits
 * in g_writeFd so the handler can reach it, and the constructor claims that slot with a
 * compare-exchange, so a second live SignalPipe fails. Restore puts the handlers back before it
 * clears the slot and closes the pipe.
 */
#include "platform/SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace zel {

namespace {

// The write end, for the handler; -1 while no SignalPipe is alive.
std::atomic<int> g_writeFd{-1};

extern "C" void WriteSignal(int signal) {
    // The handler interrupts arbitrary code, so the errno that write may change is put back.
    const int saved = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds enough to wake the loop; the byte may go.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::span<const int> numbers) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("The signal pipe could not be made.");
    int none = -1;
    if (!g_writeFd.compare_exchange_strong(none, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error("Only one signal pipe may be installed.");
    }
    readFd_ = fds[0];
    for (int signal : numbers) {
        struct sigaction action {};
        action.sa_handler = WriteSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls go on: the work happens later, in the loop.
        action.sa_flags = SA_RESTART;
        Replaced old{signal, {}};
        if (::sigaction(signal, &action, &old.action) != 0) {
            // A throwing constructor runs no destructor, so the handlers already installed, the
            // pipe and the slot are released here.
            Restore();
            throw std::runtime_error("A signal handler could not be installed.");
        }
        replaced_.push_back(old);
    }
}

SignalPipe::~SignalPipe() { Restore(); }

void SignalPipe::Restore() {
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
        ::sigaction(it->signal, &it->action, nullptr);
    replaced_.clear();
    // The slot is emptied before the close, so a handler that still runs finds -1 rather than a
    // closed or reused descriptor.
    const int writeFd = g_writeFd.exchange(-1);
    if (writeFd >= 0) ::close(writeFd);
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
}

std::vector<int> SignalPipe::Take() {
    std::vector<int> taken;
    unsigned char bytes[64];
    for (;;) {
        // The pipe is non-blocking, so the loop ends on EAGAIN once it is empty; bytes keep their
        // arrival order, for example SIGINT then SIGTERM give {2, 15}.
        const ssize_t n = ::read(readFd_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        taken.insert(taken.end(), bytes, bytes + n);
    }
    return taken;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace zel
