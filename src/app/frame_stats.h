// --stats: how long frames take on this machine (wall-clock time, whatever clock the game runs on) and how many
// draw calls they make.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/app_frame.h"

namespace trevox {

class FrameStats final : public FrameObserver {
 public:
  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  void AfterFrame(uint64_t frame) override;

  // "frames N, frame time mean X ms, median Y ms, p99 Z ms, draw calls per frame W".
  std::string Report() const;
  // The figures from recorded frame times (seconds) and draw calls (tests call it directly).
  static std::string Summarise(std::vector<double> seconds, const std::vector<uint32_t>& drawCalls);

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> seconds_;
  std::vector<uint32_t> drawCalls_;
  uint32_t pendingDraws_ = 0;
};

}  // namespace trevox
