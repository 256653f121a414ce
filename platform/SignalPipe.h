#pragma once
// Signals turned into bytes on a pipe, for an event loop to read: the handler only writes the
// signal's number (nothing else is safe inside a handler) and the loop does the work when it
// next runs. One instance at a time; its end restores the handlers it replaced.

#include <csignal>
#include <span>
#include <vector>

namespace zel {

class SignalPipe {
public:
    // Installs the handler for each of `numbers`; throws std::runtime_error when the pipe or
    // a handler cannot be set up, or another SignalPipe is alive.
    explicit SignalPipe(std::span<const int> numbers);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Readable whenever a signal has arrived and not been taken.
    int ReadFd() const { return readFd_; }
    // The signals that arrived since the last call, in order; empty when none.
    std::vector<int> Take();

private:
    // Puts the old handlers back and closes the pipe.
    void Restore();

    struct Replaced {
        int signal;
        struct sigaction action;
    };
    int readFd_ = -1;
    std::vector<Replaced> replaced_;
};

// A write past the file size limit then fails with its error (EFBIG), which the writer
// reports, instead of ending the program without a word.
void IgnoreFileSizeSignal();

}  // namespace zel
