// The pause menu's drawing and input.
#include "frontend/pause_menu.h"

#include "app/screen_state.h"
#include "core/language.h"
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

constexpr const char* kKeys[] = {"Options", "Help", "pause_Cancel", "Resume"};
enum Item : uint32_t { kOptions = 0, kHelp = 1, kEndGame = 2, kResume = 3, kCount = 4 };
// Four rows from 0.485 down fit the panel, which ends at 0.75.
constexpr float kFirstY = 0.485f, kRowStep = 0.07f;

}  // namespace

PauseMenuScreen& ThePauseMenu() {
  static PauseMenuScreen menu;
  return menu;
}

PauseMenuScreen::PauseMenuScreen() {
  for (uint32_t i = 0; i < kCount; ++i)
    items_[i] = MakeMenuItem(0.5f, kFirstY + kRowStep * static_cast<float>(i), 0.3f, 0.07f);
  cursor_.count = kCount;
  cursor_.selected = kResume;
}

void PauseMenuScreen::open() {
  loadItemTexts(kKeys, items_, &cursor_, kCount, kResume);
  // In play the hidden pointer rests at the centre, which is over "Options": the first mouse move of the
  // menu would select that at once. The pointer comes back on "Resume" instead, the item already selected.
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  const MenuItem& resume = items_[kResume];
  Input().SetCursorPos(static_cast<int>(resume.x * static_cast<float>(width)),
                       static_cast<int>(resume.y * static_cast<float>(height)));
}

void PauseMenuScreen::Render(RenderDevice& device) {
  if (GameWorld* world = GetWorld()) world->pausedTick(&device);
  drawDialogPanel(&device, LookupText("PAUSE"));
  for (uint32_t i = 0; i < kCount; ++i) drawMenuItem(&device, items_[i], i == cursor_.selected, kAlignCentre);
}

void PauseMenuScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int key = 0;
  int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    for (uint32_t i = 0; i < kCount; ++i)
      if (itemContains(items_[i], x, y)) selectItem(&cursor_.selected, i);
  } else if (message == wm::kLButtonDown) {
    for (uint32_t i = 0; i < kCount; ++i)
      if (itemContains(items_[i], x, y)) key = vk::kReturn;
  } else if (message == wm::kKeyDown) {
    key = static_cast<int>(wParam);
  }
  GameWorld* world = GetWorld();
  if ((key == vk::kEscape || message == wm::kRButtonDown) && world) world->pause(false);
  navigateItems(&cursor_, key);
  if (key == vk::kReturn || key == vk::kSpace) activate();
}

void PauseMenuScreen::activate() {
  playMenuSound("choose.wav");
  GameWorld* world = GetWorld();
  switch (cursor_.selected) {
    case kOptions:
      openOptions();
      break;
    case kHelp:
      SetScreen(Help);  // the game stays paused; the help comes back here
      break;
    case kEndGame:
      if (world) {
        world->clearLevel();
        world->recordResult();
      }
      break;
    default:
      if (world) world->pause(false);
  }
}

}  // namespace trevox
