// Making a level's objects from what the level reader finds.
#pragma once

#include <string>

#include "world/level_reader.h"

namespace trevox {

class Brick;
class CRobot;
class GameWorld;

// A new brick of a level kind word at (x, y, z) with the line's variant; nullptr for an unknown kind.
Brick* MakeBrick(const std::string& kind, float x, float y, float z, const std::string& variant);

// A new robot of the line's kind word ("RobotFireb") at its start point; nullptr for an unknown kind.
CRobot* MakeRobot(const RobotSpec& robot);

// Builds each brick and robot and hands it to the world: waiting robots to pendingRobots, the others to robots.
class WorldLevelSink : public LevelSink {
 public:
  explicit WorldLevelSink(GameWorld* world);
  bool onBrick(const BrickPlacement& placement) override;
  void onRobot(const RobotSpec& robot) override;
  // Logged; inside loadLevel the lines of one kind are folded after the first few.
  void onRefused(int lineNumber, const std::string& why, const std::string& line) override;

 private:
  GameWorld* world_;
};

}  // namespace trevox
