// The time sources behind FrameTimer: a high-resolution counter and a millisecond clock, real or fixed-step.
#pragma once

#include <cstdint>
#include <memory>

namespace trevox {

class Clock {
 public:
  virtual ~Clock() = default;
  // Counts per second of the high-resolution counter; 0 when there is none.
  virtual uint64_t CounterFrequency() const = 0;
  virtual uint64_t Counter() const = 0;
  // Milliseconds since the clock started (the "system start" of the game's millisecond users).
  virtual uint32_t Milliseconds() const = 0;
  // Called once at the start of every frame the loop runs; a fixed-step clock moves on here.
  virtual void BeginFrame() {}
  // Lets time pass without busying the processor (a replay keeping to the speed it was played at). A clock
  // that only moves frame by frame does not wait.
  virtual void Wait(uint32_t milliseconds) {}
};

// The bound clock. Until the program binds one, a fixed-step clock that never advances.
Clock& SystemClock();
void BindClock(Clock* clock);  // nullptr restores the default

// Every read within a frame returns the same time; each BeginFrame advances exactly `stepSeconds`.
// Replays of recorded runs depend on this being exact, so time is kept as a frame count.
class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(double stepSeconds, bool withCounter = true);
  uint64_t CounterFrequency() const override;
  uint64_t Counter() const override;
  uint32_t Milliseconds() const override;
  void BeginFrame() override { ++frames_; }
  uint64_t Frames() const { return frames_; }

 private:
  double step_;
  bool withCounter_;
  uint64_t frames_ = 0;
};

// The real clock of the platform (SDL's performance counter and tick count); in the sdl back end.
std::unique_ptr<Clock> CreateRealClock();

}  // namespace trevox
