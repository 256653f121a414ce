/*
 * Provides the real clock, which reads the steady and system clocks and sleeps the thread, and a
 * virtual one for tests. The virtual clock's steady and wall times change only through Advance,
 * AdvanceTo, Sleep or SetWallNow, each under one mutex.
 */
#include "platform/Clock.h"

#include <thread>

namespace zel {

// Zero or negative durations return at once without a system call.
void SystemClock::Sleep(Millis duration) {
    if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

Clock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

// Steady time starts one hour after its zero point, so Now() minus up to an hour is still at or
// after that point.
VirtualClock::VirtualClock()
    : now_(SteadyTime{} + std::chrono::hours(1)),
      wall_(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}) {}

SteadyTime VirtualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

WallTime VirtualClock::WallNow() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

void VirtualClock::Advance(Millis duration) {
    if (duration.count() <= 0) return;
    std::lock_guard lock(mutex_);
    now_ += duration;
    wall_ += duration;
}

// Earlier or equal targets are ignored, so steady time never goes back; wall time moves by the
// same gap.
void VirtualClock::AdvanceTo(SteadyTime when) {
    std::lock_guard lock(mutex_);
    if (when <= now_) return;
    wall_ += when - now_;
    now_ = when;
}

void VirtualClock::SetWallNow(WallTime when) {
    std::lock_guard lock(mutex_);
    wall_ = when;
}

}  // namespace zel
