// Plays a recorded game back: its own clock and input in place of the watcher's, paced to the watcher's clock
// at 1x, 2x or 4x, with keys to pause and to leave, and a banner over the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/game_application.h"
#include "frame/app_frame.h"
#include "replay/replay_clock.h"
#include "replay/replay_file.h"
#include "replay/replay_input.h"

namespace trevox {

class GameWorld;

class ReplayPlayer final : public FrameObserver, public MessageGate {
 public:
  enum class Mode { Watch, Demo };
  // `watcher` is the run's clock (fixed-step: frames are run as fast as they come, real: kept to the clock);
  // `input` the run's input source, given back when the replay ends.
  ReplayPlayer(AppFrame& frame, Clock& watcher, bool watcherFixedStep, InputSource& input);
  ~ReplayPlayer() override;

  // Takes over the clock, the input and the end of the world's game, and starts the game where the recording
  // did. `ended` is told once, when the replay is over or left, after everything has been given back.
  // The game is then put away and `returnScreen` shown.
  void Begin(Replay replay, GameWorld& world, Mode mode, int returnScreen, std::function<void()> ended);
  // Ends playback now (the watcher left); the world's game is put away.
  void Leave();
  bool Playing() const { return playing_; }
  bool Diverged() const { return input_ && input_->Diverged(); }
  int Speed() const { return speed_; }
  bool Paused() const { return paused_; }

  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  bool ShowFrame(uint64_t frame) override { return !playing_ || show_; }
  // The replay's own messages reach the game; every other (the watcher's, a script's) steers the playback.
  bool Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  void FrameStarting();
  void OnKey(int key);
  void End();
  double WatcherSeconds() const;
  double RecordedSeconds(size_t frame) const;
  void Rebase(size_t frame);

  AppFrame& frame_;
  Clock& watcher_;
  bool watcherFixedStep_;
  InputSource& runInput_;
  Replay replay_;
  GameWorld* world_ = nullptr;
  Mode mode_ = Mode::Watch;
  std::function<void()> ended_;
  std::unique_ptr<ReplayClock> clock_;
  std::unique_ptr<ReplayInput> input_;
  Clock* runClock_ = nullptr;
  FrameTimerState runTimer_;
  uint32_t runRandom_ = 0;
  std::function<void()> resultRecorder_;
  GameplayParams runParams_;
  float runSensitivity_ = 0;
  std::string runPlayerName_;
  int runDifficulty_ = 1;
  int runBindings_[4] = {};
  int returnScreen_ = 0;
  bool playing_ = false;
  bool injecting_ = false;
  bool paused_ = false, pausePending_ = false;
  bool show_ = true;
  bool loggedDivergence_ = false;
  int speed_ = 1;
  size_t next_ = 0;     // the frame the next frame start plays
  size_t current_ = 0;  // the frame now playing
  bool rebase_ = true;  // the pacing starts afresh (first frame, new speed, after a pause)
  int hiddenRun_ = 0;   // frames in a row kept off the screen
  // Pacing: recorded time `anchorRecorded_` is due at watcher time `anchorWatcher_`.
  double anchorWatcher_ = 0, anchorRecorded_ = 0;
  double beganAt_ = 0;
};

}  // namespace trevox
