// Records every game as it is played: its start, and each frame's time, input messages and input answers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/game_application.h"
#include "frame/app_frame.h"
#include "replay/replay_file.h"

namespace trevox {

class GameWorld;
class RecordingClock;
class RecordingInput;
class ReplayStore;

class GameRecorder final : public FrameObserver, public MessageGate {
 public:
  GameRecorder(RecordingInput& input, RecordingClock& clock, ReplayStore& store);
  ~GameRecorder() override;
  // Hooks the world's start and end of a game; Detach gives them back.
  void Attach(GameWorld& world);
  void Detach();
  // While suspended (a replay or the demo plays) no game is recorded.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Recording() const { return recording_; }

  void AfterFrame(uint64_t frame) override;
  // The program ends during a game: it is kept as far as it went.
  void BeforeDeviceRelease(RenderDevice& device) override { Finish(false); }
  bool Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  void FrameStarting();
  void Begin(int difficulty, int mission, int stage);
  void Finish(bool finished);

  RecordingInput& input_;
  RecordingClock& clock_;
  ReplayStore& store_;
  GameWorld* world_ = nullptr;
  std::function<void()> resultRecorder_;  // the world's own, called on after the recording ends
  bool suspended_ = false;
  bool inFrame_ = false;
  FrameTimerState frameStartTimer_;  // the timer as the frame now running began
  ReplayStart start_;
  bool recording_ = false;
  std::unique_ptr<ReplayWriter> writer_;  // made with the first frame
  ReplayFrame current_;  // the frame being recorded, from the end of the one before
  uint64_t firstCounter_ = 0;
};

}  // namespace trevox
