// An independent reader of the mission files' words: level blocks, brick lines and robot lines, and the model
// file names each brick kind and robot kind asks the model registry for.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace contentcheck {

struct LevelBrick {
  std::string kind;     // the kind word, e.g. "Usual", "3Switch", "LifeSurprise"
  std::string variant;  // appended to the model base names; "" when the line has none
  float x = 0, y = 0;   // level units
  bool moving = false;
  float speed = 0;          // moving bricks: playfield units per 0.02 s tick
  float toX = 0, toY = 0;   // moving bricks: the second end point, level units
  int line = 0;
};

struct LevelRobot {
  std::string kind;  // "Robots" ... "RobotBombb"
  std::string name;  // appended to the model base name
  float speed = 0;
  int hits = 0;
  float x = 0, y = 0;
  std::vector<std::pair<float, float>> path;  // level units, without the start point
  int attackOdds = 200;
  int line = 0;
};

struct LevelBlock {
  int number = 0;
  int headerLine = 0;
  bool closed = false;  // a "}" line ended the body
  std::vector<LevelBrick> bricks;
  std::vector<LevelRobot> robots;
  std::vector<std::string> unreadLines;  // body lines that are none of the known forms, with line numbers
};

struct MissionText {
  std::vector<LevelBlock> levels;  // in file order
  bool carriageReturns = false;
  bool overlongLines = false;  // some line is longer than 254 characters
};

// Appends the bricks of one brick line; false when the line is refused (too few fields or an unknown kind).
bool ReadBrickLine(const std::string& line, int lineNumber, std::vector<LevelBrick>& bricks);
// One robot line; false when the first word is no robot keyword or the start point does not read.
bool ReadRobotLine(const std::string& line, int lineNumber, LevelRobot& robot);
MissionText ReadMission(const std::string& text);

bool IsBrickKind(const std::string& kind);
bool IsCountedKind(const std::string& kind);  // needed for the level to be won: every kind but "Always"
bool IsSurpriseKind(const std::string& kind);
std::string BonusNameOf(const std::string& kind);  // "LifeSurprise" -> "Life"; "" for other kinds
// Every name a brick of the kind passes to setModel, first model, later ones and the ones it is built through.
std::vector<std::string> BrickModels(const std::string& kind, const std::string& variant);
std::vector<std::string> RobotModels(const std::string& kind, const std::string& name);
bool IsSmallRobot(const std::string& kind);
void RobotBox(const std::string& kind, float& width, float& height);
bool RobotFollowsPath(const std::string& kind);  // all but the bomb robots, which sweep sideways

// Level units to playfield units.
float PlayfieldX(float levelX);
float PlayfieldY(float levelY);

}  // namespace contentcheck
