// The main menu: the hub of the front end over the animated backdrop. Starts a game through the player
// selection, opens the options, the high scores and the help, and quits.
#pragma once

#include <cstdint>

#include "app/screen.h"
#include "frontend/menu_item.h"

namespace trevox {

class MainMenuScreen final : public Screen {
 public:
  enum Item : uint32_t { kStartGame = 0, kOptions = 1, kStatistics = 2, kHelp = 3, kExitGame = 4, kCount = 5 };

  MainMenuScreen();
  // Fills the item texts from the language table and selects "Start Game"; once, at scene set-up.
  void loadTexts();
  void Render(RenderDevice& device) override;
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  const MenuCursor& cursor() const { return cursor_; }
  const MenuItem& item(uint32_t i) const { return items_[i]; }

 private:
  void activate();

  MenuItem items_[kCount];
  MenuCursor cursor_;
};

MainMenuScreen& TheMainMenu();

}  // namespace trevox
