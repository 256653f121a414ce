#pragma once
// The window's workers: zel::Metronome (app/logic/workflows/Metronome.h) over a QTimer of the window
// thread's event loop.

#include <memory>

#include "app/logic/workflows/Metronome.h"

class QTimer;

namespace zel {

// A QTimer of the calling thread's event loop.
class QtStepTimer final : public StepTimer {
public:
    QtStepTimer();
    ~QtStepTimer() override;
    void OnFire(std::function<void()> fire) override;
    void Arm(std::chrono::milliseconds delay) override;
    void Disarm() override;
    bool Armed() const override;

private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace zel
