// Reading level blocks with the C library's formatted input, the way the mission grammar is defined.
#include "level_words.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace contentcheck {
namespace {

// Splits a mission text into level blocks and turns their body lines into bricks and robots,
// matching each line against sscanf patterns. ReadMission walks the lines and hands those of an
// open block to ReadBodyLine, which passes them on to the brick or robot reader and records
// whatever is refused as unread. The kind and robot tables decide which words are accepted, and
// the helpers for models, boxes and paths derive their answers from the same words. The tables are
// constant and results travel through arguments and return values, so calls do not affect each
// other.
struct KindInfo {
  const char* word;
  const char* bonus;  // surprise kinds only
};

// Words are compared whole and with case, so their order is free. A non-empty bonus is what makes
// a kind a surprise kind; a new surprise word without one would get no models from BrickModels.
const KindInfo kKinds[] = {
    {"Usual", ""}, {"Hard", ""}, {"Bomb", ""}, {"Always", ""}, {"Switch", ""}, {"3Switch", ""},
    {"Transparent", ""}, {"Brother", ""}, {"Partial", ""}, {"UPartial", ""}, {"Animated", ""},
    {"LifeSurprise", "Life"}, {"SlowSurprise", "Slow"}, {"FastSurprise", "Fast"}, {"3Surprise", "3"},
    {"7Surprise", "7"}, {"SmallSurprise", "Small"}, {"BigSurprise", "Big"}, {"UsualBallSurprise", "UsualBall"},
    {"PlasmaSurprise", "Plasma"}, {"FireBallSurprise", "FireBall"}, {"BulletSurprise", "Bullet"},
    {"MissileSurprise", "Missile"}, {"SuperMissileSurprise", "SuperMissile"}, {"MagnetSurprise", "Magnet"},
    {"ShieldSurprise", "Shield"}, {"WallSurprise", "Wall"},
};

// The spelling carries meaning: a final "s" marks the small size, and the beginnings "RobotOkr"
// and "RobotBomb" select box, models and movement. A new word has to fit these patterns.
const char* const kRobotWords[] = {"Robots",     "Robotb",    "RobotFires", "RobotFireb",
                                   "RobotOkrs",  "RobotOkrb", "RobotBombs", "RobotBombb"};

// The result points into the constant table, so it stays valid; an unknown word gives null.
const KindInfo* FindKind(const std::string& kind) {
  for (const KindInfo& k : kKinds)
    if (kind == k.word) return &k;
  return nullptr;
}

// Searching backwards from position 0 can match at the very start only, so an indented line does
// not begin with the prefix.
bool BeginsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

bool IsRobotWord(const std::string& word) {
  return std::find(std::begin(kRobotWords), std::end(kRobotWords), word) != std::end(kRobotWords);
}

// Two double quotes anywhere in the line are enough, even with nothing between them.
bool IsInstruction(const std::string& line) {
  size_t open = line.find('"');
  return open != std::string::npos && line.find('"', open + 1) != std::string::npos;
}

void ReadBodyLine(const std::string& line, int lineNumber, LevelBlock& level) {
  std::string blank = line;
  // Blanks are removed in a copy just for the empty and "{" tests. The tests for "//",
  // "DefaultTime" and "Instruction" use the line itself and so need the word in the first column,
  // while an indented "Brick" is still found below because %s skips leading blanks.
  blank.erase(std::remove_if(blank.begin(), blank.end(), [](char c) { return c == ' ' || c == '\t'; }), blank.end());
  if (blank.empty() || blank == "{" || BeginsWith(line, "//")) return;
  if (BeginsWith(line, "DefaultTime")) {
    float seconds = 0;
    if (std::sscanf(line.c_str(), "DefaultTime (%f)", &seconds) == 1) return;
  } else if (BeginsWith(line, "Instruction")) {
    if (IsInstruction(line)) return;
  } else {
    char word[256] = "";
    // The width 255 leaves one byte for the terminator. The whole word up to the next blank is
    // compared, so "Brick(2,3)" is not "Brick" and the line ends up unread.
    std::sscanf(line.c_str(), "%255s", word);
    if (std::strcmp(word, "Brick") == 0) {
      if (ReadBrickLine(line, lineNumber, level.bricks)) return;
    } else if (IsRobotWord(word)) {
      // A new robot for each line, because ReadRobotLine may have written some fields before it
      // refuses.
      LevelRobot robot;
      if (ReadRobotLine(line, lineNumber, robot)) {
        level.robots.push_back(robot);
        return;
      }
    }
  }
  level.unreadLines.push_back("line " + std::to_string(lineNumber) + ": " + line);
}

}  // namespace

// Level x 9 lies at 55 and each step adds 3.3 * 1.7 = 5.61, so x 1 lies at 10.12.
float PlayfieldX(float levelX) { return static_cast<float>((levelX - 9.0) * 3.3 * 1.7 + 55.0); }
// Level y 10 lies at 45 and each step adds 1.8 * 1.9 = 3.42, so y 12 lies at 51.84.
float PlayfieldY(float levelY) { return static_cast<float>((levelY - 10.0) * 1.8 * 1.9 + 45.0); }

bool IsBrickKind(const std::string& kind) { return FindKind(kind) != nullptr; }
// An unknown word does not count either.
bool IsCountedKind(const std::string& kind) { return IsBrickKind(kind) && kind != "Always"; }
bool IsSurpriseKind(const std::string& kind) {
  const KindInfo* k = FindKind(kind);
  return k != nullptr && k->bonus[0] != '\0';
}
std::string BonusNameOf(const std::string& kind) {
  const KindInfo* k = FindKind(kind);
  return k == nullptr ? std::string() : k->bonus;
}

// The variant is put straight after the base name: "Switch" with variant "4" gives
// "switchbrick24.x" and "switchbrick14.x". Names may repeat when the variant is empty, and an
// unknown kind gives an empty list.
std::vector<std::string> BrickModels(const std::string& kind, const std::string& v) {
  auto x = [](const std::string& base) { return base + ".x"; };
  if (kind == "Usual") return {x("brick" + v)};
  if (kind == "Hard") return {x("hardbrick" + v)};
  if (kind == "Bomb") return {x("bombbrick" + v)};
  if (kind == "Always") return {x("alwaysbrick" + v)};
  if (kind == "Switch") return {x("switchbrick2" + v), x("switchbrick1" + v)};
  // Built as a switch brick without variant first, then its own models; the last one never has the variant.
  if (kind == "3Switch") return {x("switchbrick2"), x("switchbrick1"), x("switchbrick3" + v), x("switchbrick2" + v)};
  if (kind == "Transparent") return {x("switchbrick2"), x("switchbrick1"), x("transparentbrick" + v)};
  // Shows its switch model until its first tick, and all through the level's preparation.
  if (kind == "Animated")
    return {x("switchbrick2" + v), x("switchbrick1" + v), x("animatedbrick1" + v), x("animatedbrick2" + v),
            x("animatedbrick3" + v)};
  if (kind == "Partial" || kind == "UPartial")
    return {x("partialbrick1" + v), x("partialbrick2" + v), x("partialbrick3" + v)};
  if (kind == "Brother") return {x("brotherbrick1" + v), x("brotherbrick1"), x("brotherbrick2")};
  if (IsSurpriseKind(kind)) return {x("surprisebrick" + v), x("emptysurprisebrick" + v)};
  return {};
}

// "RobotBombs" with the name "a" gives "robota.x", "robot-okra.x" and "robot-bomba.x", in this
// order.
std::vector<std::string> RobotModels(const std::string& kind, const std::string& name) {
  // Every kind is built through the plain robot first, which already looks its model up.
  std::vector<std::string> models = {"robot" + name + ".x"};
  if (kind == "RobotFires" || kind == "RobotFireb") models.push_back("robot-fire" + name + ".x");
  if (kind.rfind("RobotOkr", 0) == 0 || kind.rfind("RobotBomb", 0) == 0) models.push_back("robot-okr" + name + ".x");
  if (kind.rfind("RobotBomb", 0) == 0) models.push_back("robot-bomb" + name + ".x");
  return models;
}

bool IsSmallRobot(const std::string& kind) { return !kind.empty() && kind.back() == 's'; }

// Gives full sizes, which callers halve around the centre. "RobotOkrs" is 7 by 3.7, "Robotb" 9 by
// 6 and "RobotBombb" 12 by 6: the wide kinds differ in width when big, but in height when small.
void RobotBox(const std::string& kind, float& width, float& height) {
  bool small = IsSmallRobot(kind);
  bool wide = kind.rfind("RobotOkr", 0) == 0 || kind.rfind("RobotBomb", 0) == 0;
  width = small ? 7.0f : (wide ? 12.0f : 9.0f);
  height = small ? (wide ? 3.7f : 4.0f) : 6.0f;
}

bool RobotFollowsPath(const std::string& kind) { return kind.rfind("RobotBomb", 0) != 0; }

bool ReadBrickLine(const std::string& line, int lineNumber, std::vector<LevelBrick>& bricks) {
  char keyword[256] = "", kind[256] = "", w2[256] = "", w3[256] = "";
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int fields = std::sscanf(line.c_str(), "%255s (%f, %f) - (%f, %f) %255s %255s %255s", keyword, &x1, &y1, &x2, &y2,
                           kind, w2, w3);
  // Six fields are the least: keyword, four numbers and the kind. Refusal comes before anything is
  // appended, so the list is unchanged then.
  if (fields < 6 || !IsBrickKind(kind)) return false;
  // The seventh word may be a variant or a motion, and a capital D anywhere in it makes it a
  // motion. In "Bomb 4 D:1" it is "4", so the eighth word is the motion.
  bool w2IsMotion = fields >= 7 && std::strchr(w2, 'D') != nullptr;
  std::string variant = fields >= 7 && !w2IsMotion ? w2 : "";
  std::string motion = w2IsMotion ? w2 : (fields == 8 ? w3 : "");
  bool moving = fields == 8 || w2IsMotion;
  if (moving) {
    LevelBrick brick;
    brick.kind = kind;
    brick.variant = variant;
    brick.x = x1;
    brick.y = y1;
    brick.moving = true;
    if (std::sscanf(motion.c_str(), "D:%f", &brick.speed) != 1) brick.speed = 0;
    brick.toX = x2;
    brick.toY = y2;
    brick.line = lineNumber;
    bricks.push_back(brick);
    return true;
  }
  // Starts at the smaller x whatever the written order and places bricks one unit apart in the row
  // of the first point; the second y is not used. Equal ends give one brick.
  for (float x = std::min(x1, x2); x <= std::max(x1, x2); x += 1.0f) {
    LevelBrick brick;
    brick.kind = kind;
    brick.variant = variant;
    brick.x = x;
    brick.y = y1;
    brick.line = lineNumber;
    bricks.push_back(brick);
  }
  return true;
}

bool ReadRobotLine(const std::string& line, int lineNumber, LevelRobot& robot) {
  char kind[256] = "", name[256] = "", pathWord[256] = "";
  int odds = 200;
  // Numbers go straight into the robot, so they may be changed even when the line is refused. The
  // path is one word without blanks, and points are appended, so the caller must pass a robot with
  // an empty path.
  int fields = std::sscanf(line.c_str(), "%255s %255s %f %d (%f,%f)%255s %d", kind, name, &robot.speed, &robot.hits,
                           &robot.x, &robot.y, pathWord, &odds);
  if (fields < 6 || !IsRobotWord(kind)) return false;
  robot.kind = kind;
  robot.name = name;
  robot.attackOdds = fields == 8 ? odds : 200;
  robot.line = lineNumber;
  std::string rest = fields >= 7 ? pathWord : "";
  // Each round takes one point off the front: "-(10,15)-(10,20)" gives (10, 15) and leaves
  // "-(10,20)", which gives two fields and ends the loop. Text that does not fit stops the
  // reading, and the points found so far are kept.
  while (!rest.empty()) {
    float px = 0, py = 0;
    char next[256] = "";
    int n = std::sscanf(rest.c_str(), "-(%f,%f)%255s", &px, &py, next);
    if (n < 2) break;
    robot.path.emplace_back(px, py);
    rest = n == 3 ? next : "";
  }
  return true;
}

MissionText ReadMission(const std::string& text) {
  MissionText mission;
  mission.carriageReturns = text.find('\r') != std::string::npos;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  // Points into mission.levels. A block is added only while this is null, so growth of the vector
  // cannot leave it dangling.
  LevelBlock* open = nullptr;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.size() > 254) mission.overlongLines = true;
    if (open != nullptr) {
      // Without such a line the block runs to the end of the text with closed still false, and
      // later LEVEL headers are taken as its unread body lines.
      if (BeginsWith(line, "}")) {
        open->closed = true;
        open = nullptr;
      } else {
        ReadBodyLine(line, lineNumber, *open);
      }
      continue;
    }
    int number = 0;
    if (BeginsWith(line, "LEVEL") && std::sscanf(line.c_str(), "LEVEL (%d)", &number) == 1) {
      mission.levels.push_back({});
      open = &mission.levels.back();
      open->number = number;
      open->headerLine = lineNumber;
    }
  }
  return mission;
}

}  // namespace contentcheck
