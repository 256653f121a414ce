#pragma once
// The signals that end a program by default (kEndingSignals) held back in
// the calling thread for the life of the object, then let through: one that came meanwhile
// acts once the object is gone, as it would have. Nested holds let them through only at the
// end of the outermost.

#include <signal.h>

namespace zel {

class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_{};
    bool held_ = false;
};

}  // namespace zel
