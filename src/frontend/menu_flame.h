// The animated flame row along the bottom right of the main menu.
#pragma once

#include <cstdint>

#include "platform/render_device.h"

namespace trevox {

constexpr int kMenuFlames = 5;

// The sheet cell (0 ... 15) flame d shows at absolute time t: 12 frames a second, neighbours 3 frames apart.
int menuFlameFrame(double t, int d);
// The brightness of every channel of the flames' colour at time t (77 ... 101).
uint32_t menuFlameBrightness(double t);

// Five additive flames from the 4 x 4 sheet "menuflame.bmp", timed by the absolute clock.
void drawMenuFlame(RenderDevice* device);

}  // namespace trevox
