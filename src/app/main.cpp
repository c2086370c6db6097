// The trevox executable: command line, SDL start, the GameApplication and its message loop.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_application.h"
#include "app/harness.h"
#include "app/input_script.h"
#include "app/play_session.h"
#include "app/screen_state.h"
#include "app/world_link.h"
#include "core/app_log.h"
#include "core/ini_store.h"
#include "core/language.h"
#include "core/save_notices.h"
#include "core/settings.h"
#include "editor/editor_session.h"
#include "frame/video_setup.h"
#include "frame/video_setup_dialog.h"
#include "frontend/key_bindings.h"
#include "frontend/main_menu.h"
#include "frontend/player_screens.h"
#include "missions/own_mission.h"
#include "frontend/screens.h"
#include "frontend/world_hooks.h"
#include "levels/level_check.h"
#include "help/help_screen.h"
#include "media/font_texture.h"
#include "world/game_world.h"
#include "world/level_dump.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_search.h"
#include "platform/input.h"
#include "platform/process_memory.h"
#include "platform/recording/scripted_input.h"
#include "platform/save_lock.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/user_folders.h"
#include "replay/replay_session.h"
#include "replay/replay_store.h"

namespace {

using namespace trevox;

int Fail(const std::string& message) {
  std::fprintf(stderr, "trevox: %s\n", message.c_str());
  return 2;
}

// A path given on the command line, made absolute against the folder it is relative to.
std::string Anchored(const std::string& path, const std::string& base) {
  if (path.empty() || path[0] == '/' || base.empty()) return path;
  return base + "/" + path;
}

// Reads and checks the script before any window opens, so a bad line costs nothing. Its screenshot files are
// relative to the same folder as the script's own path.
bool LoadScript(const std::string& path, const std::string& base, std::vector<ScriptEvent>* events,
                std::string* error) {
  std::string text;
  FileProblem problem;
  // Far beyond any script a test writes; a larger file is no script.
  constexpr uint64_t kMaxScriptBytes = uint64_t{64} << 20;
  if (!ReadWholeFile(path, &text, &problem, kMaxScriptBytes)) {
    *error = "cannot read the script " + problem.text;
    return false;
  }
  std::string why;
  if (!ParseInputScript(text, events, &why)) {
    *error = path + ": " + why;
    return false;
  }
  for (ScriptEvent& event : *events) event.file = Anchored(event.file, base);
  return true;
}

// Everything that lives on SDL: the window system, the application and its loop. Ends before SDL stops.
int RunOnSdl(const CommandLine& options, std::vector<ScriptEvent> events, const std::vector<std::string>& notes,
             std::optional<Replay> replay) {
  InputSource* realInput = nullptr;
  std::unique_ptr<WindowSystem> windows = CreateSdlWindowSystem(options.headless, &realInput);
  ScriptedInput scripted(realInput);
  // Only a script or the autopilot needs its own keys and cursor; a player's run polls SDL directly.
  bool scriptedRun = !events.empty() || options.autopilot;
  BindInput(scriptedRun ? static_cast<InputSource*>(&scripted) : realInput);
  // Scripted pad input needs a pad to press: SDL's virtual one, plugged in before the first frame.
  std::unique_ptr<PadDriver> pad;
  for (const ScriptEvent& e : events) {
    if (!pad && (e.kind == ScriptEvent::Kind::PadButton || e.kind == ScriptEvent::Kind::PadAxis)) {
      pad = AttachSdlVirtualPad();
    }
  }
  std::unique_ptr<TextDriver> text = CreateSdlTextDriver();
  FramePlatform platform{windows.get(), [&options] { return CreateSdlGraphicsSystem(!options.fixedStep); }};
  SceneServices services;
  PlayerScreens& players = ThePlayerScreens();
  services.createWorld = [&players] {
    std::unique_ptr<GameLink> link = CreateWorldLink();
    if (GameWorld* world = GetWorld()) {
      HookFrontEndToWorld(*world);
      world->resultRecorder = [&players] { players.scores.recordResult(); };
    }
    return link;
  };
  // After the session's log has started, so that a damaged file's line stays in it.
  services.loadHighScores = [&players] { players.loadRecords(); };
  services.loadKeyBindings = [] {
    setDefaultBindings();
    loadBindings();
  };
  services.fillMainMenuTexts = [] { TheMainMenu().loadTexts(); };
  GameApplication app(platform, services);
  // Every game is recorded from what the game asks of its clock and input, so both pass through the replays.
  Clock& runClock = SystemClock();
  ReplaySession replays(app, runClock, options.fixedStep.has_value(),
                        scriptedRun ? static_cast<InputSource&>(scripted) : *realInput);
  BindClock(&replays.GameClock());
  BindInput(&replays.GameInput());
  app.SetMessageGate(&replays);
  BindFrontEndScreens([&app](int screen, Screen* handler) { app.SetScreenHandler(screen, handler); });
  app.SetScreenHandler(Help, &TheHelpScreen());
  std::unique_ptr<editor::EditorSession> editing;
  if (options.edit) {
    editing = std::make_unique<editor::EditorSession>(app);
    std::string why;
    if (!editing->Open(options.edit->file, options.edit->level, &why)) {
      std::fprintf(stderr, "trevox: %s\n", why.c_str());
      BindInput(nullptr);
      return 2;
    }
  }
  app.SetSeed(options.seed);
  // A window nobody sees has no display to fill.
  app.SetFullscreenForRun(options.headless ? std::optional<bool>(false) : options.fullscreen);
  if (options.windowWidth) app.SetCreateSize(options.windowWidth, options.windowHeight);
  Log("*** Session started ***", kLogNewFile);
  for (const std::string& note : notes) LogString(note);
  if (!GamepadError().empty()) LogFormat(0, "Gamepads are off: %s", GamepadError().c_str());
  // A save killed half-way leaves its temporary file beside the real one; each crash would add another.
  for (const char* file : kSaveFileNames) RemoveIniLeftovers(file);

  CancellingPresenter cancelling;
  VideoSetupDialog dialog(*windows);
  // On a display nobody sees, the dialog is answered at once with Cancel.
  VideoSetupPresenter& presenter = SdlDisplayInvisible() ? static_cast<VideoSetupPresenter&>(cancelling) : dialog;
  int exitCode = 0;
  if (options.setup) {
    RunVideoSetup(app, presenter);
  } else {
    char mode[kSettingSize] = "";
    // Headless runs have nobody to answer the dialog: they keep the window.
    if (!options.headless && !ReadSetting("VIDEO", "Mode", mode) &&
        RunVideoSetup(app, presenter) == kVideoSetupTerminated) {
      BindInput(nullptr);
      BindClock(&runClock);
      return 0;  // asked to end while the dialog was open: the program ends, as it would from the game
    }
    Harness harness(app, scriptedRun ? &scripted : nullptr, std::move(events), options.frames, pad.get(), text.get());
    PlaySession session(options, app, scriptedRun ? &scripted : nullptr);
    if (!session.Ok()) {
      BindInput(nullptr);
      BindClock(&runClock);
      return 2;
    }
    FrameObservers observers;
    observers.Add(session.Observers(&harness, &replays));
    if (editing) observers.Add(editing.get());
    app.SetFrameObserver(&observers);
    // A device that cannot be made has been told in its box; the run failed and says so in its status.
    if (Failed(app.Create())) {
      exitCode = 1;
    } else {
      // A game's replay is kept while its entry stands in the high-score tables.
      replays.Start(
          [&players](const ReplaySummary& game) {
            if (game.difficulty < 0 || game.difficulty >= kDifficulties) return false;
            const HighScoreEntry* table = players.scores.ranks(game.difficulty);
            for (int rank = 0; rank < kRanks; ++rank) {
              if (table[rank].score == static_cast<uint32_t>(game.score) && game.playerName == table[rank].name)
                return true;
            }
            return false;
          },
          session.Trace());
      // The high-score screen offers the games behind its entries.
      players.scores.rowHasGame = [&players, &replays](int d, int r) {
        const HighScoreEntry& e = players.scores.ranks(d)[r];
        StoredReplay found;
        return replays.Store()->FindEntry(d, e.name, static_cast<int>(e.score), &found);
      };
      players.scores.watchRow = [&players, &replays](int d, int r) {
        const HighScoreEntry& e = players.scores.ranks(d)[r];
        StoredReplay found;
        if (replays.Store()->FindEntry(d, e.name, static_cast<int>(e.score), &found))
          replays.Watch(found.path, HighScores);
      };
      session.Start();  // after the recorder is hooked in: a --play game is recorded too
      if (editing) editing->Start();
      if (replay) replays.PlayThenClose(std::move(*replay));
      if (options.frames && *options.frames == 0) harness.RequestClose();
      exitCode = app.Run();
    }
    replays.Finish();
    players.scores.rowHasGame = nullptr;
    players.scores.watchRow = nullptr;
    app.SetFrameObserver(nullptr);
    if (!session.Finish() && exitCode == 0) exitCode = 1;
  }
  app.SetMessageGate(nullptr);
  BindInput(nullptr);
  BindClock(&runClock);
  return exitCode;
}

int RunGame(const CommandLine& options, std::vector<ScriptEvent> events, const std::vector<std::string>& notes,
            std::optional<Replay> replay) {
  StartSdl(options.headless, options.audioOut);
  std::unique_ptr<Clock> clock = options.fixedStep ? std::make_unique<FixedStepClock>(*options.fixedStep)
                                                   : CreateRealClock();
  BindClock(clock.get());
  int exitCode = RunOnSdl(options, std::move(events), notes, std::move(replay));
  BindClock(nullptr);
  StopSdl();
  ShutDownFontLibrary();
  // A run that lost a save or its recording must not pass for one that kept everything.
  if (AnySaveFailed()) {
    std::fprintf(stderr, "trevox: not every save of this run was written (app.log says which)\n");
    if (exitCode == 0) exitCode = 1;
  }
  if (!AudioOutputWritten()) {
    std::fprintf(stderr, "trevox: the audio output %s could not be written in full\n", options.audioOut.c_str());
    if (exitCode == 0) exitCode = 1;
  }
  return exitCode;
}

// The checker needs no window either; the models it knows are those of the game folder, when one is found.
int CheckLevels(const std::string& path, const std::string& dataDir) {
  FolderChoice folders = ChooseFolders(RealFolderInputs(dataDir));
  levels::FolderModelCatalog models;
  bool known = folders.ok && models.Load(folders.gameFolder);
  return levels::CheckLevelsCommand(path, known ? &models : nullptr, stdout);
}

// Where a file named on the command line is to be written: refused before anything starts when it cannot be.
bool CheckOutputPath(const std::string& what, const std::string& path, std::string* error) {
  FileProblem problem;
  if (!CheckWritablePath(path, &problem)) {
    *error = what + " " + problem.text;
    return false;
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(folder.c_str(), W_OK) != 0) {
    *error = what + " " + path + " cannot be written: its folder " + folder + " is missing or may not be written";
    return false;
  }
  return true;
}

// What a window needs: a display, or --headless, or a video driver asked for by name.
bool DisplayAvailable(bool headless) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return headless || set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

std::string AlreadyRunningText(const std::string& folder) {
  char language[kSettingSize] = "";
  SetLanguageName(ReadSetting("LANGUAGE", "Name", language) ? language : "ENGLISH");
  std::string text = LookupTextCopy("AlreadyRunning");
  if (text.empty()) text = "Trevox is already running with the saves in this folder";
  return text + " (" + folder + ")";
}

}  // namespace

int main(int argc, char** argv) {
  ReturnLargeBlocksWhenFreed();
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(args, &options, &error)) return Fail(error + " (trevox --help lists the options)");
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // Paths on the command line are relative to --data DIR when given, else to where the game was started.
  std::string base = CurrentDirectory();
  if (!options.dataDir.empty()) {
    if (!ChangeDirectory(options.dataDir)) return Fail("cannot change to the data folder " + options.dataDir);
    base = CurrentDirectory();
    options.dataDir = base;
  }
  options.script = Anchored(options.script, base);
  options.trace = Anchored(options.trace, base);
  options.audioOut = Anchored(options.audioOut, base);
  options.replay = Anchored(options.replay, base);
  if (options.edit) {
    options.edit->file = options.edit->file.empty() ? editor::OwnMissionFile() : Anchored(options.edit->file, base);
    if (options.edit->file.empty()) return Fail("no mission file to edit: name one (--edit FILE)");
  }
  if (options.play && !options.play->file.empty()) options.play->file = Anchored(options.play->file, base);
  // No window, no sound, no game data: the level loader alone, for level designers.
  if (options.dumpLevel) return DumpLevel(Anchored(options.dumpLevel->file, base), options.dumpLevel->level, stdout);
  if (!options.checkLevels.empty()) return CheckLevels(Anchored(options.checkLevels, base), options.dataDir);
  if (!options.dataDir.empty() && !FolderHoldsGameData(options.dataDir))
    return Fail("the folder " + options.dataDir + " given with --data holds no game data (language.ini, "
                "Levels/mission1.txt, Graphics/)");
  if (!DisplayAvailable(options.headless)) return Fail("no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless");
  if (!options.audioOut.empty() && !CheckOutputPath("--audio-out", options.audioOut, &error)) return Fail(error);
  if (!options.trace.empty() && !CheckOutputPath("--trace", options.trace, &error)) return Fail(error);
  std::vector<ScriptEvent> events;
  if (!options.script.empty() && !LoadScript(options.script, base, &events, &error)) return Fail(error);
  // A stand-in for a full file system under that folder, for runs that check how the game takes one.
  if (const char* full = std::getenv("TREVOX_FULL_DISK_FOLDER"); full && *full) SimulateFullDisk(Anchored(full, base));

  FolderChoice folders = ChooseFolders(RealFolderInputs(options.dataDir));
  if (!folders.ok) return Fail(folders.error);
  if (!ChangeDirectory(folders.gameFolder)) return Fail("cannot change to the game folder " + folders.gameFolder);
  std::vector<std::string> notes;
  if (!folders.inGameFolder) {
    for (const std::string& folder : {folders.user.config, folders.user.state}) {
      if (!MakeFolders(folder)) return Fail("cannot create the folder " + folder);
    }
  }
  SetUserFolders(folders.user);
  // Before the log starts and before anything is copied: a second game must leave the first one's files alone.
  SaveFolderLock lock;
  std::string saveFolder = folders.inGameFolder ? folders.gameFolder : folders.user.state;
  switch (lock.Acquire(saveFolder, &error)) {
    case SaveFolderLock::Result::Held:
      break;
    case SaveFolderLock::Result::Busy:
      ShowStartMessage("Trevox", AlreadyRunningText(saveFolder), options.headless);
      return 2;
    case SaveFolderLock::Result::Failed:
      // A read-only save folder cannot keep saves either; the game still runs and says so when it saves.
      notes.push_back("No lock on the save folder (" + error + "); a second game could overwrite these saves");
      break;
  }
  if (!folders.inGameFolder) {
    notes.push_back("Game folder " + folders.gameFolder + " (read only); settings in " + folders.user.config +
                    ", saves and log in " + folders.user.state);
    std::vector<std::string> adopted = AdoptFolderLocalSaves(folders);
    notes.insert(notes.end(), adopted.begin(), adopted.end());
  }
  SetUserFolders(folders.user);
  if (options.play && !options.play->file.empty()) {
    // The game's own paths use backslashes for folders: a file name with one would be read from elsewhere.
    const PlayStart& p = *options.play;
    if (p.file.find('\\') != std::string::npos) return Fail("the mission file name " + p.file + " holds a backslash");
    OwnMission mission = ReadMissionFile(p.file, folders.user.missions);
    if (!mission.playable())
      return Fail("the mission file " + p.file + (mission.levels.empty() && mission.problem == "Mission empty"
                                                       ? " holds no level"
                                                       : " cannot be read"));
    if (mission.position(p.level) < 0)
      return Fail("the mission file " + p.file + " holds no level " + std::to_string(p.level));
  }
  std::optional<Replay> replay;
  if (!options.replay.empty()) {
    replay.emplace();
    if (!LoadReplayFile(options.replay, &*replay, &error)) {
      Log("*** Session started ***", kLogNewFile);
      LogFormat(0, "Replay refused: %s", error.c_str());
      return Fail(error);
    }
  }
  return RunGame(options, std::move(events), notes, std::move(replay));
}
