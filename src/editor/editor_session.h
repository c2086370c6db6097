// A run of the level editor: its screen in the application, the models it knows, and test plays of the edited
// level that come back to the editor when the level ends or Escape is pressed.
#pragma once

#include <memory>
#include <string>

#include "editor/editor_screen.h"
#include "frame/app_frame.h"

namespace trevox {
class GameApplication;
}

namespace trevox::editor {

// The player's own mission file, $XDG_DATA_HOME/trevox/missions/mission.txt (~/.local/share/...), its folder
// made; empty when there is no home to put it in.
std::string OwnMissionFile();

class EditorSession final : public FrameObserver {
 public:
  explicit EditorSession(GameApplication& app);
  ~EditorSession() override;
  // Reads the mission file (made on the first save when missing); false with why.
  bool Open(const std::string& path, int level, std::string* error);
  // Once the application is created: the editor is the screen shown.
  void Start();

  void BeforeFrame(uint64_t frame) override;
  EditorScreen& Screen() { return *screen_; }

 private:
  void play(const std::string& levelText, int number);

  GameApplication& app_;
  levels::FolderModelCatalog catalog_;
  std::unique_ptr<EditorScreen> screen_;
  std::string scratch_;  // the one level a test play reads
  bool playing_ = false;
};

}  // namespace trevox::editor
