// Frame-time, CPU-time and memory figures for --stats.
#include "app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

namespace trevox {

// Turns the frame loop's hook calls into the text for --stats. BeforeFrame stamps the start,
// AfterRender holds the device's draw counts, and AfterFrame files one time and one pair of counts
// for the frame. Two sets of figures result: samples, which include the first frame, and CPU and
// wall totals, which leave it out. BeforeDeviceRelease takes the closing readings, so Report
// should follow it if queued device work is to count.
double FrameStats::ProcessCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::PeakMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::BeforeFrame(uint64_t frame) {
  start_ = std::chrono::steady_clock::now();
  // The first frame compiles shaders and fills caches: the totals start with the second.
  if (frame >= 1 && !measuring_ && !ended_) {
    // Set once and not cleared, so later frames keep these starting points: with frames numbered 0
    // to 9 the totals cover 1 to 9, nine frames.
    measuring_ = true;
    cpuStart_ = ProcessCpuSeconds();
    wallStart_ = start_;
  }
}

void FrameStats::AfterRender(uint64_t, RenderDevice& device) {
  pendingDraws_ = device.DrawCallsThisFrame();
  pendingBackendDraws_ = device.BackendDrawsThisFrame();
}

void FrameStats::AfterFrame(uint64_t) {
  auto now = std::chrono::steady_clock::now();
  seconds_.push_back(std::chrono::duration<double>(now - start_).count());
  drawCalls_.push_back(pendingDraws_);
  backendDraws_.push_back(pendingBackendDraws_);
  // Cleared so that a frame ending without AfterRender records 0 draws, not the counts of the
  // frame before.
  pendingDraws_ = pendingBackendDraws_ = 0;
  if (measuring_ && !ended_) {
    ++measuredFrames_;
    cpuEnd_ = ProcessCpuSeconds();
    wallEnd_ = now;
  }
}

void FrameStats::BeforeDeviceRelease(RenderDevice& device) {
  // A second call must not move the closing readings.
  if (ended_) return;
  device.WaitForIdle();
  if (measuring_) {
    cpuEnd_ = ProcessCpuSeconds();
    wallEnd_ = std::chrono::steady_clock::now();
  }
  ended_ = true;
}

std::string FrameStats::Report() const {
  FrameCost cost;
  cost.frames = measuredFrames_;
  cost.cpuSeconds = cpuEnd_ - cpuStart_;
  cost.wallSeconds = measuring_ ? std::chrono::duration<double>(wallEnd_ - wallStart_).count() : 0.0;
  cost.peakMegabytes = PeakMegabytes();
  return Summarise(seconds_, drawCalls_, backendDraws_, cost);
}

namespace {

double Mean(const std::vector<uint32_t>& values) {
  if (values.empty()) return 0.0;
  // The 0ull start value makes the sum 64 bits wide, so long runs do not wrap at 32.
  return static_cast<double>(std::accumulate(values.begin(), values.end(), 0ull)) / static_cast<double>(values.size());
}

}  // namespace

std::string FrameStats::Summarise(std::vector<double> seconds, const std::vector<uint32_t>& drawCalls,
                                  const std::vector<uint32_t>& backendDraws, const FrameCost& cost) {
  char text[512];
  if (seconds.empty()) {
    std::snprintf(text, sizeof text, "frames 0\npeak memory %.1f MB\n", cost.peakMegabytes);
    return text;
  }
  double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
  std::sort(seconds.begin(), seconds.end());
  size_t n = seconds.size();
  // Five times give element 2; four give the average of elements 1 and 2.
  double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
  // The nearest-rank 99th percentile: the smallest time that at least 99 % of the frames do not exceed.
  size_t rank = (99 * n + 99) / 100;
  // With 200 frames the rank is 19899 / 100 = 198, so element 197; with 10 it is 10, the slowest
  // frame.
  double p99 = seconds[std::min(n, std::max<size_t>(rank, 1)) - 1];
  // Turns total seconds into milliseconds per frame: 2 s over 400 frames is 2 * 2.5 = 5 ms.
  double perFrame = cost.frames ? 1000.0 / static_cast<double>(cost.frames) : 0.0;
  std::snprintf(text, sizeof text,
                "frames %zu, frame time mean %.3f ms, median %.3f ms, p99 %.3f ms, draw calls per frame %.1f "
                "(GL draws %.1f)\n"
                "cpu time per frame %.3f ms, wall time per frame %.3f ms over %llu frames, peak memory %.1f MB\n",
                n, mean * 1000.0, median * 1000.0, p99 * 1000.0, Mean(drawCalls), Mean(backendDraws),
                cost.cpuSeconds * perFrame, cost.wallSeconds * perFrame, static_cast<unsigned long long>(cost.frames),
                cost.peakMegabytes);
  return text;
}

}  // namespace trevox
