// Frames per second, measured over periods of just over a second of the millisecond clock.
#pragma once

#include <cstdint>

namespace trevox {

class FrameRateMeter {
 public:
  // One call per frame with the clock's reading in seconds; returns the current rate (0 in the first second).
  float Measure(float nowSeconds);

 private:
  uint32_t frames_ = 0;
  float lastTime_ = 0;
  float rate_ = 0;
};

// The game's meter over the bound clock's milliseconds.
float MeasureFrameRate();

}  // namespace trevox
