// Swap pacing: swaps that return at once are held to the display's period; swaps that wait, never.
#include <gtest/gtest.h>

#include <vector>

#include "platform/swap_pacer.h"

namespace trevox {
namespace {

// Frames of `work` seconds each with swaps of `swap` seconds; returns the pause after every frame.
std::vector<double> RunFrames(SwapPacer& pacer, int frames, double work, double swap, double* clock) {
  std::vector<double> pauses;
  for (int i = 0; i < frames; ++i) {
    *clock += work;
    const double start = *clock;
    *clock += swap;
    const double pause = pacer.afterSwap(start, *clock);
    *clock += pause;
    pauses.push_back(pause);
  }
  return pauses;
}

TEST(SwapPacerTest, SwapsThatDoNotWaitAreHeldToTheRefreshRate) {
  SwapPacer pacer(50.0);  // 20 ms
  double clock = 100.0;
  std::vector<double> pauses = RunFrames(pacer, 30, 0.002, 0.0001, &clock);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pauses[i], 0.0) << "frame " << i << ": not yet known not to wait";
  EXPECT_TRUE(pacer.pacing());
  for (int i = 10; i < 30; ++i) EXPECT_NEAR(pauses[i], 0.020 - 0.0021, 1e-9) << "frame " << i;
  // Frames slower than the display are not paused, and a slow one is not made up for afterwards.
  pauses = RunFrames(pacer, 3, 0.030, 0.0001, &clock);
  for (double p : pauses) EXPECT_EQ(p, 0.0);
  pauses = RunFrames(pacer, 2, 0.002, 0.0001, &clock);
  EXPECT_NEAR(pauses[1], 0.020 - 0.0021, 1e-9);
}

TEST(SwapPacerTest, SwapsThatWaitOrPacingSwitchedOffAreNeverPaused) {
  const struct {
    const char* what;
    double refresh, work, swap;
    bool enabled;
  } cases[] = {
      {"a swap that waits for the display", 60.0, 0.002, 1.0 / 60 - 0.002, true},
      {"no synchronisation asked for", 60.0, 0.002, 0.0001, false},
      {"an unknown refresh rate, a swap that waits for 60 Hz", 0.0, 0.003, 1.0 / 60 - 0.003, true},
  };
  for (const auto& c : cases) {
    SwapPacer pacer(c.refresh);
    pacer.setEnabled(c.enabled);
    double clock = 5.0;
    for (double p : RunFrames(pacer, 40, c.work, c.swap, &clock)) EXPECT_EQ(p, 0.0) << c.what;
    EXPECT_FALSE(pacer.pacing()) << c.what;
  }
}

TEST(SwapPacerTest, ASwapSeenWaitingEndsThePacing) {
  SwapPacer pacer(60.0);
  double clock = 0.0;
  RunFrames(pacer, 20, 0.001, 0.0001, &clock);
  ASSERT_TRUE(pacer.pacing());
  RunFrames(pacer, 1, 0.001, 0.015, &clock);  // a compositor that began to wait
  EXPECT_FALSE(pacer.pacing());
  for (double p : RunFrames(pacer, 5, 0.001, 1.0 / 60 - 0.001, &clock)) EXPECT_EQ(p, 0.0);
}

}  // namespace
}  // namespace trevox
