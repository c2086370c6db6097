// What a run adds around the application for players and tests: --play, --autopilot, --trace and --stats,
// and the harness, all seen by the frame through one observer.
#pragma once

#include <memory>
#include <vector>

#include "app/command_line.h"
#include "frame/app_frame.h"

namespace trevox {

class Autopilot;
class FrameStats;
class GameTrace;
class OwnMissionGame;
class ScriptedInput;

// Passes every frame event to each observer in turn.
class FrameObservers final : public FrameObserver {
 public:
  void Add(FrameObserver* observer) { observers_.push_back(observer); }
  void BeforeFrame(uint64_t frame) override;
  void AfterRender(uint64_t frame, RenderDevice& device) override;
  void AfterFrame(uint64_t frame) override;
  bool ShowFrame(uint64_t frame) override;
  void BeforeDeviceRelease(RenderDevice& device) override;

 private:
  std::vector<FrameObserver*> observers_;
};

class PlaySession {
 public:
  PlaySession(const CommandLine& options, AppFrame& frame, ScriptedInput* input);
  ~PlaySession();
  // False (with a message on stderr) when the trace file cannot be written.
  bool Ok() const { return ok_; }
  // Observers run in this order: the trace, the replays, the harness given, the autopilot and the statistics.
  FrameObserver* Observers(FrameObserver* harness, FrameObserver* replays = nullptr);
  // The trace of this run, or null.
  GameTrace* Trace() const { return trace_.get(); }
  // After the application has been created: hooks the trace to the world, starts the --play game.
  void Start();
  // At the end of the run: the hooks taken away again, the trace closed, the --stats report on stdout. False
  // when the trace could not be written in full (said on stderr and in app.log).
  bool Finish();

 private:
  const CommandLine& options_;
  FrameObservers observers_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<GameTrace> trace_;
  std::unique_ptr<FrameStats> stats_;
  std::unique_ptr<OwnMissionGame> ownGame_;  // the --play FILE game's mission
  bool ok_ = true;
};

}  // namespace trevox
