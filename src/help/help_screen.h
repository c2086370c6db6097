// The help screen: pages on the keys, the bricks, the capsules and the robots, paged with keys, mouse or pad.
// Any menu opens it by switching to the screen Help; it returns to the screen it was opened from.
#pragma once

#include <cstdint>
#include <vector>

#include "app/screen.h"
#include "frontend/menu_item.h"
#include "help/help_pages.h"

namespace trevox {

class HelpScreen final : public Screen {
 public:
  enum Button : uint32_t { kPrevious = 0, kBack = 1, kNext = 2, kButtonCount = 3 };

  HelpScreen();
  void Render(RenderDevice& device) override;
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  size_t page() const { return page_; }
  size_t pageCount() const { return pages_.size(); }
  const HelpPage& currentPage() const { return pages_[page_]; }
  const MenuItem& button(Button b) const { return buttons_[b]; }
  const MenuCursor& cursor() const { return cursor_; }

 private:
  // The first frame or message after a switch to Help: texts and keys afresh, the first page, and the
  // screen to go back to.
  void enterIfNew();
  bool shown(Button b) const;
  // Shows that page (the last one for any page past it), with "change.wav" when the page changes.
  void showPage(size_t page);
  void leave();

  std::vector<HelpPage> pages_;
  size_t page_ = 0;
  int returnScreen_ = 0;
  unsigned entry_ = 0;  // the screen switch that last showed the help
  MenuItem buttons_[kButtonCount];
  MenuCursor cursor_;
};

HelpScreen& TheHelpScreen();

}  // namespace trevox
