/*
 * Blocks the ending signals in the calling thread and saves the mask they replaced; the destructor
 * restores that mask only when blocking succeeded, so the outermost nested hold is what unblocks.
 */
#include "platform/EndingSignalsHeld.h"

#include <pthread.h>

#include "platform/Signals.h"

namespace zel {

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kEndingSignals) sigaddset(&ending, signal);
    held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &before_) == 0;
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (held_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace zel
