// The level editor's document: a mission file as levels of bricks and robots, the edits made to it with
// unlimited undo and redo, and saving it whole (atomically, the previous version kept beside it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/level_check.h"
#include "levels/mission_text.h"

namespace trevox::editor {

using levels::LevelBlock;
using levels::LevelBrick;
using levels::LevelPoint;
using levels::LevelRobot;
using levels::MissionText;

// A rectangle of level points, corners included.
struct LevelRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// What a copy holds: bricks and robots, their places relative to the copy's anchor.
struct Clip {
  std::vector<LevelBrick> bricks;
  std::vector<LevelRobot> robots;
  bool Empty() const { return bricks.empty() && robots.empty(); }
};

class EditorDocument {
 public:
  // Reads the file; a missing one starts a new mission with an empty level 1. False (with why) when the file
  // exists but cannot be read, or is no text.
  bool Load(const std::string& path, std::string* error);
  // The whole file written at once; the version it replaces is kept as FILE.bak. False with why.
  bool Save(std::string* error);
  const std::string& Path() const { return path_; }
  bool Dirty() const { return dirty_; }
  std::string Text() const { return levels::WriteMissionText(mission_); }

  const MissionText& Mission() const { return mission_; }
  int LevelCount() const { return static_cast<int>(mission_.levels.size()); }
  int LevelIndex() const { return level_; }
  const LevelBlock& Level() const { return mission_.levels[static_cast<size_t>(level_)]; }
  // Shows the level at this place in the list (clamped); no edit.
  void SelectLevel(int index);
  // The list index of the first level with that number, or -1.
  int FindLevel(int number) const;

  // Edits of the current level; each can be undone.
  void PlaceBrick(const LevelBrick& brick);  // replaces whatever brick stands on its place
  bool RemoveAt(float x, float y);           // a brick or a robot's start point at the point
  int AddRobot(const LevelRobot& robot);     // returns its index among the level's robots
  bool AddPathPoint(int robot, LevelPoint point);
  bool SetRobot(int robot, const LevelRobot& value);
  void SetTime(std::optional<float> seconds);
  void SetInstruction(std::optional<std::string> text);

  // The level list; the levels are numbered in list order again afterwards.
  void NewLevel();        // an empty level after the current one
  void DuplicateLevel();  // a copy after the current one
  bool DeleteLevel();     // never the last one
  bool MoveLevel(int by); // -1 up, +1 down

  // Groups: what stands in a rectangle.
  Clip Copy(const LevelRect& area, LevelPoint anchor) const;
  void Paste(const Clip& clip, LevelPoint at);
  int RemoveArea(const LevelRect& area);
  bool MoveArea(const LevelRect& area, float dx, float dy);
  // About the field's centre column (level x 7): x becomes 14 - x.
  bool MirrorArea(const LevelRect& area);
  static float MirrorX(float x) { return 14.0f - x; }

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The robots of the current level in order, and the brick standing at a point (nullptr if none).
  std::vector<const LevelRobot*> Robots() const;
  const LevelBrick* BrickAt(float x, float y) const;
  // The current level's problems as the checker finds them, with line numbers in the file as it would be saved.
  std::vector<levels::Problem> Problems(const levels::ModelCatalog* models) const;

 private:
  struct State {
    MissionText mission;
    int level = 0;
  };
  void remember();  // before each edit
  void pasteItems(const Clip& clip, LevelPoint at);
  LevelBlock& level() { return mission_.levels[static_cast<size_t>(level_)]; }
  void renumber();

  std::string path_;
  MissionText mission_;
  int level_ = 0;
  bool dirty_ = false;
  std::vector<State> undo_, redo_;
};

// One brick per body item, so that any single brick can be taken away; writing joins rows again.
void SplitRows(MissionText* mission);

}  // namespace trevox::editor
