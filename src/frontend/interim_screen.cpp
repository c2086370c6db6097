// InterimScreen: backdrop, title bar and title, one "Back" button.
#include "frontend/interim_screen.h"

#include "app/screen_state.h"
#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {

// Draws a titled screen with one button and leaves it on a key or click. The title key is kept as
// a pointer and looked up at each drawing, so its string must outlive the screen. Drawing and hit
// test share back_, and each exit runs through leave().
InterimScreen::InterimScreen(const char* titleKey)
    : titleKey_(titleKey), back_(MakeMenuItem(0.5f, 0.85f, 0.2f, 0.07f)) {}

void InterimScreen::Render(RenderDevice& device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(&device, "menuback1.tga");
  drawTitleBar(&device);
  SelectFont("font.tga");
  drawMenuTitle(&device, LookupText(titleKey_));
  copyItemText(&back_, LookupText("Back"));
  drawButtonPlate(&device, back_);
  // Highlighted at all times, as there is no other item to select.
  drawMenuItem(&device, back_, true, kAlignCentre);
}

void InterimScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == wm::kKeyDown) {
    const int key = static_cast<int>(wParam);
    if (key == vk::kEscape || key == vk::kReturn || key == vk::kSpace) leave();
  } else if (message == wm::kRButtonDown) {
    leave();
  } else if (message == wm::kLButtonDown && itemContains(back_, LParamX(lParam), LParamY(lParam))) {
    leave();
  }
}

void InterimScreen::leave() {
  PlaySfx(FindSfx("choose.wav"), 0);
  // The target is asked for only now, not stored on entry.
  SetScreen(PreviousScreen());
}

}  // namespace trevox
