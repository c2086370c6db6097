// Making a level's objects from what the level reader finds.
#pragma once

#include <string>

#include "world/level_reader.h"

namespace trevox {

class Brick;
class GameWorld;

// A new brick of a level kind word at (x, y, z) with the line's variant; nullptr for an unknown kind.
Brick* MakeBrick(const std::string& kind, float x, float y, float z, const std::string& variant);

// Builds each brick and hands it to the world; keeps the robot lines.
class WorldLevelSink : public LevelSink {
 public:
  explicit WorldLevelSink(GameWorld* world);
  bool onBrick(const BrickPlacement& placement) override;
  void onRobot(const RobotSpec& robot) override;

 private:
  GameWorld* world_;
};

}  // namespace trevox
