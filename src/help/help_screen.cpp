// HelpScreen: its frame (title, heading, page buttons), its paging by keys, mouse and pad, and its way back.
#include "help/help_screen.h"

#include <string>

#include "app/screen_state.h"
#include "core/language.h"
#include "frame/frame_timer.h"
#include "help/help_view.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Shows the help one page at a time and returns to the screen it was opened from. Render and
// HandleInput both begin with enterIfNew, so whichever comes first after a switch builds the pages
// before they are used. Paging goes through showPage, which keeps page_ within the pages and the
// highlight on a visible button. The same shown test decides which buttons are drawn and which
// answer the mouse.
constexpr const char* kButtonKeys[HelpScreen::kButtonCount] = {"help_Previous", "Back", "help_Next"};
constexpr float kButtonX[HelpScreen::kButtonCount] = {0.2f, 0.5f, 0.8f};
constexpr float kButtonY = 0.915f;
constexpr float kHeadingY = 0.215f;

void playSound(const char* name) { PlaySfx(FindSfx(name), 0); }

}  // namespace

HelpScreen& TheHelpScreen() {
  static HelpScreen screen;
  return screen;
}

HelpScreen::HelpScreen() {
  // Only the places are set here; enterIfNew loads the texts at each entry, in the language then
  // current.
  for (uint32_t i = 0; i < kButtonCount; ++i) buttons_[i] = MakeMenuItem(kButtonX[i], kButtonY, 0.2f, 0.06f);
  cursor_.count = kButtonCount;
  cursor_.selected = kNext;
}

void HelpScreen::enterIfNew() {
  // A changed switch count means a new visit. The empty check covers the very first one, when the
  // count could still equal the initial 0.
  if (entry_ == ScreenSwitchCount() && !pages_.empty()) return;
  entry_ = ScreenSwitchCount();
  pages_ = BuildHelpPages();
  page_ = 0;
  returnScreen_ = PreviousScreen();
  loadItemTexts(kButtonKeys, buttons_, &cursor_, kButtonCount, kNext);
}

bool HelpScreen::shown(Button b) const {
  if (b == kPrevious) return page_ > 0;
  // Adding to page_ rather than subtracting from size() avoids unsigned wrap-around with no pages.
  // With four pages, Next is hidden at page_ 3, as 3 + 1 is not below 4.
  if (b == kNext) return page_ + 1 < pages_.size();
  return true;
}

void HelpScreen::showPage(size_t page) {
  // Must come before the clamp, where size() - 1 would wrap around for an empty list.
  if (pages_.empty()) return;
  if (page >= pages_.size()) page = pages_.size() - 1;
  // Next on the last page is clamped to that same page and ends here, without a sound.
  if (page == page_) return;
  page_ = page;
  playSound("change.wav");
  // A button that went away with the page's end hands its highlight to Back.
  if (!shown(static_cast<Button>(cursor_.selected))) cursor_.selected = kBack;
}

void HelpScreen::leave() {
  playSound("choose.wav");
  SetScreen(returnScreen_);
}

void HelpScreen::Render(RenderDevice& device) {
  enterIfNew();
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(&device, "menuback1.tga");
  SelectFont("font.tga");
  drawMenuTitle(&device, LookupText("Help"));
  drawTitleBar(&device);
  if (pages_.empty()) return;
  const HelpPage& page = pages_[page_];
  DrawBitmapText(&device, 0.5f, kHeadingY, 0.045f, 0xFFFFFFFFu, kAlignCentre, page.heading.c_str());
  const std::string number = std::to_string(page_ + 1) + " / " + std::to_string(pages_.size());
  DrawBitmapText(&device, 0.95f, kHeadingY, 0.03f, 0xFFFFFFFFu, kAlignRight, number.c_str());
  DrawHelpPage(&device, page, FrameTimer(TimerGetAppTime));
  for (uint32_t i = 0; i < kButtonCount; ++i) {
    if (!shown(static_cast<Button>(i))) continue;
    drawButtonPlate(&device, buttons_[i]);
    drawMenuItem(&device, buttons_[i], i == cursor_.selected, kAlignCentre);
  }
}

void HelpScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  enterIfNew();
  const int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    for (uint32_t i = 0; i < kButtonCount; ++i)
      if (shown(static_cast<Button>(i)) && itemContains(buttons_[i], x, y)) selectItem(&cursor_.selected, i);
  } else if (message == wm::kLButtonDown) {
    for (uint32_t i = 0; i < kButtonCount; ++i) {
      if (!shown(static_cast<Button>(i)) || !itemContains(buttons_[i], x, y)) continue;
      // Set before showPage, which moves the highlight to Back if the clicked button disappears on
      // the new page.
      cursor_.selected = i;
      if (i == kBack) return leave();
      // page_ - 1 cannot wrap here, because Previous is skipped above while page_ is 0.
      showPage(i == kNext ? page_ + 1 : page_ - 1);
      return;
    }
  } else if (message == wm::kRButtonDown) {
    leave();
  } else if (message == wm::kKeyDown) {
    switch (static_cast<int>(wParam)) {
      case vk::kLeft:
      case vk::kUp:
      case vk::kPrior:
        // Without this check, 0 - 1 would wrap to a huge number and showPage would jump to the
        // last page.
        if (page_ > 0) showPage(page_ - 1);
        break;
      case vk::kRight:
      case vk::kDown:
      // This is the Page Down key, not the class's own kNext button; likewise vk::kBack below is
      // Backspace.
      case vk::kNext:
        showPage(page_ + 1);
        break;
      case vk::kHome:
        showPage(0);
        break;
      case vk::kEnd:
        showPage(pages_.size() - 1);
        break;
      case vk::kEscape:
      case vk::kReturn:
      case vk::kSpace:
      case vk::kBack:
        leave();
        break;
      default:
        break;
    }
  }
}

}  // namespace trevox
