// The graphics system on SDL and OpenGL: displays are adapters, display modes the mode list, GL the device.
#pragma once

#include <memory>

#include "platform/graphics_system.h"

namespace trevox {

// Hardware is the OpenGL 3.3 core context of the system's driver; the reference device is the same on
// Mesa's software rasteriser, tried only when the hardware one fails.
std::unique_ptr<GraphicsSystem> CreateSdlGraphicsSystem();

// SDL's pixel format as the nearest Direct3D format number.
uint32_t FormatFromSdl(uint32_t sdlFormat);

}  // namespace trevox
