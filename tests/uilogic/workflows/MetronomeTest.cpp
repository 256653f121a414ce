// The workers' schedule (zel::Metronome) with a timer the test fires: the next step one period
// after the last returned, pause, stop and a start anew from inside a step.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "app/logic/workflows/Metronome.h"
#include "tests/uilogic/ManualTimer.h"

namespace zel::test {
namespace {

using std::chrono::milliseconds;

class MetronomeTest : public testing::Test {
protected:
    MetronomeTest() {
        auto owned = std::make_unique<ManualTimer>();
        timer = owned.get();
        metronome = std::make_unique<Metronome>(milliseconds(2500), std::move(owned));
    }

    ManualTimer* timer = nullptr;
    std::unique_ptr<Metronome> metronome;
};

TEST_F(MetronomeTest, TheNextStepComesOnePeriodAfterTheLastReturned) {
    int steps = 0;
    bool armedDuringStep = true;
    bool inStep = false;
    metronome->Start([&] {
        ++steps;
        armedDuringStep = timer->Armed();
        inStep = metronome->InStep();
    });
    EXPECT_TRUE(metronome->Running());
    EXPECT_TRUE(timer->Armed());
    EXPECT_EQ(steps, 0);
    timer->Fire();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(armedDuringStep);
    EXPECT_TRUE(inStep);
    EXPECT_FALSE(metronome->InStep());
    EXPECT_TRUE(timer->Armed());
    timer->Fire();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(metronome->StepsDone(), 2u);
    EXPECT_EQ(timer->delays, std::vector<milliseconds>(3, milliseconds(2500)));
}

TEST_F(MetronomeTest, APausedWorkerKeepsItsRhythmButSkipsItsSteps) {
    int steps = 0;
    metronome->Start([&] { ++steps; });
    metronome->Pause();
    timer->Fire();
    timer->Fire();
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(timer->Armed());
    metronome->Resume();
    timer->Fire();
    EXPECT_EQ(steps, 1);
    // Skipped steps are not done.
    EXPECT_EQ(metronome->StepsDone(), 1u);
    EXPECT_TRUE(metronome->Running());
}

TEST_F(MetronomeTest, AStopInsideTheStepLetsItFinishAndArmsNothing) {
    int steps = 0;
    bool finished = false;
    metronome->Start([&] {
        ++steps;
        metronome->Stop();
        finished = true;
    });
    timer->Fire();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(metronome->Running());
    EXPECT_FALSE(timer->Armed());
    // Stopping a stopped worker does nothing; starting it again works.
    metronome->Stop();
    metronome->Start([&] { ++steps; });
    timer->Fire();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(timer->Armed());
}

TEST_F(MetronomeTest, AWorkerStartedAnewInsideItsStepRunsTheNewStepOnce) {
    std::vector<int> ran;
    metronome->Start([&] {
        ran.push_back(1);
        metronome->Stop();
        metronome->Start([&] { ran.push_back(2); });
    });
    timer->Fire();
    EXPECT_TRUE(timer->Armed());
    // Armed once by the new start, not again by the old step's return.
    EXPECT_EQ(timer->delays.size(), 2u);
    timer->Fire();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace zel::test
