#pragma once
// SIGTERM, SIGINT and SIGHUP (zel::kQuitRequestSignals; SIGQUIT keeps its default action) as
// events of the window thread: the handler writes the signal to a pipe (zel::SignalPipe) and a
// socket notifier hands it to `received` when the event loop next runs, also inside a device
// operation's waits, which pump events.

#include <QSocketNotifier>
#include <functional>

#include "platform/SignalPipe.h"

namespace zel {

class QuitSignals {
public:
    // From now on the three signals no longer end the program by their default action.
    // `held`: for a window still starting up, the first signal is kept until Release(), and
    // each one ends every event loop running or started before then, so that a box of the
    // start-up (an error where nobody sees the window) waits for no one.
    explicit QuitSignals(std::function<void(int signal)> received, bool held = false);
    // Hands the signals to `received`: the one kept while held on the event loop's next turn,
    // the others as they come.
    void Release();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    SignalPipe pipe_;
    QSocketNotifier notifier_;
    std::function<void(int)> received_;
    bool held_;
    int kept_ = 0;  // the first signal while held
};

}  // namespace zel
