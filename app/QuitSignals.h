#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the window thread: the handler writes the signal to a
// pipe (zel::SignalPipe) and a socket notifier hands it to `received` when the event loop next
// runs, also inside a device operation's waits, which pump events.

#include <QSocketNotifier>
#include <functional>

#include "platform/SignalPipe.h"

namespace zel {

class QuitSignals {
public:
    // From now on the three signals no longer end the program by their default action.
    // `held`: they wait (in the pipe) until Release(), for a window still starting up.
    explicit QuitSignals(std::function<void(int signal)> received, bool held = false);
    // Hands the signals to `received` from the event loop's next turn on, those that came
    // while they were held first.
    void Release();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    SignalPipe pipe_;
    QSocketNotifier notifier_;
    std::function<void(int)> received_;
};

}  // namespace zel
