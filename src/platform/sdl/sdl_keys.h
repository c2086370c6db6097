// SDL keys as Windows virtual-key codes, the numbering stored key bindings and the game's polling use.
#pragma once

#include <SDL.h>

namespace trevox {

// 0 for keys the game has no code for.
int VirtualKeyFromSdl(SDL_Keycode key);
// The scancode whose key carries this virtual-key code on a US layout; SDL_SCANCODE_UNKNOWN when none.
SDL_Scancode ScancodeFromVirtualKey(int virtualKey);

}  // namespace trevox
