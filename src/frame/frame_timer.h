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

// Forgets all timer state, as at process start (the counter frequency is queried again on the next call).
void ResetFrameTimer();

}  // namespace trevox
