// SpeedRegulator: a speed whose per-frame step changes by at most a fixed amount, so jumps in frame time stay smooth.
#pragma once

#include <bit>
#include <cstdint>

namespace trevox {

class SpeedRegulator {
 public:
  void init(float value, float timeUnit, float maxChange, float maximum, float minimum) {
    value_ = value;
    timeUnit_ = timeUnit;
    maxChange_ = maxChange;
    maximum_ = maximum;
    minimum_ = minimum;
    lastStep_ = -1.0f;
  }

  // The distance to travel this frame.
  float advance(float dt) {
    // A regulator left at its defaults has no time unit: it does not move rather than step by NaN.
    float s = timeUnit_ != 0.0f ? dt * value_ / timeUnit_ : 0.0f;
    // Only the exact value -1 means "no step yet"; a computed step of -1.0000001 is a real step.
    if (std::bit_cast<uint32_t>(lastStep_) != std::bit_cast<uint32_t>(-1.0f)) {
      if (s - lastStep_ > maxChange_) s = lastStep_ + maxChange_;
      if (lastStep_ - s > maxChange_) s = lastStep_ - maxChange_;
    }
    lastStep_ = s;
    return s;
  }

  float speed() const { return value_; }
  void increase(float n) {
    value_ += n * 0.01f;
    if (value_ > maximum_) value_ = maximum_;
  }
  void decrease(float n) {
    value_ -= n * 0.01f;
    if (value_ < minimum_) value_ = minimum_;
  }
  void negate() { value_ = -value_; }
  float lastStep() const { return lastStep_; }

 private:
  float value_ = 0, lastStep_ = -1.0f, maximum_ = 0, minimum_ = 0, maxChange_ = 0, timeUnit_ = 0;
};

}  // namespace trevox
