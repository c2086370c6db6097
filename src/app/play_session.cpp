// Wiring the autopilot, the trace, the statistics and the --play start into a run.
#include "app/play_session.h"

#include <cstdio>

#include "app/autopilot.h"
#include "app/frame_stats.h"
#include "app/game_trace.h"
#include "app/screen_state.h"
#include "core/app_log.h"
#include "core/save_notices.h"
#include "media/sound_registry.h"
#include "missions/own_mission_game.h"
#include "platform/user_folders.h"
#include "world/game_world.h"

namespace trevox {

// Fans each frame event out to a list of observers and ties a run's optional helpers to the world.
// The constructor creates what the options ask for, Observers lists it in call order, Start sets
// the hooks once the world exists, and Finish removes them before the trace they point to is
// destroyed. The list holds bare pointers that Finish does not take out, so no frame event may be
// sent through it afterwards.
void FrameObservers::BeforeFrame(uint64_t frame) {
  for (FrameObserver* o : observers_) o->BeforeFrame(frame);
}

void FrameObservers::AfterRender(uint64_t frame, RenderDevice& device) {
  for (FrameObserver* o : observers_) o->AfterRender(frame, device);
}

void FrameObservers::AfterFrame(uint64_t frame) {
  for (FrameObserver* o : observers_) o->AfterFrame(frame);
}

bool FrameObservers::ShowFrame(uint64_t frame) {
  bool show = true;
  // The observer is asked before show is tested, so && cannot skip one after an earlier false. A
  // single false hides the frame.
  for (FrameObserver* o : observers_) show = o->ShowFrame(frame) && show;
  return show;
}

void FrameObservers::BeforeDeviceRelease(RenderDevice& device) {
  for (FrameObserver* o : observers_) o->BeforeDeviceRelease(device);
}

// options_ is a reference that Start and Finish read again, so the CommandLine must outlive the
// session.
PlaySession::PlaySession(const CommandLine& options, AppFrame& frame, ScriptedInput* input) : options_(options) {
  if (options.autopilot) autopilot_ = std::make_unique<Autopilot>(frame, input);
  if (options.stats) stats_ = std::make_unique<FrameStats>();
  if (!options.trace.empty()) {
    trace_ = std::make_unique<GameTrace>(options.trace);
    if (!trace_->Ok()) {
      std::fprintf(stderr, "trevox: cannot write the trace file %s\n", options.trace.c_str());
      ok_ = false;
    }
  }
}

// Covers a run that did not call Finish itself. After one that did, trace_ and stats_ are null and
// nothing is reported twice.
PlaySession::~PlaySession() { Finish(); }

FrameObserver* PlaySession::Observers(FrameObserver* harness, FrameObserver* replays) {
  if (trace_) observers_.Add(trace_.get());  // first, so events of the frame carry its number
  if (replays) observers_.Add(replays);     // before the harness: a replay's banner is in its screenshots
  if (harness) observers_.Add(harness);
  if (autopilot_) observers_.Add(autopilot_.get());
  if (stats_) observers_.Add(stats_.get());
  return &observers_;
}

void PlaySession::Start() {
  GameWorld* world = GetWorld();
  if (trace_) {
    GameTrace* trace = trace_.get();
    if (world) world->observer = trace;
    SetSoundObserver([trace](const std::string& name) { trace->onSound(name); });
    SetScreenObserver([trace](int screen) { trace->onScreen(screen); });
    SetSaveNoticeObserver([trace](const std::string& text) { trace->onSaveNotice(text); });
    // The screen the run opens on was set before the trace existed; a --play start never shows it.
    if (!options_.play) trace->onScreen(ScreenState);
  }
  if (options_.play && world && !options_.play->file.empty()) {
    const PlayStart& p = *options_.play;
    // The session owns the mission; the world is handed only a bare pointer to it.
    ownGame_ = std::make_unique<OwnMissionGame>(ReadMissionFile(p.file, GetUserFolders().missions));
    world->startOwnMission(p.difficulty, ownGame_.get(), p.level);
  } else if (options_.play && world) {
    const PlayStart& p = *options_.play;
    // The last argument counts the levels in tens from 1: level 10 gives (10 - 1) / 10 + 1 = 1,
    // level 11 gives 2. The call is not told the exact level, so that is set afterwards.
    world->startGame(p.difficulty, p.mission, (p.level - 1) / 10 + 1);
    world->level = p.level;
  }
}

bool PlaySession::Finish() {
  bool written = true;
  if (trace_) {
    // The world's observer may have been replaced since Start; only this trace is taken away.
    if (GameWorld* world = GetWorld(); world && world->observer == trace_.get()) world->observer = nullptr;
    SetSoundObserver(nullptr);
    SetScreenObserver(nullptr);
    SetSaveNoticeObserver(nullptr);
    // A trace that lost lines would pass for a shorter run: the run fails instead.
    if (!trace_->Close()) {
      std::fprintf(stderr, "trevox: the trace file %s could not be written in full (%s)\n", options_.trace.c_str(),
                   trace_->Error().c_str());
      LogFormat(0, "Trace file %s: not written in full (%s)", options_.trace.c_str(), trace_->Error().c_str());
      written = false;
    }
    trace_.reset();
  }
  if (stats_) {
    std::fputs(stats_->Report().c_str(), stdout);
    stats_.reset();
  }
  return written;
}

}  // namespace trevox
