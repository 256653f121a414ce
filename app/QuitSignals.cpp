#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>

#include "platform/Signals.h"

namespace zel {

QuitSignals::QuitSignals(std::function<void(int signal)> received, bool held)
    : pipe_(kQuitRequestSignals),
      notifier_(pipe_.ReadFd(), QSocketNotifier::Read),
      received_(std::move(received)),
      held_(held) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
        for (int signal : pipe_.Take()) {
            if (!held_) {
                received_(signal);
                continue;
            }
            if (kept_ == 0) kept_ = signal;
            // Every loop ends, and one started later returns at once (the application's own
            // loop resets this when it starts).
            QCoreApplication::exit(1);
        }
    });
}

void QuitSignals::Release() {
    held_ = false;
    if (kept_ == 0) return;
    QTimer::singleShot(0, &notifier_, [this, signal = kept_] { received_(signal); });
    kept_ = 0;
}

}  // namespace zel
