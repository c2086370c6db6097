// The world's copy of the current player.
#pragma once

#include <string>

namespace trevox {

struct PlayerProfile {
  std::string name;
  int difficulty = 1;  // 0 easy, 1 normal, 2 hard
  int reachedMission = 1;
  int reachedStage = 1;
};

}  // namespace trevox
