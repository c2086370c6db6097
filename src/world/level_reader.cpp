// The level grammar: headers, bodies, brick rows and moving bricks, robot lines with their paths.
#include "world/level_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace trevox {
namespace {

constexpr size_t kLineSize = 255;  // a line holds at most 254 characters; the rest of a longer line is dropped

struct RobotKind {
  const char* word;
  float width, height;
  bool hasOdds;
  bool pending;
};

constexpr RobotKind kRobotKinds[] = {
    {"Robots", 7, 4, false, true},        {"Robotb", 9, 6, false, true},
    {"RobotFires", 7, 4, true, true},     {"RobotFireb", 9, 6, true, true},
    {"RobotOkrs", 7, 3.7f, false, false}, {"RobotOkrb", 12, 6, false, false},
    {"RobotBombs", 7, 3.7f, true, false}, {"RobotBombb", 12, 6, true, false},
};

constexpr const char* kBrickKinds[] = {
    "Usual", "Hard", "Bomb", "Always", "Switch", "3Switch", "Transparent", "Brother", "Partial", "UPartial",
    "Animated", "LifeSurprise", "SlowSurprise", "FastSurprise", "3Surprise", "7Surprise", "SmallSurprise",
    "BigSurprise", "UsualBallSurprise", "PlasmaSurprise", "FireBallSurprise", "BulletSurprise", "MissileSurprise",
    "SuperMissileSurprise", "MagnetSurprise", "ShieldSurprise", "WallSurprise"};

bool startsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// What a refused line is told with: its number and its text.
struct LineContext {
  const char* text;
  int number;
  LevelSink& sink;
  bool refuse(const std::string& why) const {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    sink.onRefused(number, why, line);
    return false;
  }
};

bool Finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Inside the walls, in playfield units.
bool InField(float x, float y) { return x >= kWallLeft && x <= kWallRight && y >= kFieldFloor && y <= kWallTop; }

// False when the line is refused (too few fields, an unknown kind, or the world refused a brick).
bool readBrickLine(const char* line, const LineContext& at) {
  LevelSink& sink = at.sink;
  char keyword[kLineSize], kind[kLineSize], w2[kLineSize], w3[kLineSize];
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int n = std::sscanf(line, "%254s (%f, %f) - (%f, %f) %254s %254s %254s", keyword, &x1, &y1, &x2, &y2, kind, w2, w3);
  if (n < 6 || !IsBrickKind(kind)) return false;
  bool w2HasD = n >= 7 && std::strchr(w2, 'D') != nullptr;
  std::string variant = n >= 7 && !w2HasD ? w2 : "";
  const char* motion = w2HasD ? w2 : (n >= 8 ? w3 : nullptr);

  BrickPlacement brick;
  brick.kind = kind;
  brick.variant = variant;
  brick.y = LevelToPlayfieldY(y1);
  if (motion) {
    brick.moving = true;
    if (std::sscanf(motion, "D:%f", &brick.speed) != 1) brick.speed = 0;
    brick.x = LevelToPlayfieldX(x1);
    brick.endX = LevelToPlayfieldX(x2);
    brick.endY = LevelToPlayfieldY(y2);
    if (!Finite({x1, y1, x2, y2, brick.speed})) return at.refuse("a value is not a number");
    if (brick.speed < 0) return at.refuse("a negative speed");
    if (!InField(brick.x, brick.y) || !InField(brick.endX, brick.endY))
      return at.refuse("a brick outside the walls");
    return sink.onBrick(brick);
  }
  // A row across infinity, or so wide that a step of 1 no longer moves, would never end: refused.
  if (!Finite({x1, x2, y1})) return at.refuse("a value is not a number");
  float first = std::min(x1, x2), last = std::max(x1, x2);
  float lastBrick = first + std::floor(last - first);  // where the row's steps of 1 end
  if (!InField(LevelToPlayfieldX(first), brick.y) || !InField(LevelToPlayfieldX(lastBrick), brick.y))
    return at.refuse("a brick outside the walls");
  for (float x = first; x <= last; x += 1.0f) {
    if (x + 1.0f == x) return false;
    brick.x = LevelToPlayfieldX(x);
    if (!sink.onBrick(brick)) return false;
  }
  return true;
}

void readPath(const char* word, RobotSpec& robot) {
  char rest[kLineSize];
  char next[kLineSize];
  std::strncpy(rest, word, kLineSize - 1);
  rest[kLineSize - 1] = '\0';
  for (;;) {
    float px = 0, py = 0;
    int n = std::sscanf(rest, "-(%f,%f)%254s", &px, &py, next);
    if (n < 2) return;
    robot.pathX.push_back(LevelToPlayfieldX(px));
    robot.pathY.push_back(LevelToPlayfieldY(py));
    if (n < 3) return;
    std::memcpy(rest, next, kLineSize);
  }
}

void readRobotLine(const char* line, const RobotKind& kind, const LineContext& at) {
  LevelSink& sink = at.sink;
  char word[kLineSize], name[kLineSize], path[kLineSize];
  RobotSpec robot;
  float x = 0, y = 0;
  int odds = 200;
  int n = std::sscanf(line, "%254s %254s %f %d (%f,%f)%254s %d", word, name, &robot.speed, &robot.hits, &x, &y, path,
                      &odds);
  // Without its start point a robot line would place the robot nowhere in particular: such a line is refused.
  if (n < 6) return;
  robot.kind = kind.word;
  robot.name = name;
  robot.x = LevelToPlayfieldX(x);
  robot.y = LevelToPlayfieldY(y);
  if (n >= 7) readPath(path, robot);
  robot.odds = n >= 8 ? odds : 200;
  if (!Finite({robot.speed, robot.x, robot.y})) return (void)at.refuse("a value is not a number");
  for (size_t i = 0; i < robot.pathX.size(); ++i)
    if (!Finite({robot.pathX[i], robot.pathY[i]})) return (void)at.refuse("a value is not a number");
  // A bomb robot's sign of speed only says which way its first sweep goes; on a path a negative speed would
  // walk away from every corner.
  bool sweeps = std::strncmp(kind.word, "RobotBomb", 9) == 0;
  if ((robot.speed < 0 && !sweeps) || robot.hits < 0 || robot.odds < 1)
    return (void)at.refuse("a negative value");
  bool inside = InField(robot.x, robot.y);
  for (size_t i = 0; i < robot.pathX.size(); ++i) inside = inside && InField(robot.pathX[i], robot.pathY[i]);
  if (!inside) return (void)at.refuse("a robot outside the walls");
  robot.hasOdds = kind.hasOdds;
  robot.width = kind.width;
  robot.height = kind.height;
  robot.pending = kind.pending;
  sink.onRobot(robot);
}

// Reads a line of at most 254 characters; the rest of a longer line is skipped. False at the end of the file,
// and at a NUL byte (*binary set): no mission file holds one, and a device that yields only NULs never ends.
bool readLine(std::FILE* file, char line[kLineSize], bool* binary) {
  size_t length = 0;
  int c = EOF;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\0') {
      *binary = true;
      return false;
    }
    if (length < kLineSize - 1) line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[length] = '\0';
  return any;
}

}  // namespace

float LevelToPlayfieldX(float x) { return static_cast<float>((x - 9) * 3.3 * 1.7 + 55); }
float LevelToPlayfieldY(float y) { return static_cast<float>((y - 10) * 1.8 * 1.9 + 45); }

bool IsBrickKind(const std::string& kind) {
  return std::find(std::begin(kBrickKinds), std::end(kBrickKinds), kind) != std::end(kBrickKinds);
}

void ReadBodyLine(const char* line, LevelSink& sink, int lineNumber) {
  char word[kLineSize];
  if (std::sscanf(line, "%254s", word) != 1) return;
  if (startsWith(word, "//")) return;
  const LineContext at{line, lineNumber, sink};
  if (std::strcmp(word, "Brick") == 0 && readBrickLine(line, at)) return;
  for (const RobotKind& kind : kRobotKinds) {
    if (std::strcmp(word, kind.word) == 0) {
      readRobotLine(line, kind, at);
      return;
    }
  }
}

LevelRead ReadLevel(std::FILE* file, int level, LevelSink& sink) {
  if (!file) return LevelRead::NotFound;
  char line[kLineSize];
  bool found = false, binary = false;
  int lineNumber = 0;
  while (!found && readLine(file, line, &binary)) {
    ++lineNumber;
    int number = 0;
    if (startsWith(line, "LEVEL") && std::sscanf(line, "LEVEL (%d)", &number) == 1 && number == level) found = true;
  }
  if (binary) return LevelRead::NotText;
  if (!found) return LevelRead::NotFound;
  while (readLine(file, line, &binary) && line[0] != '}') ReadBodyLine(line, sink, ++lineNumber);
  return binary ? LevelRead::NotText : LevelRead::Found;
}

LevelRead ReadLevelText(const std::string& text, int level, LevelSink& sink) {
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!file) return LevelRead::NotFound;
  LevelRead result = ReadLevel(file, level, sink);
  std::fclose(file);
  return result;
}

}  // namespace trevox
