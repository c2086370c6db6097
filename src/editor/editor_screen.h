// The level editor's screen: the level drawn as play shows it, with the grid, the cursor, the palette and the
// checker's findings; keys, mouse and pad edit it through the document.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "editor/editor_document.h"
#include "editor/editor_palette.h"

namespace trevox {
class GameWorld;
}

namespace trevox::editor {

// Everything the screen shows besides the document.
struct EditorState {
  LevelPoint cursor{7, 14};
  float step = 1;  // one level unit, or a half
  int palette = 0;
  std::optional<LevelPoint> anchor;  // the selection runs from here to the cursor
  bool selecting = false;            // Shift held while the cursor moved, or a mouse drag
  bool mirrorDrawing = false;
  bool travel = false;                    // bricks placed move: a first point starts one, a second ends it
  std::optional<LevelPoint> travelStart;  // the start of the moving brick being placed
  float speed = 0.3f;                     // of moving bricks and robots
  int hits = 2;
  int odds = 200;
  int look = 0;              // index into the robot kind's looks
  int pathRobot = -1;        // the robot whose path points Space now adds
  bool editingText = false;  // typing the instruction
  std::string text;
  bool askingToQuit = false;
  std::string message;       // the last thing that happened
  std::vector<levels::Problem> problems;
};

// What the screen asks of the program around it.
struct EditorHost {
  std::function<void()> quit;                             // close the program (the document may be dirty)
  std::function<void(const std::string& levelText, int number)> play;  // play this one level now
};

class EditorScreen : public Screen {
 public:
  EditorScreen(EditorHost host, const levels::ModelCatalog* models);
  // Opens the file at the level of that number (the first level when there is none). False with why.
  bool Open(const std::string& path, int level, std::string* error);

  void Render(RenderDevice& device) override;
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // Whether the window may close now; with unsaved changes the screen asks first and says no. When it must close
  // (the session ends) unsaved changes are kept beside the file as FILE.unsaved.
  bool AllowClose(bool mustClose = false);
  // Back from a test play: the level is shown again, everything where it was.
  void Resume();

  const EditorDocument& Document() const { return doc_; }
  const EditorState& State() const { return state_; }

 private:
  void key(int key);
  void editKey(int key, bool ctrl, bool shift);
  void textKey(int key);
  void quitKey(int key);
  void moveCursor(float dx, float dy, bool shift, bool ctrl);
  void place();
  void placeAt(LevelPoint p);
  void remove();
  void choose(int by);
  void mouse(uint32_t message, int x, int y);
  void button(int index);
  void save();
  void changed();  // after every edit: problems again, the world's picture again
  void say(const std::string& key, const std::string& detail = "");
  bool pointOnField(int x, int y, LevelPoint* out) const;
  std::optional<LevelRect> selection() const;
  LevelRect levelArea() const;
  const PaletteEntry& entry() const { return palette_[static_cast<size_t>(state_.palette)]; }
  void showLevel();  // loads the current level into the world for drawing
  void draw(RenderDevice& device);

  EditorHost host_;
  const levels::ModelCatalog* models_;
  EditorDocument doc_;
  EditorState state_;
  std::vector<PaletteEntry> palette_;
  Clip clip_;
  bool shownDirty_ = true;
  bool closing_ = false;
  bool discarded_ = false;  // the player chose to quit without saving
};

// Where a screen fraction lies in level units, and back (the scene's fixed camera shows playfield x 0..110,
// y 0..90 across the whole picture).
LevelPoint ScreenToLevel(float fx, float fy);
void LevelToScreen(LevelPoint p, float* fx, float* fy);

}  // namespace trevox::editor
