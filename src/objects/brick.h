// Brick: the targets a level is made of, with their idle float, travel between two points and fuse.
#pragma once

#include <string>
#include <vector>

#include "objects/game_object.h"

namespace trevox {

class Brick : public Target {
 public:
  Brick(float x, float y, float z, int hits, bool counted);

  void onTick(float dt) override;
  void onRemoved() override;
  void destroy() override;
  void hit() override;
  bool holdsStill() const override { return !moving; }

  // The world refused the brick: it never enters play, so what its construction counted is taken back
  // (otherwise the level could never be completed).
  virtual void onRefused();

  // Adds a debris particle system at the brick to the world.
  void spawnDebris();
  // Turns the brick into one that travels between its position and `end` at `speed` per tick.
  void makeMoving(float speed, Vec3 end);

  // Model names are a base name, the level line's variant and ".x".
  static std::string modelFile(const std::string& base, const std::string& variant) { return base + variant + ".x"; }

  int moving = 0;
  std::vector<Vec3> wobbleOffsets;
  int wobbleIndex = 0;
  float moveSpeed = 0.0f;
  Vec3 pathStart;
  Vec3 pathEnd;
  bool counted = true;

 private:
  void floatInPlace();
  void travel();
};

}  // namespace trevox
