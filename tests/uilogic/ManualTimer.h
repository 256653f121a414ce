#pragma once
// A worker's timer the test fires itself, so a workflow's steps run when the test says; it
// remembers every delay it was armed with.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "app/logic/workflows/Metronome.h"

namespace zel::test {

class ManualTimer final : public StepTimer {
public:
    void OnFire(std::function<void()> fire) override { fire_ = std::move(fire); }
    void Arm(std::chrono::milliseconds delay) override {
        armed_ = true;
        delays.push_back(delay);
    }
    void Disarm() override { armed_ = false; }
    bool Armed() const override { return armed_; }

    // The timer expires (as a single-shot timer, it is disarmed first).
    void Fire() {
        ASSERT_TRUE(armed_);
        armed_ = false;
        fire_();
    }

    std::vector<std::chrono::milliseconds> delays;

private:
    std::function<void()> fire_;
    bool armed_ = false;
};

}  // namespace zel::test
