// The world's callbacks into the front end, set in one place for the game and the tests alike.
#include "frontend/world_hooks.h"

#include "frontend/key_bindings.h"
#include "frontend/pause_menu.h"
#include "world/game_world.h"

namespace trevox {

void HookFrontEndToWorld(GameWorld& world) {
  world.pauseMenuOpener = [] { ThePauseMenu().open(); };
  world.boundKey = [](int slot) { return bindingKey(slot); };
}

}  // namespace trevox
