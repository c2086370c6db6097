// The bound clock and the fixed-step clock used for reproducible headless runs.
#include "platform/clock.h"

#include <cmath>

namespace trevox {
namespace {

constexpr uint64_t kFixedFrequency = 1000000000ull;  // nanoseconds: steps like 0.01 s stay exact

FixedStepClock defaultClock(0.0);
Clock* bound = &defaultClock;

}  // namespace

Clock& SystemClock() { return *bound; }
void BindClock(Clock* clock) { bound = clock ? clock : &defaultClock; }

FixedStepClock::FixedStepClock(double stepSeconds, bool withCounter)
    : step_(stepSeconds > 0 && std::isfinite(stepSeconds) ? stepSeconds : 0.0), withCounter_(withCounter) {}

uint64_t FixedStepClock::CounterFrequency() const { return withCounter_ ? kFixedFrequency : 0; }

uint64_t FixedStepClock::Counter() const {
  return static_cast<uint64_t>(std::llround(static_cast<double>(frames_) * step_ * kFixedFrequency));
}

uint32_t FixedStepClock::Milliseconds() const {
  return static_cast<uint32_t>(std::llround(static_cast<double>(frames_) * step_ * 1000.0));
}

}  // namespace trevox
