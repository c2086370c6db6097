// Brick: idle float, travel, fuse, debris and the count of bricks left to destroy.
#include "objects/brick.h"

#include <cmath>

#include "core/random.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {

// Keeps a brick moving, burning and counted. The constructor adds a counted brick to the world's
// bricksToDestroy and onRemoved or onRefused takes it off again, so just one of the two may run
// for it. A tick moves the brick and then burns its fuse. Plain hits and the fuse both end in the
// virtual destroy, which marks the brick dead and leaves the count to onRemoved.
Brick::Brick(float x, float y, float z, int hits, bool counted) : Target(x, y, z, hits), counted(counted) {
  period = 0.1f;
  halfWidth = 2.5f;
  extentUp = 1.5f;
  extentDown = 1.5f;
  // The eight steps add up to zero: the brick walks round a square of side 0.1 and is back where
  // it began after eight ticks.
  wobbleOffsets = {{-0.05f, 0, 0}, {-0.05f, 0, 0}, {0, 0.05f, 0}, {0, 0.05f, 0},
                   {0.05f, 0, 0},  {0.05f, 0, 0},  {0, -0.05f, 0}, {0, -0.05f, 0}};
  wobbleIndex = RandomInt(0, 7);
  if (counted && GetWorld()) ++GetWorld()->bricksToDestroy;
}

void Brick::makeMoving(float speed, Vec3 end) {
  moving = 1;
  period = 0.02f;
  moveSpeed = speed;
  pathStart = Vec3{x, y, z};
  pathEnd = end;
}

void Brick::floatInPlace() {
  const Vec3& d = wobbleOffsets[static_cast<size_t>(wobbleIndex)];
  x += d.x;
  y += d.y;
  wobbleIndex = (wobbleIndex + 1) % 8;
}

void Brick::travel() {
  float dx = pathEnd.x - pathStart.x, dy = pathEnd.y - pathStart.y;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) return;  // both ends on one point: there is nowhere to go
  float sx = dx * moveSpeed / length, sy = dy * moveSpeed / length;
  x += sx;
  y += sy;
  // Within one step of the end on both axes the brick lands on it exactly, so it cannot overshoot,
  // and the ends swap for the way back.
  if (std::fabs(sx) >= std::fabs(x - pathEnd.x) && std::fabs(sy) >= std::fabs(y - pathEnd.y)) {
    x = pathEnd.x;
    y = pathEnd.y;
    std::swap(pathStart, pathEnd);
  }
}

void Brick::onTick(float dt) {
  if (!moving)
    floatInPlace();
  else
    travel();
  if (ignited) {
    // Tested before it is reduced: with a period of 0.1, a fuse of 0.25 destroys the brick on the
    // fourth tick.
    if (fuseTime < 0.0f) {
      fuseTime = -1.0f;
      destroy();
    } else {
      fuseTime -= period;
    }
  }
}

void Brick::hit() {
  if (hits == 1)
    destroy();
  else
    --hits;
}

void Brick::destroy() {
  spawnDebris();
  dead = 1;
  if (GetWorld()) GetWorld()->addScore(5);
}

void Brick::onRemoved() {
  if (counted && GetWorld()) --GetWorld()->bricksToDestroy;
}

void Brick::onRefused() {
  if (counted && GetWorld()) --GetWorld()->bricksToDestroy;
}

void Brick::spawnDebris() {
  if (GetWorld()) GetWorld()->particleSystems.push_back(new DebrisParticleSystem(Vec3{x, y, z}));
}

}  // namespace trevox
