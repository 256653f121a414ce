#pragma once
// A worker's timer the test fires itself, so a workflow's steps run when the test says.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

#include "app/logic/Metronome.h"

namespace zel::test {

class ManualTimer final : public StepTimer {
public:
    void OnFire(std::function<void()> fire) override { fire_ = std::move(fire); }
    void Arm(std::chrono::milliseconds) override { armed_ = true; }
    void Disarm() override { armed_ = false; }
    bool Armed() const override { return armed_; }

    // The timer expires (as a single-shot timer, it is disarmed first).
    void Fire() {
        ASSERT_TRUE(armed_);
        armed_ = false;
        fire_();
    }

private:
    std::function<void()> fire_;
    bool armed_ = false;
};

}  // namespace zel::test
