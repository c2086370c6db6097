// A plain screen with a title and a way back: stands for a screen the front end does not have yet, so
// every screen switch still lands on something that draws and answers.
#pragma once

#include <cstdint>

#include "app/screen.h"
#include "frontend/menu_item.h"

namespace trevox {

class InterimScreen final : public Screen {
 public:
  explicit InterimScreen(const char* titleKey);
  void Render(RenderDevice& device) override;
  // Escape, Enter, Space, a right click or a click on "Back" returns to the screen it was entered from.
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  void leave();

  const char* titleKey_;
  MenuItem back_;
};

}  // namespace trevox
