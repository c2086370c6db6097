// Projectile: the shots of the paddle and of robots.
#pragma once

#include "objects/game_object.h"

namespace trevox {

class Projectile : public ModelObject {};

}  // namespace trevox
