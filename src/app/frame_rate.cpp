// The frame-rate meter and the game's own instance of it.
#include "app/frame_rate.h"

#include "platform/clock.h"

namespace trevox {

float FrameRateMeter::Measure(float nowSeconds) {
  ++frames_;
  float elapsed = nowSeconds - lastTime_;
  if (elapsed > 1.0f) {
    rate_ = frames_ / elapsed;
    frames_ = 0;
    lastTime_ = nowSeconds;
  }
  return rate_;
}

float MeasureFrameRate() {
  static FrameRateMeter meter;
  return meter.Measure(SystemClock().Milliseconds() * 0.001f);
}

}  // namespace trevox
