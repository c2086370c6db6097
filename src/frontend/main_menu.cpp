// MainMenuScreen: its items, drawing, mouse and key input, and what each item does.
#include "frontend/main_menu.h"

#include "app/game_application.h"
#include "app/screen_state.h"
#include "frontend/menu_flame.h"
#include "frontend/options_screen.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr const char* kKeys[MainMenuScreen::kCount] = {"Start Game", "Options", "Statistics", "Help", "Exit Game"};
// A diagonal column, each item a little right of the one above; "Exit Game" stays last, where Escape goes.
constexpr float kItemX[MainMenuScreen::kCount] = {0.4f, 0.425f, 0.45f, 0.475f, 0.5f};
constexpr float kItemY[MainMenuScreen::kCount] = {0.1f, 0.18f, 0.26f, 0.34f, 0.42f};
// The text starts this much left of the hit rectangle's centre.
constexpr float kTextShift = 0.1f;

}  // namespace

MainMenuScreen& TheMainMenu() {
  static MainMenuScreen menu;
  return menu;
}

MainMenuScreen::MainMenuScreen() {
  for (uint32_t i = 0; i < kCount; ++i) items_[i] = MakeMenuItem(kItemX[i], kItemY[i], 0.3f, 0.08f);
  cursor_.count = kCount;
}

void MainMenuScreen::loadTexts() { loadItemTexts(kKeys, items_, &cursor_, kCount, kStartGame); }

void MainMenuScreen::Render(RenderDevice& device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(&device, "menuback.bmp");
  for (uint32_t i = 0; i < kCount; ++i) {
    MenuItem shown = items_[i];
    shown.x -= kTextShift;
    drawMenuItem(&device, shown, i == cursor_.selected, kAlignLeft);
  }
  SelectFont("font.tga");
  drawMenuFlame(&device);
  beginAlphaBlend(&device);
  DrawSprite(&device, FindTexture("title2.tga"), 0.8f, 0.9f, 0.35f, 0.2f, 0, 0.01f, 1, 1, 0xFFFFFFFFu);
  endBlend(&device);
}

void MainMenuScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    for (uint32_t i = 0; i < kCount; ++i)
      if (itemContains(items_[i], x, y)) selectItem(&cursor_.selected, i);
  } else if (message == wm::kLButtonDown) {
    // The hover has already selected the item under the cursor.
    for (uint32_t i = 0; i < kCount; ++i) {
      if (itemContains(items_[i], x, y)) {
        activate();
        break;
      }
    }
  } else if (message == wm::kKeyDown) {
    const int key = static_cast<int>(wParam);
    navigateItems(&cursor_, key);
    if (key == vk::kReturn || key == vk::kSpace) activate();
    // Escape only moves to "Exit Game"; it never quits by itself.
    if (key == vk::kEscape) {
      playMenuSound("choose.wav");
      cursor_.selected = cursor_.count - 1;
    }
  }
}

void MainMenuScreen::activate() {
  playMenuSound("choose.wav");
  switch (cursor_.selected) {
    case kStartGame:
      SetScreen(PlayerSelect);
      break;
    case kOptions:
      openOptions();
      break;
    case kStatistics:
      SetScreen(HighScores);
      break;
    case kHelp:
      SetScreen(Help);  // the help comes back here
      break;
    case kExitGame:
      // The orderly shutdown: the frame releases the device, the scene shuts down, the loop ends.
      if (Window* window = MainWindowHandle()) window->PostMessage(wm::kClose);
      break;
    default:
      break;
  }
}

}  // namespace trevox
