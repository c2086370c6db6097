// Replay playback: the frame start that sets each recorded frame, the watcher's keys, the banner.
#include "replay/replay_player.h"

#include <algorithm>
#include <cinttypes>

#include "app/screen_state.h"
#include "core/app_log.h"
#include "core/language.h"
#include "core/random.h"
#include "frontend/key_bindings.h"
#include "media/bitmap_text.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Behind by more than this, the playback gives up catching up and goes on from where it is.
constexpr double kMaxLag = 0.25;
constexpr int kMaxHidden = 8;  // at most this many frames run for one shown

}  // namespace

ReplayPlayer::ReplayPlayer(AppFrame& frame, Clock& watcher, bool watcherFixedStep, InputSource& input)
    : frame_(frame), watcher_(watcher), watcherFixedStep_(watcherFixedStep), runInput_(input) {}

// Dropping the callback first means destruction gives the run's state back without telling anyone
// that the replay ended.
ReplayPlayer::~ReplayPlayer() {
  ended_ = nullptr;
  End();
}

double ReplayPlayer::WatcherSeconds() const {
  uint64_t frequency = watcher_.CounterFrequency();
  if (frequency == 0) return watcher_.Milliseconds() * 0.001;
  return static_cast<double>(watcher_.Counter()) / static_cast<double>(frequency);
}

// Seconds from the start of the recorded game: a start counter of 1000, a frame counter of 1500
// and a frequency of 1000 give 0.5. The subtraction is unsigned, so a frame's counter must not lie
// below the start's.
double ReplayPlayer::RecordedSeconds(size_t frame) const {
  const ReplayStart& s = replay_.start;
  if (s.counterFrequency == 0 || frame >= replay_.frames.size()) return 0;
  return static_cast<double>(replay_.frames[frame].counter - s.counter) / static_cast<double>(s.counterFrequency);
}

void ReplayPlayer::Rebase(size_t frame) {
  anchorWatcher_ = WatcherSeconds();
  anchorRecorded_ = RecordedSeconds(frame);
}

void ReplayPlayer::Begin(Replay replay, GameWorld& world, Mode mode, int returnScreen, std::function<void()> ended) {
  // An earlier replay is ended first, so the state saved below is the run's and not that replay's.
  End();
  replay_ = std::move(replay);
  world_ = &world;
  mode_ = mode;
  returnScreen_ = returnScreen;
  ended_ = std::move(ended);
  const ReplayStart& s = replay_.start;

  // What the run stood on, given back at the end.
  runClock_ = &SystemClock();
  // The timer is stopped before it is saved; End restores this stopped state and starts it again.
  FrameTimer(TimerStop);
  runTimer_ = SaveFrameTimer();
  runRandom_ = RandomState();
  runParams_ = world.params;
  runSensitivity_ = world.mouseSensitivity;
  runPlayerName_ = world.player.name;
  runDifficulty_ = world.player.difficulty;
  for (int slot = 0; slot < 4; ++slot) runBindings_[slot] = bindingKey(slot);
  resultRecorder_ = world.resultRecorder;
  // For the length of the replay, the game's result ends playback instead of going to the run's
  // own recorder.
  world.resultRecorder = [this] { End(); };

  clock_ = std::make_unique<ReplayClock>(watcher_, s.counterFrequency);
  clock_->SetCounter(s.counter);
  clock_->SetFrameStarting([this] { FrameStarting(); });
  input_ = std::make_unique<ReplayInput>(runInput_);
  // Frame 0 is set here so that questions asked while the game starts already find its answers.
  // FrameStarting does not set it again, as that would move next_ back to the first answer.
  input_->SetFrame(replay_.frames.empty() ? nullptr : &replay_.frames[0]);
  BindClock(clock_.get());
  BindInput(input_.get());
  RestoreFrameTimer(s.timer);
  SeedRandom(s.randomState);
  world.params = s.params;
  world.mouseSensitivity = s.mouseSensitivity;
  world.player.name = s.playerName;
  for (int slot = 0; slot < 4; ++slot) setBindingKey(slot, s.bindings[slot]);

  playing_ = true;
  beganAt_ = WatcherSeconds();
  paused_ = pausePending_ = false;
  speed_ = 1;
  next_ = current_ = 0;
  rebase_ = true;
  show_ = true;
  hiddenRun_ = 0;
  loggedDivergence_ = false;
  LogFormat(0, "Replay: %s's game (%" PRIu64 " frames) plays", s.playerName.c_str(), replay_.summary.frames);
  world.startGame(s.difficulty, s.mission, s.stage);
  // Set after startGame, so the recorded level is the one that stands.
  world.level = s.level;
}

// Called by the replay clock at each frame start: it waits until the next recorded frame is due,
// then sets that frame's answers and counter. Running out of frames ends the replay.
void ReplayPlayer::FrameStarting() {
  watcher_.BeginFrame();
  if (!playing_) return;
  if (next_ >= replay_.frames.size()) {
    End();
    return;
  }
  if (paused_) {
    // The recorded time stands still, so the frame loop skips the frame; the watcher's keys still come.
    watcher_.Wait(10);
    return;
  }
  if (rebase_) {
    Rebase(next_);
    rebase_ = false;
  }
  // With anchors of 10 s watcher time and 2 s recorded time, a frame recorded at 4 s is due at 11
  // s when played at 2x.
  const double due = anchorWatcher_ + (RecordedSeconds(next_) - anchorRecorded_) / speed_;
  double now = WatcherSeconds();
  while (now < due) {
    // A fixed-step watcher is moved on by beginning frames, a real one by sleeping. Sleeps are at
    // least 1 ms, so a remainder of 0.3 ms does not become a wait of zero, and at most 10 ms.
    if (watcherFixedStep_)
      watcher_.BeginFrame();
    else
      watcher_.Wait(static_cast<uint32_t>(std::clamp((due - now) * 1000.0, 1.0, 10.0)));
    now = WatcherSeconds();
  }
  if (now - due > kMaxLag) Rebase(next_);
  // A frame whose successor is due already is run without being shown: several recorded frames to a picture.
  const bool nextDue = next_ + 1 < replay_.frames.size() &&
                       now >= anchorWatcher_ + (RecordedSeconds(next_ + 1) - anchorRecorded_) / speed_;
  // After eight hidden frames in a row the ninth is shown even when late, so the picture keeps
  // moving.
  show_ = !nextDue || hiddenRun_ >= kMaxHidden;
  hiddenRun_ = show_ ? 0 : hiddenRun_ + 1;

  current_ = next_++;
  if (current_ > 0) input_->SetFrame(&replay_.frames[current_]);
  clock_->SetCounter(replay_.frames[current_].counter);
  // A pause asked for earlier takes hold only now that this frame is set up: it still plays, and
  // the next frame start stands still.
  if (pausePending_) {
    pausePending_ = false;
    paused_ = true;
  }
}

// Sends the frame's recorded messages to the game. While injecting_ is set, Admit lets them
// through instead of taking them as playback keys. A message can end the replay, so playing_ is
// checked before each one.
void ReplayPlayer::BeforeFrame(uint64_t) {
  if (!playing_) return;
  const std::vector<ReplayMessage>& messages = replay_.frames[current_].messages;
  injecting_ = true;
  for (size_t i = 0; i < messages.size() && playing_; ++i) {
    const ReplayMessage& m = messages[i];
    if (frame_.MainWindow() && frame_.MainWindow()->Exists())
      frame_.HandleMessage(frame_.MainWindow(), m.message, static_cast<uintptr_t>(m.wParam),
                           static_cast<intptr_t>(m.lParam));
  }
  injecting_ = false;
}

void ReplayPlayer::AfterRender(uint64_t, RenderDevice& device) {
  if (!playing_) return;
  // Divergence is logged once and playback goes on.
  if (input_->Diverged() && !loggedDivergence_) {
    loggedDivergence_ = true;
    LogFormat(0, "Replay: the game went its own way at recorded frame %zu: %s", current_,
              input_->Divergence().c_str());
  }
  std::string text;
  if (mode_ == Mode::Demo) {
    text = LookupText("Demo");
  } else {
    text = LookupTextCopy("Replay");
    text += paused_ ? "  " + LookupTextCopy("Replay Paused") : "  " + std::to_string(speed_) + "X";
  }
  // Drawn with the watcher's own window size, and not matched against the recording.
  input_->SetPassThrough(true);
  device.BeginScene();
  // Depth testing is off so that the game's picture cannot cover the banner, and is put on again
  // afterwards.
  device.SetRenderState(RenderState::ZEnable, 0);
  DrawBitmapText(&device, 0.5f, 0.06f, 0.045f, 0xFFFFFFFFu, kAlignCentre, text.c_str());
  device.SetRenderState(RenderState::ZEnable, 1);
  device.EndScene();
  input_->SetPassThrough(false);
}

void ReplayPlayer::OnKey(int key) {
  if (mode_ == Mode::Demo) {
    Leave();
    return;
  }
  switch (key) {
    case vk::kEscape:
    case vk::kBack:
      Leave();
      break;
    case vk::kSpace:
    case vk::kReturn:
    case vk::kPause:
    case 'P':
      if (paused_) {
        paused_ = false;
        rebase_ = true;
      } else {
        // Toggling the request means a second press before the next frame start cancels the pause.
        pausePending_ = !pausePending_;
      }
      break;
    case '1':
    case '2':
    case '4':
      speed_ = key - '0';
      // New anchors are needed with a new speed. With anchors at 0, going from 1x to 2x after 60 s
      // would make the current place due at 30 s, and playback would seem half a minute late.
      rebase_ = true;
      break;
    case vk::kRight:
      speed_ = std::min(4, speed_ * 2);
      rebase_ = true;
      break;
    case vk::kLeft:
      speed_ = std::max(1, speed_ / 2);
      rebase_ = true;
      break;
    default:
      break;
  }
}

// False keeps the message from the game, so during a replay the watcher's input can only steer
// playback.
bool ReplayPlayer::Admit(uint32_t message, uintptr_t wParam, intptr_t) {
  if (!playing_ || injecting_) return true;
  if (message == wm::kKeyDown) OnKey(static_cast<int>(wParam));
  if (mode_ == Mode::Demo && (message == wm::kLButtonDown || message == wm::kRButtonDown)) Leave();
  return false;
}

void ReplayPlayer::Leave() { End(); }

void ReplayPlayer::End() {
  if (!playing_) return;
  // Cleared before anything else, so a further End reached from the callback or the world's
  // clean-up returns at once.
  playing_ = false;
  LogFormat(0, "Replay: ended at recorded frame %zu of %zu, %.1f s of play in %.1f s%s", current_,
            replay_.frames.size(), RecordedSeconds(current_), WatcherSeconds() - beganAt_,
            input_->Diverged() ? " (it went its own way)" : "");
  // The replay's clock and input are only unbound here, not destroyed: End can be running inside
  // that clock's own frame start callback. The next Begin replaces them.
  BindInput(&runInput_);
  BindClock(runClock_);
  RestoreFrameTimer(runTimer_);
  FrameTimer(TimerStart);  // the time the replay took is not the run's
  SeedRandom(runRandom_);
  if (world_) {
    world_->params = runParams_;
    world_->mouseSensitivity = runSensitivity_;
    world_->player.name = runPlayerName_;
    world_->player.difficulty = runDifficulty_;
    world_->resultRecorder = resultRecorder_;
  }
  for (int slot = 0; slot < 4; ++slot) setBindingKey(slot, runBindings_[slot]);
  if (ended_) {
    // Moved to a local so the callback is told once and stays alive even if it sets ended_ anew.
    std::function<void()> ended = std::move(ended_);
    ended_ = nullptr;
    ended();
  }
  if (world_) world_->clearLevel();
  SetScreen(returnScreen_);
}

}  // namespace trevox
