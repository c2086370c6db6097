// Making the paddle's shots for its weapon (guns, missiles, super missiles).
#pragma once

namespace trevox {

class Projectile;

// A new shot of the weapon at (x, y, z), or nullptr when the weapon has no shot kind.
Projectile* MakeShot(int weapon, float x, float y, float z);

}  // namespace trevox
