// The clocks of recorded and replayed games: one read once a frame as it is recorded, one that plays back.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace trevox {

// Over the run's own clock. `latch` (the real clock) reads it once, as each frame begins, in microseconds: every
// reading the game takes within a frame is then the one recorded. A fixed-step clock is exact already and
// is passed through untouched.
class RecordingClock final : public Clock {
 public:
  RecordingClock(Clock& inner, bool latch);
  uint64_t CounterFrequency() const override;
  uint64_t Counter() const override;
  uint32_t Milliseconds() const override { return inner_.Milliseconds(); }
  // `frameStarting` runs first, while the timer still stands where the last frame left it.
  void BeginFrame() override;
  void SetFrameStarting(std::function<void()> hook) { frameStarting_ = std::move(hook); }

 private:
  uint64_t Sample() const;
  Clock& inner_;
  bool latch_;
  uint64_t latched_ = 0;
  std::function<void()> frameStarting_;
};

// A replay's clock: its counter is set frame by frame from the recording; the watcher's clock still gives
// the milliseconds (the frame-rate meter's, not the game's).
class ReplayClock final : public Clock {
 public:
  ReplayClock(Clock& watcher, uint64_t frequency) : watcher_(watcher), frequency_(frequency) {}
  uint64_t CounterFrequency() const override { return frequency_; }
  uint64_t Counter() const override { return counter_; }
  uint32_t Milliseconds() const override { return watcher_.Milliseconds(); }
  void BeginFrame() override {
    if (frameStarting_) frameStarting_();
  }
  void SetCounter(uint64_t counter) { counter_ = counter; }
  void SetFrameStarting(std::function<void()> hook) { frameStarting_ = std::move(hook); }

 private:
  Clock& watcher_;
  uint64_t frequency_;
  uint64_t counter_ = 0;
  std::function<void()> frameStarting_;
};

}  // namespace trevox
