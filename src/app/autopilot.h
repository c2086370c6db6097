// The autopilot: a computer player that steers the paddle with the mouse, serves and fires, as a person would.
#pragma once

#include <cstdint>

#include "frame/app_frame.h"

namespace trevox {

class ScriptedInput;
class GameWorld;

// What the autopilot decides for one frame: where the paddle's centre should go, and whether to press the
// button (serve a held ball, fire when armed).
struct AutopilotChoice {
  float targetX = 0;
  bool press = false;
};

// The decision alone, from the world as it stands (tests call it directly).
AutopilotChoice ChooseAutopilotMove(const GameWorld& world);

class Autopilot final : public FrameObserver {
 public:
  Autopilot(AppFrame& frame, ScriptedInput* input) : frame_(frame), input_(input) {}
  void BeforeFrame(uint64_t frame) override;

 private:
  AppFrame& frame_;
  ScriptedInput* input_;
  bool pressed_ = false;
};

}  // namespace trevox
