// Printing a loaded level as JSON lines for level designers and tests.
#include "world/level_dump.h"

#include <cmath>
#include <sstream>

#include "core/json_text.h"
#include "objects/brick_kinds.h"
#include "world/game_world.h"
#include "world/level_loader.h"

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

  void onRobot(const RobotSpec& robot) override {
    inner_.onRobot(robot);
    std::ostringstream line;
    line << "{\"type\":\"robot\",\"kind\":\"" << robot.kind << "\",\"name\":" << JsonString(robot.name)
         << ",\"x\":" << number(robot.x) << ",\"y\":" << number(robot.y) << ",\"speed\":" << number(robot.speed)
         << ",\"hits\":" << robot.hits << ",\"odds\":" << robot.odds << ",\"width\":" << number(robot.width)
         << ",\"height\":" << number(robot.height) << ",\"path\":[";
    for (size_t i = 0; i < robot.pathX.size(); ++i)
      line << (i ? "," : "") << "[" << number(robot.pathX[i]) << "," << number(robot.pathY[i]) << "]";
    line << "],\"list\":\"" << (robot.pending ? "pending" : "robots") << "\"}\n";
    std::fputs(line.str().c_str(), out_);
    ++robots;
  }

  int bricks = 0;
  int robots = 0;

 private:
  GameWorld* world_;
  WorldLevelSink inner_;
  std::FILE* out_;
};

}  // namespace


int DumpLevel(const std::string& path, int level, std::FILE* out) {
  GameWorld world;
  GameWorld* previous = GetWorld();
  SetWorld(&world);
  DumpSink sink(&world, out);
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file) {
    ReadLevel(file, level, sink);
    std::fclose(file);
  } else {
    std::fprintf(stderr, "trevox: cannot open mission file %s\n", path.c_str());
  }
  std::fprintf(out, "{\"type\":\"summary\",\"bricks\":%d,\"robots\":%d,\"bricksToDestroy\":%d}\n", sink.bricks,
               sink.robots, world.bricksToDestroy);
  world.clearLevel();
  SetWorld(previous);
  return 0;
}

}  // namespace trevox
