#pragma once
// Time source for every wait and stamp, so tests run time-outs in virtual time.

#include <chrono>
#include <mutex>

namespace zel {

using Millis = std::chrono::milliseconds;
using SteadyTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time for time-outs.
    virtual SteadyTime Now() const = 0;
    // Calendar time (UTC) for device clocks and log stamps.
    virtual WallTime WallNow() const = 0;
    virtual void Sleep(Millis duration) = 0;
};

class SystemClock final : public Clock {
public:
    SteadyTime Now() const override { return std::chrono::steady_clock::now(); }
    WallTime WallNow() const override { return std::chrono::system_clock::now(); }
    void Sleep(Millis duration) override;
};

// The process-wide real clock.
Clock& DefaultClock();

// A clock that only moves when told (or when something sleeps on it).
class VirtualClock final : public Clock {
public:
    VirtualClock();
    SteadyTime Now() const override;
    WallTime WallNow() const override;
    void Sleep(Millis duration) override { Advance(duration); }
    void Advance(Millis duration);
    void AdvanceTo(SteadyTime when);
    void SetWallNow(WallTime when);

private:
    mutable std::mutex mutex_;
    SteadyTime now_;
    WallTime wall_;
};

}  // namespace zel
