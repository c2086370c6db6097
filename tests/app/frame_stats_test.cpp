// --stats figures: frame-time order statistics, draw counts, and CPU time and memory per measured frame.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace trevox {
namespace {

// Feeds fixed samples to Summarise and looks for fragments of the returned text, then reads the
// live process counters. Mean, median and p99 come from the sample list, while CPU and wall time
// per frame come from the FrameCost totals divided by that record's own frame count.
TEST(FrameStatsTest, SummaryGivesOrderStatisticsDrawsAndTheCostPerMeasuredFrame) {
  FrameCost cost;
  cost.frames = 4;
  cost.cpuSeconds = 0.010;  // 2.5 ms a frame
  cost.wallSeconds = 0.020;
  cost.peakMegabytes = 123.45;
  std::string text = FrameStats::Summarise({0.004, 0.001, 0.003, 0.002}, {10, 20, 30, 40}, {1, 2, 3, 4}, cost);
  EXPECT_NE(text.find("frames 4,"), std::string::npos) << text;
  // The samples are unsorted on purpose: in order they run 1 to 4 ms, the median averages the
  // middle two, (2 + 3) / 2, and p99 of four values is the largest.
  EXPECT_NE(text.find("mean 2.500 ms, median 2.500 ms, p99 4.000 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("draw calls per frame 25.0 (GL draws 2.5)"), std::string::npos) << text;
  EXPECT_NE(text.find("cpu time per frame 2.500 ms, wall time per frame 5.000 ms over 4 frames"), std::string::npos)
      << text;
  EXPECT_NE(text.find("peak memory 123.5 MB"), std::string::npos) << text;
}

TEST(FrameStatsTest, NoMeasuredFramesGivesZeroCostInsteadOfADivisionByZero) {
  FrameCost cost;
  cost.cpuSeconds = 1.0;
  std::string text = FrameStats::Summarise({0.001}, {5}, {5}, cost);
  EXPECT_NE(text.find("cpu time per frame 0.000 ms"), std::string::npos) << text;
  EXPECT_EQ(FrameStats::Summarise({}, {}, {}, cost).rfind("frames 0\n", 0), 0u);
}

TEST(FrameStatsTest, ProcessCpuTimeGrowsWithWorkAndPeakMemoryIsReported) {
  double before = FrameStats::ProcessCpuSeconds();
  // volatile keeps the optimiser from dropping the loop, which must burn measurable CPU time.
  volatile double sink = 0;
  for (int i = 0; i < 20000000; ++i) sink = sink + i * 0.5;
  EXPECT_GT(FrameStats::ProcessCpuSeconds(), before);
  EXPECT_GT(FrameStats::PeakMegabytes(), 1.0);
}

}  // namespace
}  // namespace trevox
