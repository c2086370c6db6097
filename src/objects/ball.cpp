// Ball: holding and releasing.
#include "objects/ball.h"

#include "world/game_world.h"

namespace trevox {

void Ball::setHeld(int flag) {
  if (flag) {
    held = flag;
    return;
  }
  const GameWorld* world = GetWorld();
  if (!world || world->walls.size() < 3) return;
  if (x >= world->walls[0] && x <= world->walls[2]) held = 0;
}

}  // namespace trevox
