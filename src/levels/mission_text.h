// A mission file read into its levels: bricks, robots, time and instruction in level units, every other line kept
// as written, so the text can be checked line by line and written back with the same meaning.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trevox::levels {

struct LevelPoint {
  float x = 0, y = 0;
  bool operator==(const LevelPoint&) const = default;
};

// One brick as the loader makes it; a row line makes several.
struct LevelBrick {
  std::string kind;     // "Usual", "3Switch", "LifeSurprise" ...
  std::string variant;  // appended to the model names; empty for the plain look
  float x = 0, y = 0;
  bool moving = false;
  float endX = 0, endY = 0;  // a moving brick travels to here and back
  float speed = 0;
  bool operator==(const LevelBrick&) const = default;
};

struct LevelRobot {
  std::string kind;  // one of the eight robot keywords
  std::string name;  // appended to the model's base name
  float speed = 0;
  int hits = 0;
  float x = 0, y = 0;
  std::vector<LevelPoint> path;  // after the start point
  std::optional<int> odds;       // written on the line; 200 otherwise
  bool operator==(const LevelRobot&) const = default;
};

// A body line: the bricks of a brick line, a robot, or a line kept as written (comments, blanks, lines the
// loader skips).
struct BodyItem {
  enum class Type { Text, Bricks, Robot };
  Type type = Type::Text;
  int line = 0;  // in the file read, from 1; 0 for what an editor made
  std::string text;
  std::vector<LevelBrick> bricks;
  LevelRobot robot;
  // What the line said beyond what it makes (the rest of a robot's path that does not read): for the checker.
  std::string unread;
};

struct LevelBlock {
  std::vector<std::string> leading;  // comment and blank lines before the header, which belong to this level
  int number = 0;
  int headerLine = 0;
  std::optional<float> defaultTime;
  int timeLine = 0;
  std::optional<std::string> instruction;
  int instructionLine = 0;
  std::vector<BodyItem> items;
  bool closed = true;  // false when the next header or the end of the file came before the closing "}"
  int closeLine = 0;
};

// Where a line could not be taken as the loader would take it.
struct ReadNote {
  int line = 0;
  std::string message;
};

struct MissionText {
  std::vector<LevelBlock> levels;
  std::vector<std::string> trailing;  // lines after the last level's closing line
  std::vector<ReadNote> notes;        // lines skipped and why, in file order
  bool notText = false;               // a NUL byte ended the reading
};

constexpr int kMaxLineLength = 254;

// Reads a whole mission file's text.
MissionText ReadMissionText(const std::string& text);

// The text of a mission: each level's leading lines, header, "{", time, instruction, body and "}". Bricks in a
// row side by side are joined into one row line again; lines kept as written stay as they were.
std::string WriteMissionText(const MissionText& mission);

// One level's body lines as written by WriteMissionText (the editor shows and checks one level).
std::vector<std::string> BodyLines(const LevelBlock& level);

// Level units to the playfield, as the loader places objects (the level point (9, 10) is the view's centre).
float PlayfieldX(float x);
float PlayfieldY(float y);

// The shortest text that reads back as the same float.
std::string NumberText(float v);

// The tables of the level grammar.
const std::vector<std::string>& BrickKinds();
const std::vector<std::string>& RobotKinds();
bool IsBrickKindWord(const std::string& kind);
bool IsRobotKindWord(const std::string& kind);
// The bonus a surprise kind releases ("Life" for "LifeSurprise"), empty for the other kinds.
std::string SurpriseBonus(const std::string& kind);
// Whether the level needs the brick destroyed (every kind but "Always").
bool IsCounted(const std::string& kind);
// Every model file a brick shows over its life, and a robot's model ("robot-fire" + name + ".x").
std::vector<std::string> BrickModels(const std::string& kind, const std::string& variant);
std::string RobotModel(const LevelRobot& robot);
// The collision box of a robot kind (width, height) and whether it follows its path (bomb robots sweep instead).
LevelPoint RobotBox(const std::string& kind);
bool FollowsPath(const std::string& kind);
bool TakesOdds(const std::string& kind);

}  // namespace trevox::levels
