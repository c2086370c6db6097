// What a new game world asks of the front end: the pause menu's opening and the keys bound to steering.
#pragma once

namespace trevox {

class GameWorld;

// Points the world's pause and steering callbacks at the pause menu and the key bindings.
void HookFrontEndToWorld(GameWorld& world);

}  // namespace trevox
