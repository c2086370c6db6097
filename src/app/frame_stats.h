// --stats: how long frames take on this machine (wall-clock and CPU time, whatever clock the game runs on), how
// many draw calls they make and how much memory the process held at most.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/app_frame.h"

namespace trevox {

// Totals over the frames after the first (which carries the start-up), the back end's queued work included.
struct FrameCost {
  uint64_t frames = 0;
  double cpuSeconds = 0;   // of every thread of the process: a software rasterizer's threads count
  double wallSeconds = 0;
  double peakMegabytes = 0;
};

class FrameStats final : public FrameObserver {
 public:
  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  void AfterFrame(uint64_t frame) override;
  // Waits for the device to finish before the clocks are read for the last time.
  void BeforeDeviceRelease(RenderDevice& device) override;

  // "frames N, frame time mean X ms, median Y ms, p99 Z ms, draw calls per frame W (GL draws V)" and
  // "cpu time per frame C ms, wall time per frame T ms over F frames, peak memory M MB".
  std::string Report() const;
  // The figures from recorded frame times (seconds), draw calls and totals (tests call it directly).
  static std::string Summarise(std::vector<double> seconds, const std::vector<uint32_t>& drawCalls,
                               const std::vector<uint32_t>& backendDraws, const FrameCost& cost);

  // CPU seconds used by the whole process so far, and its peak resident memory in megabytes.
  static double ProcessCpuSeconds();
  static double PeakMegabytes();

 private:
  void EndMeasurement();

  std::chrono::steady_clock::time_point start_;
  std::vector<double> seconds_;
  std::vector<uint32_t> drawCalls_, backendDraws_;
  uint32_t pendingDraws_ = 0, pendingBackendDraws_ = 0;
  bool measuring_ = false, ended_ = false;
  uint64_t measuredFrames_ = 0;
  double cpuStart_ = 0, cpuEnd_ = 0;
  std::chrono::steady_clock::time_point wallStart_, wallEnd_;
};

}  // namespace trevox
