// Frame-time figures for --stats.
#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace trevox {

void FrameStats::BeforeFrame(uint64_t) { start_ = std::chrono::steady_clock::now(); }

void FrameStats::AfterRender(uint64_t, RenderDevice& device) { pendingDraws_ = device.DrawCallsThisFrame(); }

void FrameStats::AfterFrame(uint64_t) {
  seconds_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  drawCalls_.push_back(pendingDraws_);
  pendingDraws_ = 0;
}

std::string FrameStats::Report() const { return Summarise(seconds_, drawCalls_); }

std::string FrameStats::Summarise(std::vector<double> seconds, const std::vector<uint32_t>& drawCalls) {
  char text[256];
  if (seconds.empty()) {
    std::snprintf(text, sizeof text, "frames 0\n");
    return text;
  }
  double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
  std::sort(seconds.begin(), seconds.end());
  size_t n = seconds.size();
  double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
  // The nearest-rank 99th percentile: the smallest time that at least 99 % of the frames do not exceed.
  size_t rank = (99 * n + 99) / 100;
  double p99 = seconds[std::min(n, std::max<size_t>(rank, 1)) - 1];
  double draws = drawCalls.empty() ? 0.0
                                   : static_cast<double>(std::accumulate(drawCalls.begin(), drawCalls.end(), 0ull)) /
                                         static_cast<double>(drawCalls.size());
  std::snprintf(text, sizeof text,
                "frames %zu, frame time mean %.3f ms, median %.3f ms, p99 %.3f ms, draw calls per frame %.1f\n", n,
                mean * 1000.0, median * 1000.0, p99 * 1000.0, draws);
  return text;
}

}  // namespace trevox
