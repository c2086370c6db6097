// The GameWorld behind the application's game seam: created at scene set-up, reachable through GetWorld.
#pragma once

#include <memory>

#include "app/game_link.h"

namespace trevox {

// Creates the world, makes it the running game (SetWorld) and links it; the link's end clears GetWorld.
std::unique_ptr<GameLink> CreateWorldLink();

}  // namespace trevox
