#pragma once
// A worker of the main window: runs one step on the window thread, again and again, one
// period after the previous step returned (so a slow step never piles up steps behind it).
// Nothing runs on another thread: a single-shot timer is armed when the worker starts and
// re-armed when a step returns, never while it runs. Pause is a flag tested before each step;
// Stop disarms the timer, and a step that is running (it may pump events and so see the stop)
// finishes first without the timer being armed again. A stopped worker can be started anew.

#include <chrono>
#include <functional>
#include <memory>

namespace zel {

// The single-shot timer under a metronome; tests hand in one they fire themselves.
class StepTimer {
public:
    virtual ~StepTimer() = default;
    // `fire` runs when an armed timer expires; set once, before the first Arm.
    virtual void OnFire(std::function<void()> fire) = 0;
    virtual void Arm(std::chrono::milliseconds delay) = 0;
    virtual void Disarm() = 0;
    virtual bool Armed() const = 0;
};

class Metronome {
public:
    using Step = std::function<void()>;

    // `timer` (the window's QtStepTimer, or one a test fires) is required.
    Metronome(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer);
    ~Metronome();
    Metronome(const Metronome&) = delete;
    Metronome& operator=(const Metronome&) = delete;

    // Runs `step` one period from now and then one period after each step returns; replaces
    // a step given before. The step must not throw.
    void Start(Step step);
    // No further step; a running one finishes. Nothing when not running.
    void Stop();
    // While paused the worker keeps its rhythm but skips its steps.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }

    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    bool InStep() const { return stepsRunning_ > 0; }
    // Steps finished since the worker was made, over every start.
    unsigned long long StepsDone() const { return stepsDone_; }
    std::chrono::milliseconds Period() const { return period_; }
    const StepTimer& Timer() const { return *timer_; }

private:
    void Fire();

    std::chrono::milliseconds period_;
    std::unique_ptr<StepTimer> timer_;
    Step step_;
    bool running_ = false;
    bool paused_ = false;
    int stepsRunning_ = 0;  // a step that starts its worker anew may see the next one nested
    unsigned long long stepsDone_ = 0;
    // Counts starts, so a step during which the worker was stopped and started again leaves
    // the new start's timer alone.
    unsigned long long generation_ = 0;
};

}  // namespace zel
