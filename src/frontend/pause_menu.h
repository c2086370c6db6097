// The pause menu: drawn over the still game scene while a game is paused; resumes, opens the options or the
// help, or ends it.
#pragma once

#include <cstdint>

#include "app/screen.h"
#include "frontend/menu_item.h"

namespace trevox {

class PauseMenuScreen final : public Screen {
 public:
  PauseMenuScreen();
  // Renews the item texts and puts the selection on "Resume"; called each time the game is paused.
  void open();
  void Render(RenderDevice& device) override;
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  const MenuCursor& cursor() const { return cursor_; }

 private:
  void activate();

  MenuItem items_[4];
  MenuCursor cursor_;
};

// The one pause menu of the run.
PauseMenuScreen& ThePauseMenu();

}  // namespace trevox
