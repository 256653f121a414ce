/*
 * Runs a step repeatedly through one single-shot timer: Start stores the step and arms it, and
 * each fire runs the step and re-arms only while the same start is still running.
 */
#include "app/logic/workflows/Metronome.h"

#include <stdexcept>
#include <utility>

namespace zel {

Metronome::Metronome(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer)
    : period_(period), timer_(std::move(timer)) {
    if (!timer_) throw std::invalid_argument("a worker needs a timer");
    timer_->OnFire([this] { Fire(); });
}

Metronome::~Metronome() { timer_->Disarm(); }

void Metronome::Start(Step step) {
    step_ = std::move(step);
    running_ = true;
    paused_ = false;
    ++generation_;
    timer_->Arm(period_);
}

void Metronome::Stop() {
    running_ = false;
    timer_->Disarm();
}

void Metronome::Fire() {
    if (!running_) return;
    // Paused, the timer is re-armed without running the step.
    if (paused_) {
        timer_->Arm(period_);
        return;
    }
    const unsigned long long generation = generation_;
    // A copy: the step may start this worker again with another step.
    const Step step = step_;
    ++stepsRunning_;
    step();
    --stepsRunning_;
    ++stepsDone_;
    // If the step called Stop and then Start, the generation differs; the new start has armed the
    // timer itself and is left alone.
    if (running_ && generation == generation_) timer_->Arm(period_);
}

}  // namespace zel
