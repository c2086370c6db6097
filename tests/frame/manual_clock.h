// A clock the test moves by hand, with or without a high-resolution counter.
#pragma once

#include "platform/clock.h"

namespace trevox::testing {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint64_t frequency = 1000) : frequency_(frequency) {}
  uint64_t CounterFrequency() const override { return frequency_; }
  uint64_t Counter() const override { return counter; }
  uint32_t Milliseconds() const override { return milliseconds; }
  void BeginFrame() override { ++frames; }
  // Moves both time sources on together.
  void AdvanceMs(uint32_t ms) {
    milliseconds += ms;
    counter += frequency_ * ms / 1000;
  }

  uint64_t counter = 0;
  uint32_t milliseconds = 0;
  int frames = 0;

 private:
  uint64_t frequency_;
};

}  // namespace trevox::testing
