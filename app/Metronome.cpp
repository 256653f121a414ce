/*
 * Runs a step over and over, one period after the previous step ended, on a single-shot timer
 * re-armed after each step. Start replaces the step and raises a generation count; Fire compares
 * that count, so a step that restarts the metronome does not get a second arm from the old run.
 */
#include "app/Metronome.h"

#include <QTimer>
#include <utility>

namespace zel {

QtStepTimer::QtStepTimer() : timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
}

QtStepTimer::~QtStepTimer() = default;

void QtStepTimer::OnFire(std::function<void()> fire) {
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), std::move(fire));
}

void QtStepTimer::Arm(std::chrono::milliseconds delay) { timer_->start(delay); }

void QtStepTimer::Disarm() { timer_->stop(); }

bool QtStepTimer::Armed() const { return timer_->isActive(); }

Metronome::Metronome(std::chrono::milliseconds period, std::unique_ptr<StepTimer> timer)
    : period_(period), timer_(timer ? std::move(timer) : std::make_unique<QtStepTimer>()) {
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
    // While paused the step is skipped but the timer keeps ticking, so the step runs again at the
    // first tick after the pause ends.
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
    // Re-armed only if the step neither stopped the metronome nor started it again; a restart has
    // already armed the timer for the new step.
    if (running_ && generation == generation_) timer_->Arm(period_);
}

}  // namespace zel
