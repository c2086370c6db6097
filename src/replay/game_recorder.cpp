// The recorder's hooks: a game's start and end in the world, the frames and messages of the frame loop.
#include "replay/game_recorder.h"

#include "core/app_log.h"
#include "core/random.h"
#include "frontend/key_bindings.h"
#include "replay/replay_clock.h"
#include "replay/replay_input.h"
#include "replay/replay_store.h"
#include "world/game_world.h"

namespace trevox {

GameRecorder::GameRecorder(RecordingInput& input, RecordingClock& clock, ReplayStore& store)
    : input_(input), clock_(clock), store_(store) {
  clock_.SetFrameStarting([this] { FrameStarting(); });
}

GameRecorder::~GameRecorder() {
  Finish(false);
  Detach();
  clock_.SetFrameStarting(nullptr);
}

void GameRecorder::Attach(GameWorld& world) {
  world_ = &world;
  world.gameStarting = [this](int difficulty, int mission, int stage) { Begin(difficulty, mission, stage); };
  resultRecorder_ = world.resultRecorder;
  world.resultRecorder = [this] {
    Finish(true);
    if (resultRecorder_) {
      resultRecorder_();
    } else if (world_) {
      // What the world does without a recorder of results.
      std::function<void()> none;
      std::swap(world_->resultRecorder, none);
      world_->recordResult();
      std::swap(world_->resultRecorder, none);
    }
  };
}

void GameRecorder::Detach() {
  if (!world_) return;
  world_->gameStarting = nullptr;
  world_->resultRecorder = resultRecorder_;
  world_ = nullptr;
}

void GameRecorder::FrameStarting() {
  frameStartTimer_ = SaveFrameTimer();
  inFrame_ = true;
}

void GameRecorder::Begin(int difficulty, int mission, int stage) {
  Finish(false);  // a game started from within another (never by the menus) ends the one before
  if (suspended_ || !world_) return;
  start_ = ReplayStart{};
  start_.randomState = RandomState();
  // Started within a frame, the replay's first frame is this one and its timer as the frame began; between
  // frames, the next frame is the first and the timer as it stands.
  start_.timer = inFrame_ ? frameStartTimer_ : SaveFrameTimer();
  start_.counterFrequency = clock_.CounterFrequency();
  start_.counter = clock_.Counter();
  start_.difficulty = difficulty;
  start_.mission = mission;
  start_.stage = stage;
  start_.playerName = world_->player.name;
  start_.mouseSensitivity = world_->mouseSensitivity;
  start_.params = world_->params;
  for (int slot = 0; slot < 4; ++slot) start_.bindings[slot] = bindingKey(slot);
  current_ = ReplayFrame{};
  firstCounter_ = 0;
  recording_ = true;
  input_.SetSink(&current_);
}

void GameRecorder::AfterFrame(uint64_t) {
  inFrame_ = false;
  if (!recording_) return;
  current_.counter = clock_.Counter();
  if (!writer_) {
    // The start's level is the one the first frame played (a --play start sets it after starting the game).
    start_.level = world_ ? world_->level : 1;
    writer_ = std::make_unique<ReplayWriter>(start_);
    firstCounter_ = current_.counter;
  }
  writer_->AddFrame(current_);
  current_.messages.clear();
  current_.queries.clear();
  current_.width = current_.height = 0;
}

bool GameRecorder::Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (recording_) current_.messages.push_back(ReplayMessage{message, wParam, static_cast<int64_t>(lParam)});
  return true;
}

void GameRecorder::Finish(bool finished) {
  if (!recording_) return;
  recording_ = false;
  input_.SetSink(nullptr);
  std::unique_ptr<ReplayWriter> writer = std::move(writer_);
  if (!writer) return;  // not one frame of the game ran
  if (!current_.messages.empty() || !current_.queries.empty() || current_.width != 0) {
    // Ended between frames: what ended it is played in a frame of its own, a tick after the last.
    current_.counter = inFrame_ ? clock_.Counter() : clock_.Counter() + 1;
    writer->AddFrame(current_);
  }
  Replay replay;
  ReplaySummary& summary = replay.summary;
  summary.difficulty = start_.difficulty;
  summary.playerName = start_.playerName;
  summary.score = world_ ? world_->score : 0;
  summary.finished = finished;
  if (start_.counterFrequency > 0)
    summary.seconds = static_cast<double>(current_.counter - firstCounter_) / static_cast<double>(start_.counterFrequency);
  summary.sequence = store_.NextSequence();
  std::string bytes = writer->Finish(std::string(ReplayGameVersion()), summary);
  current_ = ReplayFrame{};
  store_.Write(bytes, summary);
}

}  // namespace trevox
