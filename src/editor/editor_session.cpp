// The editor's run: screen registration, the close guard, and test plays through the game's own start.
#include "editor/editor_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/game_application.h"
#include "app/screen_state.h"
#include "core/app_log.h"
#include "platform/files.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox::editor {

std::string OwnMissionFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = data && data[0] == '/' ? data : (home && home[0] == '/' ? std::string(home) + "/.local/share" : "");
  if (base.empty()) return "";
  std::string folder = base + "/trevox/missions";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return error ? "" : folder + "/mission.txt";
}

EditorSession::EditorSession(GameApplication& app) : app_(app) {
  const levels::ModelCatalog* models = catalog_.Load(CurrentDirectory()) ? &catalog_ : nullptr;
  EditorHost host;
  host.quit = [] {
    if (Window* window = MainWindowHandle()) window->PostMessage(wm::kClose);
  };
  host.play = [this](const std::string& text, int number) { play(text, number); };
  screen_ = std::make_unique<EditorScreen>(std::move(host), models);
  app_.SetScreenHandler(Editor, screen_.get());
  app_.SetCloseGuard([this](bool mustClose) { return screen_->AllowClose(mustClose); });
  std::error_code ignored;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ignored);
  scratch_ = (temp.empty() ? std::filesystem::path("/tmp") : temp).string() + "/trevox-edit-" +
             std::to_string(::getpid()) + ".txt";
}

EditorSession::~EditorSession() {
  app_.SetCloseGuard(nullptr);
  app_.SetScreenHandler(Editor, nullptr);
  std::remove(scratch_.c_str());
}

bool EditorSession::Open(const std::string& path, int level, std::string* error) {
  return screen_->Open(path, level, error);
}

void EditorSession::Start() { SetScreen(Editor); }

void EditorSession::play(const std::string& levelText, int number) {
  GameWorld* world = GetWorld();
  if (!world || !WriteFileAtomic(scratch_, levelText)) {
    LogString("Level editor: cannot write the level to play to " + scratch_);
    return;
  }
  LogFormat(0, "Level editor: playing level %d", number);
  world->clearLevel();
  world->startGame(1, 1, (number - 1) / 10 + 1);
  // Mission 0 is none of the game's own: the level file stays the one written here, the theme is the level's.
  world->mission = 0;
  world->level = number;
  world->levelFile = scratch_;
  playing_ = true;
}

// Escape pauses a game; in a test play it ends it. So does the level's end, won or lost: nothing is recorded.
void EditorSession::BeforeFrame(uint64_t) {
  if (!playing_) return;
  GameWorld* world = GetWorld();
  bool over = !world || world->gameMode == ModeNextLevel || world->gameMode == ModeGameOver ||
              world->gameMode == ModeGameComplete;
  if (!over && ScreenState != PauseMenu) return;
  playing_ = false;
  if (world) world->clearLevel();
  SetScreen(Editor);
  screen_->Resume();
}

}  // namespace trevox::editor
