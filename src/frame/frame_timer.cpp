// FrameTimer over the bound Clock: the high-resolution counter when there is one, else the millisecond clock.
#include "frame/frame_timer.h"

#include "platform/clock.h"

namespace trevox {
namespace {

// stopTime is 0 while running.
FrameTimerState state;

double ReadClock() {
  Clock& clock = SystemClock();
  if (!state.initialised) {
    uint64_t frequency = clock.CounterFrequency();
    state.useCounter = frequency != 0;
    state.frequency = static_cast<double>(frequency);
    state.initialised = true;
  }
  if (state.useCounter) return static_cast<double>(clock.Counter()) / state.frequency;
  return clock.Milliseconds() * 0.001;
}

}  // namespace

void ResetFrameTimer() { state = FrameTimerState{}; }
FrameTimerState SaveFrameTimer() { return state; }
void RestoreFrameTimer(const FrameTimerState& saved) { state = saved; }

float FrameTimer(int command) {
  if (command < TimerReset || command > TimerGetElapsedTime) return -1.0f;
  double clockNow = ReadClock();
  // A stopped timer reads its stop time, except start and absolute time, which always want the clock.
  double now = (state.stopTime != 0 && command != TimerStart && command != TimerGetAbsoluteTime) ? state.stopTime
                                                                                                 : clockNow;
  switch (command) {
    case TimerReset:
      state.baseTime = now;
      state.lastElapsedTime = now;
      return 0.0f;
    case TimerStart:
      // While running the stop time is 0, so the first start also moves the base to now: time starts at 0.
      state.baseTime += now - state.stopTime;
      state.stopTime = 0;
      state.lastElapsedTime = now;
      return 0.0f;
    case TimerStop:
      state.stopTime = now;
      return 0.0f;
    case TimerAdvance:
      state.stopTime += 0.1;
      return 0.0f;
    case TimerGetAbsoluteTime:
      return static_cast<float>(now);
    case TimerGetAppTime:
      return static_cast<float>(now - state.baseTime);
    default: {
      double elapsed = now - state.lastElapsedTime;
      state.lastElapsedTime = now;
      return static_cast<float>(elapsed);
    }
  }
}

}  // namespace trevox
