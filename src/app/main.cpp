// The trevox executable: command line, SDL start, the GameApplication and its message loop.
#include <cstdio>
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
#include "core/settings.h"
#include "frame/video_setup.h"
#include "frame/video_setup_dialog.h"
#include "frontend/key_bindings.h"
#include "frontend/main_menu.h"
#include "frontend/player_screens.h"
#include "frontend/screens.h"
#include "media/font_texture.h"
#include "world/game_world.h"
#include "world/level_dump.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/folder_search.h"
#include "platform/input.h"
#include "platform/recording/scripted_input.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/user_folders.h"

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
  if (!ReadWholeFile(path, &text)) {
    *error = "cannot read the script " + path;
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
int RunOnSdl(const CommandLine& options, std::vector<ScriptEvent> events, const std::vector<std::string>& notes) {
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
  FramePlatform platform{windows.get(), [&options] { return CreateSdlGraphicsSystem(!options.fixedStep); }};
  SceneServices services;
  PlayerScreens& players = ThePlayerScreens();
  services.createWorld = [&players] {
    std::unique_ptr<GameLink> link = CreateWorldLink();
    if (GameWorld* world = GetWorld()) world->resultRecorder = [&players] { players.scores.recordResult(); };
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
  BindFrontEndScreens([&app](int screen, Screen* handler) { app.SetScreenHandler(screen, handler); });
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
      return 0;  // asked to end while the dialog was open: the program ends, as it would from the game
    }
    Harness harness(app, scriptedRun ? &scripted : nullptr, std::move(events), options.frames, pad.get());
    PlaySession session(options, app, scriptedRun ? &scripted : nullptr);
    if (!session.Ok()) {
      BindInput(nullptr);
      return 2;
    }
    app.SetFrameObserver(session.Observers(&harness));
    if (!Failed(app.Create())) {
      session.Start();
      if (options.frames && *options.frames == 0) harness.RequestClose();
      exitCode = app.Run();
    }
    app.SetFrameObserver(nullptr);
    if (!session.Finish() && exitCode == 0) exitCode = 1;
  }
  BindInput(nullptr);
  return exitCode;
}

int RunGame(const CommandLine& options, std::vector<ScriptEvent> events, const std::vector<std::string>& notes) {
  StartSdl(options.headless, options.audioOut);
  std::unique_ptr<Clock> clock = options.fixedStep ? std::make_unique<FixedStepClock>(*options.fixedStep)
                                                   : CreateRealClock();
  BindClock(clock.get());
  int exitCode = RunOnSdl(options, std::move(events), notes);
  BindClock(nullptr);
  StopSdl();
  ShutDownFontLibrary();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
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
  // No window, no sound, no game data: the level loader alone, for level designers.
  if (options.dumpLevel) return DumpLevel(Anchored(options.dumpLevel->file, base), options.dumpLevel->level, stdout);
  std::vector<ScriptEvent> events;
  if (!options.script.empty() && !LoadScript(options.script, base, &events, &error)) return Fail(error);

  FolderChoice folders = ChooseFolders(RealFolderInputs(options.dataDir));
  if (!folders.ok) return Fail(folders.error);
  if (!ChangeDirectory(folders.gameFolder)) return Fail("cannot change to the game folder " + folders.gameFolder);
  std::vector<std::string> notes;
  if (!folders.inGameFolder) {
    for (const std::string& folder : {folders.user.config, folders.user.state}) {
      if (!MakeFolders(folder)) return Fail("cannot create the folder " + folder);
    }
    notes.push_back("Game folder " + folders.gameFolder + " (read only); settings in " + folders.user.config +
                    ", saves and log in " + folders.user.state);
    std::vector<std::string> adopted = AdoptFolderLocalSaves(folders);
    notes.insert(notes.end(), adopted.begin(), adopted.end());
  }
  SetUserFolders(folders.user);
  return RunGame(options, std::move(events), notes);
}
