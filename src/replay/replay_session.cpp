// Wiring the recorder, the player and the demo into a run.
#include "replay/replay_session.h"

#include "app/game_trace.h"
#include "app/screen_state.h"
#include "core/app_log.h"
#include "platform/files.h"
#include "replay/attract_mode.h"
#include "replay/game_recorder.h"
#include "replay/replay_clock.h"
#include "replay/replay_input.h"
#include "replay/replay_player.h"
#include "replay/replay_store.h"
#include "world/game_world.h"

namespace trevox {

// On failure the error names the path, and the replay in out is left as it was.
bool LoadReplayFile(const std::string& path, Replay* out, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) {
    *error = "cannot read the replay " + path;
    return false;
  }
  std::string why;
  if (!DecodeReplay(bytes, out, &why)) {
    *error = path + ": " + why;
    return false;
  }
  return true;
}

// The player is given the run's clock itself but the recording input, while the recorder made in
// Start works with both recording wrappers.
ReplaySession::ReplaySession(AppFrame& frame, Clock& runClock, bool fixedStep, InputSource& runInput)
    : frame_(frame),
      clock_(std::make_unique<RecordingClock>(runClock, !fixedStep)),
      input_(std::make_unique<RecordingInput>(runInput)),
      player_(std::make_unique<ReplayPlayer>(frame, runClock, fixedStep, *input_)) {
  attract_ = std::make_unique<AttractMode>(frame, runClock, *input_, [this] {
    StoredReplay best;
    Replay replay;
    std::string error;
    // There is no store until Start has run, so no demo can begin before that.
    if (!store_ || !store_->Best(&best)) return false;
    if (!LoadReplayFile(best.path, &replay, &error)) {
      LogFormat(0, "Demo: %s", error.c_str());
      return false;
    }
    Play(std::move(replay), true, MainMenu, false);
    return true;
  });
  attract_->demoChanged = [this](bool running) {
    if (recorder_) recorder_->SetSuspended(running);  // the demo's game is nobody's
    if (trace_) trace_->SetScreenName(running ? "Demo" : "");
    if (trace_ && running) trace_->onScreen(ScreenState);
  };
}

ReplaySession::~ReplaySession() { Finish(); }

Clock& ReplaySession::GameClock() { return *clock_; }
InputSource& ReplaySession::GameInput() { return *input_; }

int MainMenuScreenId() { return MainMenu; }

// The store is made before the recorder, which is given a reference to it. Without a world, the
// recorder is left unattached.
void ReplaySession::Start(std::function<bool(const ReplaySummary&)> standing, GameTrace* trace) {
  trace_ = trace;
  store_ = std::make_unique<ReplayStore>(DefaultReplayFolder(), std::move(standing));
  recorder_ = std::make_unique<GameRecorder>(*input_, *clock_, *store_);
  GameWorld* world = GetWorld();
  if (world) recorder_->Attach(*world);
}

// During a frame the replay only waits in pending_, and AfterFrame starts it, so clock, input and
// world are not exchanged halfway through a frame. A second call before then replaces the first.
void ReplaySession::Play(Replay replay, bool demo, int returnScreen, bool endRun) {
  pending_ = Pending{std::move(replay), demo, returnScreen, endRun};
  if (recorder_) recorder_->SetSuspended(true);
  if (!inFrame_) StartPlaying();
}

void ReplaySession::StartPlaying() {
  GameWorld* world = GetWorld();
  // Without a world the pending replay is kept and tried again after the next frame.
  if (!pending_ || !world) return;
  Pending p = std::move(*pending_);
  pending_.reset();
  const bool demo = p.demo, endRun = p.endRun;
  player_->Begin(std::move(p.replay), *world, demo ? ReplayPlayer::Mode::Demo : ReplayPlayer::Mode::Watch,
                 p.returnScreen, [this, demo, endRun] {
                   // This runs inside the player's End, when the run's state is back but the
                   // world's game has not yet been cleared.
                   if (recorder_) recorder_->SetSuspended(false);
                   if (demo && attract_->demoChanged) attract_->demoChanged(false);
                   if (endRun && frame_.MainWindow()) frame_.MainWindow()->PostMessage(wm::kClose);
                 });
}

// True means the file was accepted; playback may still be waiting for the current frame to end.
bool ReplaySession::Watch(const std::string& path, int returnScreen) {
  Replay replay;
  std::string error;
  if (!LoadReplayFile(path, &replay, &error)) {
    LogFormat(0, "Replay refused: %s", error.c_str());
    return false;
  }
  Play(std::move(replay), false, returnScreen, false);
  return true;
}

// Runs at device release and again on destruction, when there is no pending replay, playback or
// recorder left to end. The player leaves before the recorder goes, because its end callback still
// uses the recorder and it puts back the world's result hook.
void ReplaySession::Finish() {
  if (attract_) attract_->Stop();
  pending_.reset();
  if (player_) player_->Leave();
  recorder_.reset();  // keeps a game in progress, and gives the world its hooks back
}

void ReplaySession::BeforeFrame(uint64_t frame) {
  inFrame_ = true;
  player_->BeforeFrame(frame);
  if (FrameObserver* autopilot = attract_->AutopilotObserver()) {
    // Marks messages that arrive during this call as the autopilot's, so Admit does not take them
    // for the watcher's.
    autopilotMoving_ = true;
    autopilot->BeforeFrame(frame);
    autopilotMoving_ = false;
  }
}

void ReplaySession::AfterRender(uint64_t frame, RenderDevice& device) { player_->AfterRender(frame, device); }

bool ReplaySession::ShowFrame(uint64_t frame) { return player_->ShowFrame(frame); }

// The recorder closes its frame before a waiting replay begins, and the demo is then told whether
// one is playing, including one started just now.
void ReplaySession::AfterFrame(uint64_t frame) {
  inFrame_ = false;
  if (recorder_) recorder_->AfterFrame(frame);
  StartPlaying();
  attract_->AfterFrame(player_->Playing());
}

// The program is closing: the world goes soon after, so everything lets go of it now.
void ReplaySession::BeforeDeviceRelease(RenderDevice&) { Finish(); }

// A playing replay decides first, then a demo on autopilot, and only otherwise the recorder.
// Without a recorder the message is let through.
bool ReplaySession::Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (player_->Playing()) return player_->Admit(message, wParam, lParam);
  // The watcher's own input (between frames, not the autopilot's) resets the demo's count and may end it.
  if (attract_->AutopilotPlaying()) return autopilotMoving_ || !attract_->OnInput(message);
  attract_->OnInput(message);
  return recorder_ ? recorder_->Admit(message, wParam, lParam) : true;
}

}  // namespace trevox
