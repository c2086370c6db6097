// The shot kinds by weapon; a weapon without a shot kind fires nothing.
#include "objects/shot_factory.h"

#include "objects/device.h"
#include "objects/projectile.h"

namespace trevox {

Projectile* MakeShot(int weapon, float x, float y, float z) {
  switch (weapon) {
    case kGuns: return new Projectile(x, y, z, true);
    case kMissiles: return new Missile(x, y, z, true);
    case kSuperMissiles: return new SuperMissile(x, y, z);
    default: return nullptr;
  }
}

}  // namespace trevox
