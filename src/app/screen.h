// What the application asks of a screen: draw itself, and take the window messages routed to it.
#pragma once

#include <cstdint>

#include "platform/render_device.h"

namespace trevox {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void Render(RenderDevice& device) = 0;
  virtual void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {}
};

}  // namespace trevox
