// FrameTimer: the process-wide clock of the frame and the game, in seconds.
#pragma once

namespace trevox {

enum TimerCommand : int {
  TimerReset = 0,
  TimerStart = 1,
  TimerStop = 2,
  TimerAdvance = 3,
  TimerGetAbsoluteTime = 4,
  TimerGetAppTime = 5,
  TimerGetElapsedTime = 6,
};

// Runs one command (above) and returns its result in seconds; unknown commands return -1.
float FrameTimer(int command);

// Everything the timer holds, so a replay can start its clock where the recorded game's stood.
struct FrameTimerState {
  bool initialised = false;
  bool useCounter = false;
  double frequency = 0;
  double baseTime = 0;
  double stopTime = 0;
  double lastElapsedTime = 0;
};
FrameTimerState SaveFrameTimer();
void RestoreFrameTimer(const FrameTimerState& state);

// Forgets all timer state, as at process start (the counter frequency is queried again on the next call).
void ResetFrameTimer();

}  // namespace trevox
