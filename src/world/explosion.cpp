// The explosion routine shared by bomb bricks, fire balls and missiles.
#include <cmath>

#include "objects/brick.h"
#include "objects/effects.h"
#include "world/game_world.h"

namespace trevox {

void GameWorld::explodeAt(float ex, float ey, bool destroyOutright) {
  constexpr float kReachX = 3.3f * 1.7f + 0.5f;  // one grid column and a half unit
  constexpr float kReachY = 1.8f * 1.9f + 0.5f;  // one grid row and a half unit
  // Hitting a brick never removes it from the list here, so an index walk sees every brick once.
  for (size_t i = 0; i < bricks.size(); ++i) {
    Target* brick = bricks[i];
    // A brick that went earlier this frame is still listed until the sweep; it must not score or burst twice.
    if (brick->dead) continue;
    if (!(std::fabs(brick->x - ex) < kReachX && std::fabs(brick->y - ey) < kReachY)) continue;
    if (destroyOutright)
      brick->blast();
    else
      brick->ignite();
  }
  PlaySound("explode.wav");
  AddExplosionEffect(ex, ey, deviceDepth - 5.0f);
}

}  // namespace trevox
