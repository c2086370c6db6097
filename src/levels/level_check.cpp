// The checks of a mission: the loader's skipped lines, then each level's bricks, robots, numbering and time.
#include "levels/level_check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace trevox::levels {
namespace {

// The playfield's walls, and where the field ends below (the line a bottom wall stands on).
constexpr float kLeft = 3, kRight = 84.5f, kTop = 87, kBottom = 5;
// Half sizes in playfield units: a brick is 5 wide and 3 high. Neighbouring columns lie 5.61 apart
// and rows 3.42, so bricks one level unit apart do not touch.
constexpr float kBrickHalfWidth = 2.5f, kBrickHalfHeight = 1.5f;
// Bricks and robots together count against this limit.
constexpr int kMaxObjects = 600;
// The time no level can be won in: its bricks appearing one by one (0.07 s each), the paddle flying in and the
// serve, and half a second for every strike the bricks need, as if each ball came back at once.
constexpr float kAppearSeconds = 0.07f, kStartSeconds = 2.0f, kSecondsPerStrike = 0.5f;

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 may have; hence the
  // cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string point(float x, float y) {
  // Appended rather than added to a literal: g++ 12 warns falsely (-Wrestrict) of "(" + a temporary.
  return std::string("(").append(NumberText(x)).append(", ").append(NumberText(y)) + ")";
}

// The strikes one brick adds to the least time a level needs. "Always" adds none because it is not
// counted for winning, and a kind not named here adds one.
int strikes(const std::string& kind) {
  if (kind == "Always") return 0;
  if (kind == "Hard" || kind == "Switch" || kind == "Transparent" || !SurpriseBonus(kind).empty()) return 2;
  if (kind == "3Switch" || kind == "Partial" || kind == "UPartial") return 3;
  return 1;
}

// Points into the level's own items, so it holds only while the mission stays unchanged. The line
// is stored beside it because the checks take it from the item, not the brick.
struct Placed {
  const LevelBrick* brick;
  int line;
};

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

bool boxInside(float x, float y, float halfWidth, float halfHeight) {
  // Touching a wall still counts as inside. A NaN makes a comparison false and so counts as
  // outside.
  return x - halfWidth >= kLeft && x + halfWidth <= kRight && y + halfHeight <= kTop && y - halfHeight >= kBottom;
}

// Whether the segment from a to b passes through the open box of half sizes (hw, hh) around c.
bool segmentCrossesBox(float ax, float ay, float bx, float by, float cx, float cy, float hw, float hh) {
  // t0 and t1 bound the part of the segment, from 0 at a to 1 at b, that lies within the box on
  // the axes seen so far. From (0,0) to (10,0) with a box of half sizes (2,3) around (5,1), the x
  // axis leaves 0.3 to 0.7 and the y axis leaves that as it is, so the segment crosses.
  float t0 = 0, t1 = 1;
  const float start[2] = {ax - cx, ay - cy}, delta[2] = {bx - ax, by - ay}, half[2] = {hw, hh};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment that does not move on this axis would divide by zero. It is within the box's range
    // for its whole length or not at all.
    if (delta[axis] == 0) {
      if (!(std::fabs(start[axis]) < half[axis])) return false;
      continue;
    }
    float ta = (-half[axis] - start[axis]) / delta[axis], tb = (half[axis] - start[axis]) / delta[axis];
    // A segment running towards lower values meets the far side first, so the two are put in
    // order.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // The strict test lets a segment that only touches an edge or a corner pass as not crossing.
    if (!(t0 < t1)) return false;
  }
  return true;
}

// Checks one level and appends what it finds to the shared list. The counters start at zero and
// are never reset, so each level needs its own object and a single run(). Items come first because
// moving() needs all the standing bricks, also those on later lines, and whole() needs the full
// totals.
class LevelChecker {
 public:
  LevelChecker(const LevelBlock& level, const ModelCatalog* models, std::vector<Problem>* out)
      : level_(level), models_(models), out_(out) {}

  void run() {
    for (const BodyItem& item : level_.items) {
      if (item.type == BodyItem::Type::Bricks) bricks(item);
      if (item.type == BodyItem::Type::Robot) robot(item);
    }
    moving();
    whole();
  }

 private:
  void add(int line, const std::string& message) { out_->push_back({line, message}); }

  void model(int line, const std::string& file, const char* what) {
    // Without a catalog this returns at once, so no model is reported.
    if (!models_ || models_->Has(level_.number, lower(file))) return;
    add(line, std::string(what) + " model " + file + " is not among the game's models (Graphics/ and the stage's theme)");
  }

  void bricks(const BodyItem& item) {
    // The bricks of an item come from one line and share kind and variant, so the first one stands
    // for the whole row and a missing model is reported once.
    if (!item.bricks.empty()) {
      for (const std::string& file : BrickModels(item.bricks[0].kind, item.bricks[0].variant))
        model(item.line, file, "brick");
    }
    for (const LevelBrick& b : item.bricks) {
      ++count_;
      if (IsCounted(b.kind)) ++counted_;
      // A moving brick weighs half as much again: a moving "Hard" brick adds 3 strikes instead of
      // 2.
      strikes_ += strikes(b.kind) * (b.moving ? 1.5f : 1.0f);
      // Counting goes on above the limit so that whole() can give the true total; only the checks
      // of place stop. This also bounds the pairwise comparison below.
      if (count_ > kMaxObjects) continue;  // the world never makes these (said once for the level)
      // The end point matters for a moving brick only. Leaving here keeps NaN and infinity out of
      // fixed_ and movers_, so the geometry works on finite input.
      if (!finite(b.x, b.y) || (b.moving && !finite(b.endX, b.endY))) {
        add(item.line, "a brick's place is not a number");
        continue;
      }
      // Comparisons are made in playfield units, while the messages give the level units written
      // in the mission file.
      const float x = PlayfieldX(b.x), y = PlayfieldY(b.y);
      if (!boxInside(x, y, kBrickHalfWidth, kBrickHalfHeight))
        add(item.line, "the brick at " + point(b.x, b.y) + " stands outside the walls (level x 0.5 to 13.5, y -1 to 21.5)");
      if (b.moving) {
        if (!boxInside(PlayfieldX(b.endX), PlayfieldY(b.endY), kBrickHalfWidth, kBrickHalfHeight))
          add(item.line, "the moving brick's end point " + point(b.endX, b.endY) + " lies outside the walls");
        if (b.endX == b.x && b.endY == b.y) add(item.line, "the moving brick's end point is its start: it has no way to go");
        // Written as a negation so that NaN is reported too. The reader stores 0 when no number
        // follows "D:", which also ends up here.
        if (!(b.speed > 0)) add(item.line, "the moving brick's speed D:" + NumberText(b.speed) + " must be above 0");
        // Moving bricks stay out of fixed_; moving() compares their whole way, start included,
        // with the standing ones.
        movers_.push_back({&b, item.line});
        continue;
      }
      for (const Placed& other : fixed_) {
        float ox = PlayfieldX(other.brick->x), oy = PlayfieldY(other.brick->y);
        // Two boxes of one size overlap when their centres are closer than a full width and a full
        // height. Columns 3 and 3.5 lie 2.805 apart, under 5, and overlap; columns 3 and 4 lie
        // 5.61 apart and do not.
        if (std::fabs(ox - x) < 2 * kBrickHalfWidth && std::fabs(oy - y) < 2 * kBrickHalfHeight) {
          add(item.line, "the brick at " + point(b.x, b.y) + " overlaps the brick at " +
                             point(other.brick->x, other.brick->y) + " of line " + std::to_string(other.line));
          // One report for each brick is enough, else a stack of bricks would report every pair.
          break;
        }
      }
      fixed_.push_back({&b, item.line});
    }
  }

  void moving() {
    for (const Placed& m : movers_) {
      const LevelBrick& b = *m.brick;
      for (const Placed& f : fixed_) {
        // The moving brick is treated as a point and the standing one grown by the mover's half
        // sizes, hence full sizes passed as halves. The point enters the grown box exactly when
        // the two bricks would overlap.
        if (segmentCrossesBox(PlayfieldX(b.x), PlayfieldY(b.y), PlayfieldX(b.endX), PlayfieldY(b.endY),
                              PlayfieldX(f.brick->x), PlayfieldY(f.brick->y), 2 * kBrickHalfWidth,
                              2 * kBrickHalfHeight)) {
          add(m.line, "the moving brick's way from " + point(b.x, b.y) + " to " + point(b.endX, b.endY) +
                          " crosses the brick at " + point(f.brick->x, f.brick->y) + " of line " +
                          std::to_string(f.line));
          break;
        }
      }
    }
  }

  void robot(const BodyItem& item) {
    const LevelRobot& r = item.robot;
    ++robots_;
    ++objects_;
    model(item.line, RobotModel(r), "robot");
    if (!item.unread.empty())
      add(item.line, "the text \"" + item.unread +
                         "\" is not read: path points follow the start point without blanks, each as -(x,y), "
                         "and the attack odds come last");
    // The box holds the full width and height, so the tests below halve it.
    LevelPoint box = RobotBox(r.kind);
    if (r.hits < 0) add(item.line, "a robot's hits cannot be below 0");
    // Odds are optional: a robot line without them passes.
    if (TakesOdds(r.kind) && r.odds && *r.odds < 1) add(item.line, "a robot's attack odds must be 1 or more");
    // The rest compares places, which means nothing for NaN or infinity, so the robot's check ends
    // here.
    if (!finite(r.x, r.y) || !std::isfinite(r.speed)) {
      add(item.line, "a robot's place or speed is not a number");
      return;
    }
    if (!FollowsPath(r.kind)) {
      // A bomb robot sweeps from wall to wall along its start's height; only that height must lie in the field.
      if (r.speed == 0) add(item.line, "a bomb robot with speed 0 never moves");
      float y = PlayfieldY(r.y);
      if (y + box.y / 2 > kTop || y - box.y / 2 < kBottom)
        add(item.line, "the bomb robot's height " + NumberText(r.y) + " lies outside the field");
      return;
    }
    // Stricter than for a bomb robot, where only a speed of exactly 0 is reported.
    if (!(r.speed > 0)) add(item.line, "a robot's speed must be above 0");
    // The start becomes corner 0, so that the tests below treat it like any path point.
    std::vector<LevelPoint> corners{{r.x, r.y}};
    corners.insert(corners.end(), r.path.begin(), r.path.end());
    for (const LevelPoint& p : corners) {
      if (!finite(p.x, p.y)) {
        add(item.line, "a robot's path point is not a number");
        return;
      }
    }
    // Corners are enough: the field is a rectangle, so a straight leg between two places inside it
    // stays inside. The first bad corner ends the search.
    for (const LevelPoint& p : corners) {
      if (!boxInside(PlayfieldX(p.x), PlayfieldY(p.y), box.x / 2, box.y / 2)) {
        add(item.line, "the robot's path leaves the field at " + point(p.x, p.y));
        break;
      }
    }
    // With an empty path only the start is in the list, so all corners equal it and this reports
    // the robot as well.
    if (std::all_of(corners.begin(), corners.end(), [&](const LevelPoint& p) { return p == corners[0]; })) add(item.line, "the robot's path has no point away from its start: it cannot follow it");
    for (size_t i = 1; i < corners.size(); ++i) {
      if (corners[i] == corners[i - 1]) {
        add(item.line, "the robot's path holds " + point(corners[i].x, corners[i].y) + " twice in a row");
        break;
      }
    }
  }

  void whole() {
    const int line = level_.headerLine;
    const std::string name = "level " + std::to_string(level_.number);
    if (counted_ == 0) add(line, name + " has no brick to destroy: it is won as soon as play begins");
    // Uses the full count, including the bricks that bricks() skipped above the limit.
    if (count_ + objects_ > kMaxObjects)
      add(line, name + " holds " + std::to_string(count_ + objects_) + " objects; the game takes 600 at most");
    if (level_.defaultTime) {
      float t = *level_.defaultTime;
      // For 40 "Usual" bricks standing still: 2 + 0.07 * 40 + 0.5 * 40 = 24.8 seconds, shown as
      // 25.
      float needed = kStartSeconds + kAppearSeconds * static_cast<float>(count_) + kSecondsPerStrike * strikes_;
      // A time that is zero, negative or NaN is reported for any level; one that is merely short
      // only when there are bricks to destroy.
      if (!(t > 0) || (counted_ > 0 && t < needed)) {
        std::ostringstream s;
        s << "DefaultTime (" << NumberText(t) << ") is too short to be won: " << name << " needs about "
          << static_cast<int>(std::ceil(needed)) << " s even when every strike hits";
        add(level_.timeLine, s.str());
      }
    }
  }

  const LevelBlock& level_;
  const ModelCatalog* models_;
  std::vector<Problem>* out_;
  std::vector<Placed> fixed_, movers_;
  int count_ = 0, counted_ = 0, robots_ = 0, objects_ = 0;
  // Fractional because of the weight of moving bricks.
  float strikes_ = 0;
};

// Follows the order of the headers in the file. After each new number the next one is expected, so
// a gap is told once: 1, 2, 4, 5 reports level 4 only. A repeated number leaves the expectation
// alone, and a number outside 1 to 30 gets the range message instead of the order one.
void numbering(const MissionText& mission, std::vector<Problem>* out) {
  std::vector<std::pair<int, int>> seen;  // number, header line
  int expected = 1;
  for (const LevelBlock& level : mission.levels) {
    const int n = level.number;
    auto first = std::find_if(seen.begin(), seen.end(), [n](const auto& s) { return s.first == n; });
    if (first != seen.end()) {
      out->push_back({level.headerLine, "level " + std::to_string(n) + " again (first at line " +
                                            std::to_string(first->second) + "): the loader only reads the first"});
      continue;
    }
    if (n < 1 || n > 30)
      out->push_back({level.headerLine, "level " + std::to_string(n) + ": the game plays levels 1 to 30"});
    else if (n != expected)
      out->push_back({level.headerLine, "level " + std::to_string(n) + " where level " + std::to_string(expected) +
                                            " comes next: levels stand in order, 1 first"});
    seen.emplace_back(n, level.headerLine);
    expected = n + 1;
  }
}

}  // namespace

bool FolderModelCatalog::Load(const std::string& gameFolder) {
  bool any = false;
  for (int stage = 0; stage <= 3; ++stage) {
    // Stage 0 is Graphics itself; 1 to 3 are its Mission folders.
    std::string folder = gameFolder + "/Graphics" + (stage ? "/Mission" + std::to_string(stage) : "");
    DIR* dir = ::opendir(folder.c_str());
    // A missing stage folder is passed over; one folder that opens is enough for success.
    if (!dir) continue;
    any = true;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = lower(entry->d_name);
      // The name is already in lower case, so ".X" matches too. A file named just ".x" is left
      // out.
      if (name.size() > 2 && name.compare(name.size() - 2, 2, ".x") == 0) Add(stage, name);
    }
    ::closedir(dir);
  }
  return any;
}

void FolderModelCatalog::Add(int stage, const std::string& modelFile) {
  // Other stages are dropped silently, which keeps the index within the four lists.
  if (stage >= 0 && stage <= 3) stages_[stage].push_back(lower(modelFile));
}

bool FolderModelCatalog::Has(int level, const std::string& modelFile) const {
  std::string name = lower(modelFile);
  auto in = [&name](const std::vector<std::string>& files) {
    return std::find(files.begin(), files.end(), name) != files.end();
  };
  if (in(stages_[0])) return true;
  // Levels 1 to 10 give 1, 11 gives 2 and 30 gives 3. Level 0 would give 1 as well, since the
  // division rounds towards zero, hence the separate test for level < 1.
  int stage = (level - 1) / 10 + 1;
  // Beyond the three stages no theme is loaded for the level: any theme's model might still be there.
  if (level < 1 || stage > 3) return in(stages_[1]) || in(stages_[2]) || in(stages_[3]);
  return in(stages_[stage]);
}

std::vector<Problem> CheckMission(const MissionText& mission, const ModelCatalog* models) {
  std::vector<Problem> problems;
  for (const ReadNote& note : mission.notes) problems.push_back({note.line, note.message});
  numbering(mission, &problems);
  // Every block is checked, also one whose number came before.
  for (const LevelBlock& level : mission.levels) LevelChecker(level, models, &problems).run();
  // A file with a NUL byte already has its note, so the missing levels are not reported on top.
  if (mission.levels.empty() && !mission.notText) problems.push_back({1, "the file holds no level (LEVEL (1) ...)"});
  // The sort must be stable: on one line the reader's notes stay first, then numbering, then the
  // level's own checks.
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return problems;
}

MissionCounts CountMission(const MissionText& mission) {
  MissionCounts c;
  c.levels = static_cast<int>(mission.levels.size());
  for (const LevelBlock& level : mission.levels) {
    for (const BodyItem& item : level.items) {
      // Counts single bricks, so a row line adds as many as it makes.
      c.bricks += static_cast<int>(item.bricks.size());
      if (item.type == BodyItem::Type::Robot) ++c.robots;
    }
  }
  return c;
}

int CheckLevelsCommand(const std::string& path, const ModelCatalog* models, std::FILE* out) {
  struct stat info {};
  // Only a regular file is accepted; a folder is refused here before the stream is opened.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "trevox: cannot read the mission file %s: %s\n", path.c_str(),
                 errno ? std::strerror(errno) : "not a regular file");
    return 2;
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // A file that could not be opened leaves the stream failed without reaching the end, and is told
  // apart here. An empty file goes on and is reported as holding no level.
  if (!file && !file.eof()) {
    std::fprintf(stderr, "trevox: cannot read the mission file %s\n", path.c_str());
    return 2;
  }
  MissionText mission = ReadMissionText(text.str());
  std::vector<Problem> problems = CheckMission(mission, models);
  for (const Problem& p : problems) std::fprintf(out, "%s:%d: %s\n", path.c_str(), p.line, p.message.c_str());
  MissionCounts c = CountMission(mission);
  if (!problems.empty()) {
    std::fprintf(out, "%s: %zu problem%s\n", path.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
  }
  auto plural = [](int n) { return n == 1 ? "" : "s"; };
  std::fprintf(out, "%s: %d level%s, %d brick%s, %d robot%s, no problems%s\n", path.c_str(), c.levels,
               plural(c.levels), c.bricks, plural(c.bricks), c.robots, plural(c.robots),
               models ? "" : " (models not checked: no game folder found)");
  return 0;
}

}  // namespace trevox::levels
