// The recording clock's once-a-frame reading.
#include "replay/replay_clock.h"

namespace trevox {
namespace {
constexpr uint64_t kMicroseconds = 1000000;
}

RecordingClock::RecordingClock(Clock& inner, bool latch) : inner_(inner), latch_(latch) {
  if (latch_) latched_ = Sample();
}

uint64_t RecordingClock::Sample() const {
  uint64_t frequency = inner_.CounterFrequency();
  if (frequency == 0) return uint64_t{inner_.Milliseconds()} * 1000;
  uint64_t counter = inner_.Counter();
  // Whole seconds and the rest apart, so a nanosecond counter of a long-running machine does not overflow.
  return counter / frequency * kMicroseconds + counter % frequency * kMicroseconds / frequency;
}

uint64_t RecordingClock::CounterFrequency() const { return latch_ ? kMicroseconds : inner_.CounterFrequency(); }

uint64_t RecordingClock::Counter() const { return latch_ ? latched_ : inner_.Counter(); }

void RecordingClock::BeginFrame() {
  if (frameStarting_) frameStarting_();
  inner_.BeginFrame();
  if (latch_) latched_ = Sample();
}

}  // namespace trevox
