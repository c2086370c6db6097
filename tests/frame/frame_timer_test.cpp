// FrameTimer's commands over a hand-moved clock, with and without the high-resolution counter.
#include "frame/frame_timer.h"

#include <gtest/gtest.h>

#include "manual_clock.h"
#include "platform/clock.h"

namespace trevox {
namespace {

struct Step {
  uint32_t advanceMs;  // clock moves on by this much first
  int command;
  float expected;
};

// The parameter is the clock's counter frequency; 0 leaves the counter at 0, so the timer has to
// work from milliseconds.
class FrameTimerTest : public ::testing::TestWithParam<uint64_t> {
 protected:
  void SetUp() override {
    clock_ = std::make_unique<testing::ManualClock>(GetParam());
    clock_->AdvanceMs(5000);  // a clock that did not start at 0, as after a long uptime
    BindClock(clock_.get());
    // The timer is a free function whose state outlives a test, so each one starts from a reset.
    ResetFrameTimer();
  }
  void TearDown() override {
    // The clock is unbound before clock_ goes away, so that no dangling pointer stays bound.
    BindClock(nullptr);
    ResetFrameTimer();
  }
  void Run(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      // The clock moves before the command runs: {250, TimerGetAppTime, 0.25f} reads the time 250
      // ms after the step before it.
      clock_->AdvanceMs(steps[i].advanceMs);
      EXPECT_NEAR(FrameTimer(steps[i].command), steps[i].expected, 1e-4) << "step " << i;
    }
  }
  std::unique_ptr<testing::ManualClock> clock_;
};

TEST_P(FrameTimerTest, FirstStartZeroesApplicationTime) {
  Run({{0, TimerStart, 0}, {0, TimerGetAppTime, 0}, {250, TimerGetAppTime, 0.25f}, {0, TimerGetAbsoluteTime, 5.25f}});
}

TEST_P(FrameTimerTest, ResetMovesBaseAndElapsedToNow) {
  Run({{0, TimerStart, 0}, {1000, TimerReset, 0}, {0, TimerGetAppTime, 0}, {0, TimerGetElapsedTime, 0},
       {100, TimerGetAppTime, 0.1f}});
}

TEST_P(FrameTimerTest, ElapsedTimeCountsFromTheLastQuery) {
  Run({{0, TimerStart, 0},
       {100, TimerGetElapsedTime, 0.1f},
       {0, TimerGetElapsedTime, 0},
       {300, TimerGetElapsedTime, 0.3f}});
}

TEST_P(FrameTimerTest, StoppedTimerReadsItsStopTimeExceptAbsoluteTime) {
  // The timer stops at 5.2 s on the clock; 500 ms later application time is still 0.2 while
  // absolute time reads 5.7. The first elapsed query covers start to stop, the second gives 0
  // although 100 ms have passed.
  Run({{0, TimerStart, 0},
       {200, TimerStop, 0},
       {500, TimerGetAppTime, 0.2f},
       {0, TimerGetAbsoluteTime, 5.7f},
       {0, TimerGetElapsedTime, 0.2f},
       {100, TimerGetElapsedTime, 0}});
}

TEST_P(FrameTimerTest, StartAfterStopLeavesOutTheStoppedPeriod) {
  // The 1000 ms spent stopped drop out: 0.2 s before the stop plus 0.05 s after the restart reads
  // 0.25. Elapsed time counts from the restart.
  Run({{0, TimerStart, 0},
       {200, TimerStop, 0},
       {1000, TimerStart, 0},
       {0, TimerGetAppTime, 0.2f},
       {50, TimerGetAppTime, 0.25f},
       {0, TimerGetElapsedTime, 0.05f}});
}

TEST_P(FrameTimerTest, AdvanceMovesAStoppedTimerByATenth) {
  // Clock time is ignored while stopped: 0.2 becomes 0.3 and then 0.4, one tenth per advance,
  // despite the 999 ms.
  Run({{0, TimerStart, 0},
       {200, TimerStop, 0},
       {0, TimerAdvance, 0},
       {0, TimerGetAppTime, 0.3f},
       {0, TimerAdvance, 0},
       {999, TimerGetAppTime, 0.4f}});
}

TEST_P(FrameTimerTest, UnknownCommandsReturnMinusOne) {
  EXPECT_EQ(FrameTimer(7), -1.0f);
  EXPECT_EQ(FrameTimer(-1), -1.0f);
  EXPECT_EQ(FrameTimer(1000), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(CounterAndMilliseconds, FrameTimerTest, ::testing::Values(uint64_t{1000000}, uint64_t{0}));

TEST(FixedStepClockTest, EveryFrameAdvancesExactlyOneStep) {
  FixedStepClock clock(0.01);
  BindClock(&clock);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  for (int frame = 1; frame <= 1000; ++frame) {
    // Reads do not move this clock, BeginFrame does, so repeated reads within a frame see the same
    // time.
    clock.BeginFrame();
    ASSERT_FLOAT_EQ(FrameTimer(TimerGetElapsedTime), 0.01f) << frame;
    ASSERT_EQ(FrameTimer(TimerGetElapsedTime), 0.0f) << "a second read in the same frame";
  }
  EXPECT_NEAR(FrameTimer(TimerGetAppTime), 10.0f, 1e-4);
  EXPECT_EQ(clock.Milliseconds(), 10000u);
  BindClock(nullptr);
  ResetFrameTimer();
}

TEST(FixedStepClockTest, NonsenseStepsStandStill) {
  // NaN compares false with every number, so a check for step <= 0 alone would let it through.
  for (double step : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
    FixedStepClock clock(step);
    clock.BeginFrame();
    EXPECT_EQ(clock.Counter(), 0u);
    EXPECT_EQ(clock.Milliseconds(), 0u);
  }
}

}  // namespace
}  // namespace trevox
