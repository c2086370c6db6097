// Printing a loaded level as JSON lines for level designers and tests.
#include "world/level_dump.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "core/app_log.h"
#include "core/json_text.h"
#include "objects/brick_kinds.h"
#include "objects/robot.h"
#include "world/game_world.h"
#include "world/level_loader.h"
#include "platform/files.h"

namespace trevox {
namespace {

// JSON has no infinities or NaN; a level line can still produce them ("inf"), so they print as null.
std::string number(float v) { return std::isfinite(v) ? FloatText(v) : "null"; }


class DumpSink : public LevelSink {
 public:
  DumpSink(GameWorld* world, std::FILE* out) : world_(world), inner_(world), out_(out) {}

  bool onBrick(const BrickPlacement& placement) override {
    if (!inner_.onBrick(placement)) return false;
    const Brick* brick = static_cast<const Brick*>(world_->bricks.back());
    std::ostringstream line;
    line << "{\"type\":\"brick\",\"class\":\"" << BrickClassName(brick) << "\",\"x\":" << number(brick->x)
         << ",\"y\":" << number(brick->y) << ",\"z\":" << number(brick->z) << ",\"model\":"
         << JsonString(brick->modelName) << ",\"hits\":" << brick->hits
         << ",\"counted\":" << (brick->counted ? "true" : "false") << ",\"moving\":" << (brick->moving ? "true" : "false");
    if (brick->moving)
      line << ",\"speed\":" << number(brick->moveSpeed) << ",\"end\":[" << number(brick->pathEnd.x) << ","
           << number(brick->pathEnd.y) << "]";
    line << "}\n";
    std::fputs(line.str().c_str(), out_);
    ++bricks;
    return true;
  }

  // For the designer, on stderr: the first few of each kind in full, the rest counted.
  void onRefused(int lineNumber, const std::string& why, const std::string& line) override {
    unsigned long long& count = refused_[why];
    if (++count <= kShownPerKind) std::fprintf(stderr, "trevox: line %d: %s; the line is refused: %s\n", lineNumber, why.c_str(), line.c_str());
  }
  void reportFolded() const {
    for (const auto& [why, count] : refused_)
      if (count > kShownPerKind)
        std::fprintf(stderr, "trevox: %s: \u2026 and %s more like it\n", why.c_str(),
                     GroupedNumber(count - kShownPerKind).c_str());
  }

  // The robot as the loader made it, from the list it entered; a robot the world refused prints nothing.
  void onRobot(const RobotSpec& spec) override {
    size_t pending = world_->pendingRobots.size(), active = world_->robots.size();
    inner_.onRobot(spec);
    const CRobot* robot = nullptr;
    const char* list = "pending";
    if (world_->pendingRobots.size() > pending) {
      robot = world_->pendingRobots.back();
    } else if (world_->robots.size() > active) {
      robot = world_->robots.back();
      list = "robots";
    }
    if (!robot) return;
    std::ostringstream line;
    line << "{\"type\":\"robot\",\"class\":\"" << robot->className() << "\",\"kind\":\"" << spec.kind
         << "\",\"name\":" << JsonString(spec.name) << ",\"model\":" << JsonString(robot->modelName)
         << ",\"x\":" << number(robot->x) << ",\"y\":" << number(robot->y) << ",\"z\":" << number(robot->z)
         << ",\"speed\":" << number(robot->speed.speed()) << ",\"hits\":" << robot->hits
         << ",\"odds\":" << robot->attackOdds << ",\"score\":" << robot->scoreValue
         << ",\"width\":" << number(robot->halfWidth * 2.0f)
         << ",\"height\":" << number(robot->extentUp + robot->extentDown) << ",\"path\":[";
    // The path as the level line gives it: the points after the start point.
    for (size_t i = 1; i < robot->pathX.size(); ++i)
      line << (i > 1 ? "," : "") << "[" << number(robot->pathX[i]) << "," << number(robot->pathY[i]) << "]";
    line << "],\"list\":\"" << list << "\"}\n";
    std::fputs(line.str().c_str(), out_);
    ++robots;
  }

  int bricks = 0;
  int robots = 0;

 private:
  static constexpr unsigned long long kShownPerKind = 3;
  std::map<std::string, unsigned long long> refused_;
  GameWorld* world_;
  WorldLevelSink inner_;
  std::FILE* out_;
};

}  // namespace


// The dump prints what it finds itself and loads no model: nothing goes to app.log while it runs.
struct LogSilenced {
  LogSilenced() { SetLogEnabled(false); }
  ~LogSilenced() { SetLogEnabled(true); }
};

int DumpLevel(const std::string& path, int level, std::FILE* out) {
  LogSilenced silenced;
  // Refused before anything is printed: a summary of nothing would read as a level that is empty.
  FileProblem problem;
  std::FILE* file = OpenTextForReading(path, &problem);
  if (!file) {
    if (problem.fault == FileFault::NotAFile)
      std::fprintf(stderr, "trevox: %s is not a mission file (not a regular file)\n", path.c_str());
    else
      std::fprintf(stderr, "trevox: cannot open mission file %s\n", problem.text.c_str());
    return 2;
  }
  // Checked in a first pass so that a level that is missing prints nothing at all.
  {
    GameWorld probe;
    GameWorld* previous = GetWorld();
    SetWorld(&probe);
    WorldLevelSink quiet(&probe);
    LevelRead read = ReadLevel(file, level, quiet);
    probe.clearLevel();
    SetWorld(previous);
    if (read != LevelRead::Found) {
      std::fclose(file);
      if (read == LevelRead::NotText)
        std::fprintf(stderr, "trevox: %s is not a text mission file\n", path.c_str());
      else
        std::fprintf(stderr, "trevox: %s holds no level %d\n", path.c_str(), level);
      return 2;
    }
    std::rewind(file);
  }
  GameWorld world;
  GameWorld* previous = GetWorld();
  SetWorld(&world);
  DumpSink sink(&world, out);
  ReadLevel(file, level, sink);
  std::fclose(file);
  sink.reportFolded();
  std::fprintf(out, "{\"type\":\"summary\",\"bricks\":%d,\"robots\":%d,\"bricksToDestroy\":%d}\n", sink.bricks,
               sink.robots, world.bricksToDestroy);
  world.clearLevel();
  SetWorld(previous);
  return 0;
}

}  // namespace trevox
