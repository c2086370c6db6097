// Reading one level block of a mission file: the brick and robot lines in file order, in playfield coordinates.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace trevox {

// A brick to make: its kind word, the line's variant, and its place (playfield units).
struct BrickPlacement {
  std::string kind;
  std::string variant;
  float x = 0, y = 0;
  bool moving = false;
  float speed = 0;
  float endX = 0, endY = 0;
};

// A robot line as read: the robot class is chosen from `kind`.
struct RobotSpec {
  std::string kind;
  std::string name;
  float speed = 0;
  int hits = 0;
  float x = 0, y = 0;
  std::vector<float> pathX, pathY;
  int odds = 200;
  bool hasOdds = false;  // only fire and bomb robots are given the odds
  float width = 0, height = 0;
  bool pending = true;   // waits outside play until the first ball; otherwise joins `robots` at once
};

class LevelSink {
 public:
  virtual ~LevelSink() = default;
  // False refuses the brick; the rest of its line is abandoned.
  virtual bool onBrick(const BrickPlacement& brick) = 0;
  virtual void onRobot(const RobotSpec& robot) = 0;
  // A line refused for what it says (a place outside the walls, a value that is not a number or is negative),
  // with its number in the file (0 when read alone) and its text.
  virtual void onRefused(int lineNumber, const std::string& why, const std::string& line) {}
};

// The walls of the playfield (GameWorld's `walls`) and the paddle's lane below them: a brick or robot placed
// outside could never be reached by a ball.
inline constexpr float kWallLeft = 3.0f, kWallTop = 87.0f, kWallRight = 84.5f, kFieldFloor = 5.0f;

// Level grid to playfield: the level point (9, 10) is the centre of the view.
float LevelToPlayfieldX(float x);
float LevelToPlayfieldY(float y);

// True when `kind` is a brick kind word the loader knows ("Usual", "Hard", "LifeSurprise" ...).
bool IsBrickKind(const std::string& kind);

enum class LevelRead {
  Found,     // the level's block was read (it may still hold nothing)
  NotFound,  // the file holds no "LEVEL (n)" header of that number
  NotText,   // a NUL byte: a binary file (or a device such as /dev/zero), read no further
};

// Reads the body of level `level` from an open mission file, handing every brick and robot to the sink.
LevelRead ReadLevel(std::FILE* file, int level, LevelSink& sink);
// The same from memory (tests and the fuzzer).
LevelRead ReadLevelText(const std::string& text, int level, LevelSink& sink);

// One body line; exposed for tests.
void ReadBodyLine(const char* line, LevelSink& sink, int lineNumber = 0);

}  // namespace trevox
