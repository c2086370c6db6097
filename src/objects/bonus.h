// Bonus: the falling capsules released by surprise bricks.
#pragma once

#include "objects/game_object.h"

namespace trevox {

class Bonus : public ModelObject {};

}  // namespace trevox
