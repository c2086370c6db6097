// The editor's document: edits of the current level and the level list, undo by whole states, saving.
#include "editor/editor_document.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"

namespace trevox::editor {
namespace {

using levels::BodyItem;

// A brick or robot is "at" a point of the grid when it stands closer than half a step.
constexpr float kNear = 0.45f;
// Both the first level of a new mission and NewLevel start with this time. The editor screen also
// counts from 120 when a level has no time, so the two figures belong together.
constexpr float kNewLevelTime = 120;

// Tests each axis on its own and strictly: bricks at x 3.0 and 3.4 share a place, those at 3.0 and
// 3.5 do not.
bool near(float ax, float ay, float bx, float by) { return std::fabs(ax - bx) < kNear && std::fabs(ay - by) < kNear; }

// Wraps one brick as an item of its own, the form the edits here rely on when they look at
// bricks[0] alone.
BodyItem brickItem(const LevelBrick& b) {
  BodyItem item;
  item.type = BodyItem::Type::Bricks;
  item.bricks.push_back(b);
  return item;
}

BodyItem robotItem(const LevelRobot& r) {
  BodyItem item;
  item.type = BodyItem::Type::Robot;
  item.robot = r;
  return item;
}

LevelBlock emptyLevel(int number) {
  LevelBlock level;
  level.number = number;
  level.defaultTime = kNewLevelTime;
  return level;
}

bool brickIn(const LevelRect& area, const LevelBrick& b) { return area.Contains(b.x, b.y); }
bool robotIn(const LevelRect& area, const LevelRobot& r) { return area.Contains(r.x, r.y); }

// Start and end move together, so a travelling brick keeps its direction and distance.
void shift(LevelBrick* b, float dx, float dy) {
  b->x += dx;
  b->y += dy;
  b->endX += dx;
  b->endY += dy;
}

// Path points are level positions, not offsets from the robot, so they have to move along with it.
void shift(LevelRobot* r, float dx, float dy) {
  r->x += dx;
  r->y += dy;
  for (LevelPoint& p : r->path) {
    p.x += dx;
    p.y += dy;
  }
}

}  // namespace

// Rebuilds the item list in its old order, a row of three bricks becoming three items. A brick
// item without bricks yields none, so afterwards bricks[0] exists in every brick item.
void SplitRows(MissionText* mission) {
  for (LevelBlock& level : mission->levels) {
    std::vector<BodyItem> items;
    for (BodyItem& item : level.items) {
      if (item.type != BodyItem::Type::Bricks) {
        items.push_back(std::move(item));
        continue;
      }
      for (const LevelBrick& b : item.bricks) {
        BodyItem one = brickItem(b);
        // Bricks from one row keep that row's source line.
        one.line = item.line;
        items.push_back(std::move(one));
      }
    }
    level.items = std::move(items);
  }
}

// Drops the history before reading, since the old states belong to another mission.
bool EditorDocument::Load(const std::string& path, std::string* error) {
  path_ = path;
  undo_.clear();
  redo_.clear();
  dirty_ = false;
  level_ = 0;
  std::string text;
  if (!FileExists(path)) {
    mission_ = MissionText{};
    mission_.levels.push_back(emptyLevel(1));
    return true;
  }
  if (!ReadWholeFile(path, &text)) {
    *error = "cannot read " + path;
    return false;
  }
  mission_ = levels::ReadMissionText(text);
  if (mission_.notText) {
    *error = path + " is no text file";
    return false;
  }
  SplitRows(&mission_);
  // A document needs at least one level, because Level() indexes the list unchecked.
  if (mission_.levels.empty()) mission_.levels.push_back(emptyLevel(1));
  return true;
}

// Keeps the old version first and replaces the file second; if the backup cannot be written, the
// mission file is not touched.
bool EditorDocument::Save(std::string* error) {
  std::string text = Text();
  std::string old;
  // When the file already holds the same text, the backup is left alone, so saving twice does not
  // overwrite the earlier version in it.
  if (FileExists(path_) && ReadWholeFile(path_, &old) && old != text && !WriteFileAtomic(path_ + ".bak", old)) {
    *error = "cannot keep the previous version as " + path_ + ".bak";
    return false;
  }
  if (!WriteFileAtomic(path_, text)) {
    *error = "cannot write " + path_;
    return false;
  }
  // Cleared only after the write succeeded; the screen's quit question reads this flag to learn
  // whether saving worked.
  dirty_ = false;
  return true;
}

// The clamp needs a list that is not empty, which Load provides and DeleteLevel preserves.
void EditorDocument::SelectLevel(int index) { level_ = std::clamp(index, 0, LevelCount() - 1); }

int EditorDocument::FindLevel(int number) const {
  for (size_t i = 0; i < mission_.levels.size(); ++i)
    if (mission_.levels[i].number == number) return static_cast<int>(i);
  return -1;
}

// Must run before the change, as it stores the whole mission and the current index as they are. A
// new edit also ends the redo chain, whose states would no longer follow from this one.
void EditorDocument::remember() {
  undo_.push_back({mission_, level_});
  redo_.clear();
  dirty_ = true;
}

void EditorDocument::PlaceBrick(const LevelBrick& brick) {
  remember();
  auto& items = level().items;
  auto at = std::find_if(items.begin(), items.end(), [&](const BodyItem& item) {
    return item.type == BodyItem::Type::Bricks && near(item.bricks[0].x, item.bricks[0].y, brick.x, brick.y);
  });
  if (at != items.end()) {
    at->bricks = {brick};
    at->line = 0;
  } else {
    items.push_back(brickItem(brick));
  }
}

bool EditorDocument::RemoveAt(float x, float y) {
  auto& items = level().items;
  auto at = std::find_if(items.begin(), items.end(), [&](const BodyItem& item) {
    if (item.type == BodyItem::Type::Bricks) return near(item.bricks[0].x, item.bricks[0].y, x, y);
    return item.type == BodyItem::Type::Robot && near(item.robot.x, item.robot.y, x, y);
  });
  // A miss returns before remember, so it leaves no undo step and does not clear the redo list.
  if (at == items.end()) return false;
  remember();
  // The iterator is still valid, because remember copies the mission and leaves its item list in
  // place.
  level().items.erase(at);
  return true;
}

int EditorDocument::AddRobot(const LevelRobot& robot) {
  remember();
  level().items.push_back(robotItem(robot));
  // The new robot is the last item, so its index among the robots is their count less one.
  return static_cast<int>(Robots().size()) - 1;
}

bool EditorDocument::SetRobot(int robot, const LevelRobot& value) {
  int n = 0;
  for (BodyItem& item : level().items) {
    // n advances only on robots, thanks to the short circuit: in brick, robot, brick, robot, index
    // 1 means the fourth item. A negative or too large index matches nothing and ends in false.
    if (item.type != BodyItem::Type::Robot || n++ != robot) continue;
    // An equal value is no edit and must not add an undo step.
    if (item.robot == value) return false;
    remember();  // copies the mission; the item stays where it is
    item.robot = value;
    return true;
  }
  return false;
}

bool EditorDocument::AddPathPoint(int robot, LevelPoint point) {
  std::vector<const LevelRobot*> robots = Robots();
  if (robot < 0 || robot >= static_cast<int>(robots.size())) return false;
  // Works on a copy, so that SetRobot can compare it with the unchanged robot and remember the
  // state before the new point.
  LevelRobot value = *robots[static_cast<size_t>(robot)];
  value.path.push_back(point);
  return SetRobot(robot, value);
}

void EditorDocument::SetTime(std::optional<float> seconds) {
  // Two absent times compare equal as well, so clearing a missing time adds no undo step.
  if (Level().defaultTime == seconds) return;
  remember();
  level().defaultTime = seconds;
}

void EditorDocument::SetInstruction(std::optional<std::string> text) {
  // Quotes go before the comparison, so a text that differs only by them counts as unchanged.
  if (text) text->erase(std::remove(text->begin(), text->end(), '"'), text->end());
  if (Level().instruction == text) return;
  remember();
  level().instruction = text;
}

// Overwrites whatever numbers the file had: levels 3, 7 and 9 become 1, 2 and 3 after the first
// edit of the list.
void EditorDocument::renumber() {
  for (size_t i = 0; i < mission_.levels.size(); ++i) mission_.levels[i].number = static_cast<int>(i) + 1;
}

void EditorDocument::NewLevel() {
  remember();
  // The number 0 is only a placeholder until renumber runs.
  mission_.levels.insert(mission_.levels.begin() + level_ + 1, emptyLevel(0));
  ++level_;
  renumber();
}

void EditorDocument::DuplicateLevel() {
  remember();
  LevelBlock copy = Level();
  // The comments ahead of the original stay with it and are not doubled.
  copy.leading.clear();
  mission_.levels.insert(mission_.levels.begin() + level_ + 1, copy);
  ++level_;
  renumber();
}

bool EditorDocument::DeleteLevel() {
  if (LevelCount() <= 1) return false;
  remember();
  // Its leading comments described it; they go with it.
  mission_.levels.erase(mission_.levels.begin() + level_);
  // The level after the deleted one moves up into view; after deleting the last of three, index 2
  // falls back to 1.
  level_ = std::min(level_, LevelCount() - 1);
  renumber();
  return true;
}

bool EditorDocument::MoveLevel(int by) {
  int to = level_ + by;
  if (to < 0 || to >= LevelCount() || by == 0) return false;
  remember();
  // Exchanges two levels, which equals a move for one step; a larger step would leave the levels
  // between them where they are.
  std::swap(mission_.levels[static_cast<size_t>(level_)], mission_.levels[static_cast<size_t>(to)]);
  level_ = to;
  renumber();
  return true;
}

// Picks bricks and robots by their start point alone, so a travel end or path may lie outside the
// area. With anchor (3, 5), a brick at (4, 6) is stored as (1, 1), and pasting at (8, 10) puts it
// at (9, 11).
Clip EditorDocument::Copy(const LevelRect& area, LevelPoint anchor) const {
  Clip clip;
  for (const BodyItem& item : Level().items) {
    if (item.type == BodyItem::Type::Bricks && brickIn(area, item.bricks[0])) {
      clip.bricks.push_back(item.bricks[0]);
      shift(&clip.bricks.back(), -anchor.x, -anchor.y);
    }
    if (item.type == BodyItem::Type::Robot && robotIn(area, item.robot)) {
      clip.robots.push_back(item.robot);
      shift(&clip.robots.back(), -anchor.x, -anchor.y);
    }
  }
  return clip;
}

void EditorDocument::Paste(const Clip& clip, LevelPoint at) {
  if (clip.Empty()) return;
  // One remembered state covers the whole clip, so a single undo takes the paste back.
  remember();
  pasteItems(clip, at);
}

// Does not remember the state itself: the caller does so first, which lets MoveArea join removal
// and paste in one undo step.
void EditorDocument::pasteItems(const Clip& clip, LevelPoint at) {
  auto& items = level().items;
  // Shifts a copy of each brick, so the clip stays relative to its anchor and can be pasted again.
  for (LevelBrick b : clip.bricks) {
    shift(&b, at.x, at.y);
    // What stands on a pasted brick's place gives way to it.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const BodyItem& item) {
                                 return item.type == BodyItem::Type::Bricks &&
                                        near(item.bricks[0].x, item.bricks[0].y, b.x, b.y);
                               }),
                items.end());
    items.push_back(brickItem(b));
  }
  // Robots are added without displacing anything, even at an occupied point.
  for (LevelRobot r : clip.robots) {
    shift(&r, at.x, at.y);
    items.push_back(robotItem(r));
  }
}

int EditorDocument::RemoveArea(const LevelRect& area) {
  auto inArea = [&](const BodyItem& item) {
    return (item.type == BodyItem::Type::Bricks && brickIn(area, item.bricks[0])) ||
           (item.type == BodyItem::Type::Robot && robotIn(area, item.robot));
  };
  // Counts before removing, so that an empty area costs no undo step.
  int n = static_cast<int>(std::count_if(Level().items.begin(), Level().items.end(), inArea));
  if (n == 0) return 0;
  remember();
  auto& items = level().items;
  items.erase(std::remove_if(items.begin(), items.end(), inArea), items.end());
  return n;
}

bool EditorDocument::MoveArea(const LevelRect& area, float dx, float dy) {
  // With the anchor at the origin the clip keeps absolute positions, and pasting it at (dx, dy) is
  // exactly the shift.
  Clip clip = Copy(area, {0, 0});
  if (clip.Empty()) return false;
  remember();
  auto& items = level().items;
  // The originals go before the paste; removed afterwards, moved items still inside the area would
  // vanish with them.
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const BodyItem& item) {
                               return (item.type == BodyItem::Type::Bricks && brickIn(area, item.bricks[0])) ||
                                      (item.type == BodyItem::Type::Robot && robotIn(area, item.robot));
                             }),
              items.end());
  pasteItems(clip, {dx, dy});
  return true;
}

bool EditorDocument::MirrorArea(const LevelRect& area) {
  if (Copy(area, {0, 0}).Empty()) return false;
  remember();
  for (BodyItem& item : level().items) {
    if (item.type == BodyItem::Type::Bricks && brickIn(area, item.bricks[0])) {
      LevelBrick& b = item.bricks[0];
      b.x = MirrorX(b.x);
      // The end is mirrored too, so a travel from 3 to 5 becomes one from 11 to 9.
      b.endX = MirrorX(b.endX);
    }
    if (item.type == BodyItem::Type::Robot && robotIn(area, item.robot)) {
      LevelRobot& r = item.robot;
      r.x = MirrorX(r.x);
      for (LevelPoint& p : r.path) p.x = MirrorX(p.x);
      // A bomb robot sweeps the other way round.
      if (!levels::FollowsPath(r.kind)) r.speed = -r.speed;
    }
  }
  // Mirrored, a row from left to right runs from right to left: its bricks change places in the list again, so
  // that they are made (and written) from left to right as before.
  std::vector<size_t> mirrored;
  auto& items = level().items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].type == BodyItem::Type::Bricks && brickIn(area, items[i].bricks[0])) mirrored.push_back(i);
  for (size_t a = 0, b = mirrored.size(); a + 1 < b; ++a, --b) std::swap(items[mirrored[a]], items[mirrored[b - 1]]);
  return true;
}

bool EditorDocument::Undo() {
  if (undo_.empty()) return false;
  // Saves the current state by hand instead of through remember, which would clear the redo list.
  redo_.push_back({mission_, level_});
  mission_ = std::move(undo_.back().mission);
  level_ = undo_.back().level;
  undo_.pop_back();
  // Set even if undoing arrives at the state last saved; only Save and Load clear it.
  dirty_ = true;
  return true;
}

bool EditorDocument::Redo() {
  if (redo_.empty()) return false;
  // The mirror image of Undo; the remaining redo states stay available.
  undo_.push_back({mission_, level_});
  mission_ = std::move(redo_.back().mission);
  level_ = redo_.back().level;
  redo_.pop_back();
  dirty_ = true;
  return true;
}

// The pointers lead into the current level's items, so they hold only until the items or the level
// list change.
std::vector<const LevelRobot*> EditorDocument::Robots() const {
  std::vector<const LevelRobot*> robots;
  for (const BodyItem& item : Level().items)
    if (item.type == BodyItem::Type::Robot) robots.push_back(&item.robot);
  return robots;
}

const LevelBrick* EditorDocument::BrickAt(float x, float y) const {
  for (const BodyItem& item : Level().items)
    if (item.type == BodyItem::Type::Bricks && near(item.bricks[0].x, item.bricks[0].y, x, y)) return &item.bricks[0];
  return nullptr;
}

// Writes the mission out and reads it back, so that line numbers fit the text a save would produce
// rather than the file loaded. The whole mission is checked, then narrowed to the current level.
std::vector<levels::Problem> EditorDocument::Problems(const levels::ModelCatalog* models) const {
  MissionText saved = levels::ReadMissionText(Text());
  std::vector<levels::Problem> all = levels::CheckMission(saved, models);
  // If the text reads back with too few levels, the problems cannot be assigned to this one and
  // the full list is returned.
  if (static_cast<size_t>(level_) >= saved.levels.size()) return all;
  const LevelBlock& level = saved.levels[static_cast<size_t>(level_)];
  // Without a closing line only problems on the header line are kept.
  int first = level.headerLine, last = level.closeLine ? level.closeLine : first;
  std::vector<levels::Problem> mine;
  for (const levels::Problem& p : all)
    if (p.line >= first && p.line <= last) mine.push_back(p);
  return mine;
}

}  // namespace trevox::editor
