// Ball: the balls in play (usual, fire and plasma).
#pragma once

#include "objects/game_object.h"

namespace trevox {

class Ball : public ModelObject {
 public:
  // A non-zero flag holds the ball on the paddle; zero releases it only while it is between the side walls.
  void setHeld(int flag);

  int held = 0;
  int frozen = 0;
};

}  // namespace trevox
