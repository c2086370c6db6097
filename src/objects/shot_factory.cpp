// The shot kinds by weapon; a weapon without a shot kind fires nothing.
#include "objects/shot_factory.h"

#include "objects/projectile.h"

namespace trevox {

Projectile* MakeShot(int weapon, float x, float y, float z) {
  // Bullets and missiles join here with the projectile family; until then the arming only changes the model.
  (void)weapon;
  (void)x;
  (void)y;
  (void)z;
  return nullptr;
}

}  // namespace trevox
