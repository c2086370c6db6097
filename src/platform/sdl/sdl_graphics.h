// The graphics system on SDL and OpenGL: displays are adapters, display modes the mode list, GL the device.
#pragma once

#include <memory>

#include "platform/graphics_system.h"

namespace trevox {

// Hardware is the OpenGL 3.3 core context of the system's driver; the reference device is the same on
// Mesa's software rasteriser, tried only when the hardware one fails.
// paceSwaps: when vertical synchronisation is asked for and the swap does not wait for the display, frames are
// held to its refresh rate (off for runs that must go as fast as they can, such as fixed-step runs).
std::unique_ptr<GraphicsSystem> CreateSdlGraphicsSystem(bool paceSwaps = true);

// SDL's pixel format as the nearest Direct3D format number.
uint32_t FormatFromSdl(uint32_t sdlFormat);

}  // namespace trevox
