// Showing rectangles of the back buffer on an X11 window without a swap, where a software rasterizer draws.
#pragma once

#include <functional>
#include <vector>

#include "platform/gl/damage_region.h"

struct SDL_Window;

namespace trevox {

using RectPresenter = std::function<void(const std::vector<DamageRect>&)>;

// Empty unless the window's current context is GLX with GLX_MESA_copy_sub_buffer and draws in software: there a
// frame that changed in a few places is shown, and drawn, for the cost of those places. A GPU draws a whole
// frame for less than the copies would cost, so it keeps its swap. The rectangles are the drawable's pixels,
// rows from the top; after the window was exposed, resized or shown again the whole drawable is copied once.
RectPresenter MakeGlxRectPresenter(SDL_Window* window);

}  // namespace trevox
