// The main menu's demo: after a while without input the game plays itself (a stored replay, or the autopilot
// on a level the player has reached) under a "DEMO" banner, until any key, click or pad button.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "frame/app_frame.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "world/gameplay_params.h"

namespace trevox {

class Autopilot;
class GameWorld;
class ScriptedInput;

class AttractMode {
 public:
  static constexpr double kIdleSeconds = 30.0;
  // `startReplayDemo` plays the best stored replay as the demo and says whether there was one.
  AttractMode(AppFrame& frame, Clock& watcher, InputSource& runInput, std::function<bool()> startReplayDemo);
  ~AttractMode();

  // Once a frame: counts the main menu's idle time and starts the demo when it is up.
  void AfterFrame(bool replayPlaying);
  // Every input message of the watcher's (between frames): the idle time starts again; the autopilot's demo
  // ends. True when the message is the demo's to swallow.
  bool OnInput(uint32_t message);
  bool AutopilotPlaying() const { return autopilotPlaying_; }
  FrameObserver* AutopilotObserver();
  // Tells of the demo's start and end (the trace names its screen).
  std::function<void(bool running)> demoChanged;
  void Stop();

 private:
  double Seconds() const;
  void StartAutopilot(GameWorld& world);

  AppFrame& frame_;
  Clock& watcher_;
  InputSource& runInput_;
  std::function<bool()> startReplayDemo_;
  std::unique_ptr<ScriptedInput> scripted_;
  std::unique_ptr<Autopilot> autopilot_;
  bool autopilotPlaying_ = false;
  double idleSince_ = -1;
  GameWorld* world_ = nullptr;
  std::function<void()> resultRecorder_;
  GameplayParams runParams_;
  int runDifficulty_ = 1;
};

}  // namespace trevox
