/*
 * Implements the step timer on a single-shot, precise QTimer owned here, so each Arm fires the
 * connected callback once after the delay unless Disarm stops it first; a second OnFire adds a
 * second callback.
 */
#include "app/QtStepTimer.h"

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

}  // namespace zel
