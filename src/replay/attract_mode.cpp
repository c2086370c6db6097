// The idle count of the main menu and the autopilot's demo game.
#include "replay/attract_mode.h"

#include <algorithm>

#include "app/autopilot.h"
#include "app/screen_state.h"
#include "core/app_log.h"
#include "platform/recording/scripted_input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {

// Counts idle time on the main menu and, after thirty seconds, starts a stored replay or, failing
// that, the autopilot. The autopilot's game borrows the world's result recorder, parameters and
// difficulty as well as the bound input; StartAutopilot takes them over and Stop puts them back.
// autopilotPlaying_ marks that loan, and without it Stop does nothing.
AttractMode::AttractMode(AppFrame& frame, Clock& watcher, InputSource& runInput,
                         std::function<bool()> startReplayDemo)
    : frame_(frame), watcher_(watcher), runInput_(runInput), startReplayDemo_(std::move(startReplayDemo)) {}

AttractMode::~AttractMode() { Stop(); }

double AttractMode::Seconds() const {
  uint64_t frequency = watcher_.CounterFrequency();
  // Without a counter frequency the milliseconds serve, as the division below would be by zero.
  if (frequency == 0) return watcher_.Milliseconds() * 0.001;
  return static_cast<double>(watcher_.Counter()) / static_cast<double>(frequency);
}

FrameObserver* AttractMode::AutopilotObserver() { return autopilotPlaying_ ? autopilot_.get() : nullptr; }

void AttractMode::AfterFrame(bool replayPlaying) {
  if (replayPlaying || autopilotPlaying_ || ScreenState != MainMenu) {
    // -1 means no count is running, so a return to the menu waits the full time afresh.
    idleSince_ = -1;
    return;
  }
  double now = Seconds();
  if (idleSince_ < 0) idleSince_ = now;
  if (now - idleSince_ < kIdleSeconds) return;
  idleSince_ = -1;
  GameWorld* world = GetWorld();
  if (!world) return;
  Log("Demo: the main menu was left alone");
  if (demoChanged) demoChanged(true);
  if (startReplayDemo_ && startReplayDemo_()) return;
  StartAutopilot(*world);
}

void AttractMode::StartAutopilot(GameWorld& world) {
  world_ = &world;
  scripted_ = std::make_unique<ScriptedInput>(&runInput_);
  autopilot_ = std::make_unique<Autopilot>(frame_, scripted_.get());
  BindInput(scripted_.get());
  resultRecorder_ = world.resultRecorder;
  world.resultRecorder = [this] { Stop(); };
  // Saved before startGame runs, so Stop restores the values from before the demo.
  runParams_ = world.params;
  runDifficulty_ = world.player.difficulty;
  autopilotPlaying_ = true;
  // The furthest the player has come, which is always open to them.
  int mission = std::clamp(world.player.reachedMission, 1, 3);
  int stage = std::clamp(world.player.reachedStage, 1, 3);
  LogFormat(0, "Demo: the autopilot plays mission %d, stage %d", mission, stage);
  world.startGame(1, mission, stage);
}

bool AttractMode::OnInput(uint32_t message) {
  bool press = message == wm::kKeyDown || message == wm::kLButtonDown || message == wm::kRButtonDown;
  idleSince_ = -1;
  if (!autopilotPlaying_) return false;
  // Only a press ends the demo, but other messages, such as mouse moves, are swallowed too.
  if (press) Stop();
  return true;
}

void AttractMode::Stop() {
  if (!autopilotPlaying_) return;
  // Cleared first, so that a Stop reached again from the calls below returns at once.
  autopilotPlaying_ = false;
  BindInput(&runInput_);
  if (world_) {
    world_->resultRecorder = resultRecorder_;
    world_->params = runParams_;
    world_->player.difficulty = runDifficulty_;
  }
  if (demoChanged) demoChanged(false);
  if (world_) world_->clearLevel();
  SetScreen(MainMenu);
  Log("Demo: ended");
}

}  // namespace trevox
