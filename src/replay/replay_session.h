// What replays add to a run: every game recorded, --replay FILE played, and the main menu's demo, all seen by
// the frame through one observer and one message gate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/game_application.h"
#include "frame/app_frame.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "replay/replay_file.h"

namespace trevox {

class AttractMode;
class GameRecorder;
class GameTrace;
class RecordingClock;
class RecordingInput;
class ReplayPlayer;
class ReplayStore;
class ScriptedInput;
struct HighScoreEntry;

int MainMenuScreenId();

class ReplaySession final : public FrameObserver, public MessageGate {
 public:
  // `runClock` and `runInput` are the run's own; the game is given GameClock() and GameInput() in their place.
  ReplaySession(AppFrame& frame, Clock& runClock, bool fixedStep, InputSource& runInput);
  ~ReplaySession() override;
  Clock& GameClock();
  InputSource& GameInput();

  // After the application is created. `standing` tells whether a game's high-score entry still stands;
  // `trace` (may be null) names the demo's screen.
  void Start(std::function<bool(const ReplaySummary&)> standing, GameTrace* trace);
  // --replay: plays it, and the run ends with it.
  void PlayThenClose(Replay replay) { Play(std::move(replay), false, MainMenuScreenId(), true); }
  // Before the world goes: a game in progress is kept, a replay stopped, the hooks given back.
  void Finish();
  // Plays a stored replay in the running game, back to `returnScreen` at its end; false if it does not read.
  bool Watch(const std::string& path, int returnScreen);
  ReplayStore* Store() const { return store_.get(); }

  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  bool ShowFrame(uint64_t frame) override;
  void AfterFrame(uint64_t frame) override;
  void BeforeDeviceRelease(RenderDevice& device) override;
  bool Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  // Starts between frames, as every replay's first frame is a whole one: asked during a frame, it waits for
  // the frame's end.
  void Play(Replay replay, bool demo, int returnScreen, bool endRun);
  void StartPlaying();
  struct Pending {
    Replay replay;
    bool demo = false;
    int returnScreen = 0;
    bool endRun = false;
  };
  std::optional<Pending> pending_;
  bool inFrame_ = false;

  AppFrame& frame_;
  std::unique_ptr<RecordingClock> clock_;
  std::unique_ptr<RecordingInput> input_;
  std::unique_ptr<ReplayStore> store_;
  std::unique_ptr<GameRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<AttractMode> attract_;
  GameTrace* trace_ = nullptr;
  bool autopilotMoving_ = false;  // the demo's autopilot is sending its own mouse moves
};

// Reads a replay file for --replay; false with one line of why.
bool LoadReplayFile(const std::string& path, Replay* out, std::string* error);

}  // namespace trevox
