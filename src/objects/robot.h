// CRobot: the robots placed by the level files.
#pragma once

#include "objects/game_object.h"

namespace trevox {

class CRobot : public Target {
 public:
  using Target::Target;
};

}  // namespace trevox
