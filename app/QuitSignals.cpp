#include "app/QuitSignals.h"

#include <csignal>
#include <utility>

namespace zel {

QuitSignals::QuitSignals(std::function<void(int signal)> received, bool held)
    : pipe_({SIGTERM, SIGINT, SIGHUP}),
      notifier_(pipe_.ReadFd(), QSocketNotifier::Read),
      received_(std::move(received)) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
        for (int signal : pipe_.Take()) received_(signal);
    });
    notifier_.setEnabled(!held);
}

void QuitSignals::Release() { notifier_.setEnabled(true); }

}  // namespace zel
