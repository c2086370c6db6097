// The roster screen (PlayerSelect): the list of players, "Back", and the dialog that types a new player's name.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/screen_state.h"
#include "core/language.h"
#include "core/text_util.h"
#include "frame/frame_timer.h"
#include "frontend/menu_item.h"
#include "frontend/player_roster.h"
#include "frontend/welcome_screen.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Draws the player list with its dialog and turns messages into selection changes, a chosen player
// or a new name. While the dialog is open it takes every message and the list gets none. Drawing
// and hit testing both ask itemShown() and shownItem(), so a scrolled entry is hit exactly where
// it is seen. listSelection and listOffset belong together: followSelection() brings the offset in
// line after key moves and before each drawing.
constexpr size_t kNameLimit = 10;
// The band between the title bar and the "Back" plate where list entries are shown.
constexpr float kListTop = 0.19f, kListBottom = 0.8f;

void PlaySound(const char* name) { PlaySfx(FindSfx(name), 0); }

// The key codes of digits, capital letters and the space equal their ASCII codes, which is why
// they can be compared with character constants and appended to the name.
bool TypableKey(int key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == vk::kSpace; }

}  // namespace

void PlayerRoster::drawPlayerSelect(RenderDevice* device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(device, "menuback1.tga");
  drawMenuTitle(device, LookupText("SELECT PLAYER"));
  drawTitleBar(device);
  drawBlendedPicture(device, "menubutton.tga", 0.5f, 0.9f, 0.25f, 0.15f);
  // Runs once after each rebuildItems(), because the translation overwrites the very text that
  // served as the key.
  if (!textsTranslated) {
    for (MenuItem& item : listItems) {
      const char* text = LookupText(item.text);
      // An entry whose lookup gives an empty text keeps what it has.
      if (text[0] != '\0') std::snprintf(item.text, sizeof item.text, "%s", text);
    }
    textsTranslated = 1;
  }
  followSelection();
  for (int i = 0; i < static_cast<int>(listItems.size()); ++i)
    if (itemShown(i)) drawMenuItem(device, shownItem(i), i == listSelection, kAlignCentre);
  // The dialog comes last so that it covers the list.
  if (!dialogOpen) return;

  drawBlendedPicture(device, "menuback1.tga", 0.5f, 0.5f, 0.5f, 0.5f);
  drawBlendedPicture(device, "menuzas.tga", 0.5f, 0.38f, 0.477f, 0.1f);
  SelectFont("font.tga");
  DrawBitmapText(device, 0.5f, 0.32f, 0.07f, 0xFFFFFFFFu, kAlignCentre, LookupText("New Player"));
  DrawBitmapText(device, 0.35f, dialogItems[0].y, 0.05f, 0xFFFFFFFFu, kAlignCentre, LookupText("Name:"));
  // The cursor blinks once a second: shown for the first half, hidden for the second.
  bool cursorShown = static_cast<long long>(std::trunc(2.0 * FrameTimer(TimerGetAbsoluteTime))) % 2 == 0;
  // The field's text is composed anew each frame; the name itself lives in typedName, without the
  // cursor. At 3.2 seconds the doubled time truncates to 6, even, so the cursor shows; at 3.7 it
  // gives 7 and the cursor is hidden.
  std::snprintf(dialogItems[0].text, sizeof dialogItems[0].text, "%s%s", typedName.c_str(), cursorShown ? "_" : "");
  drawMenuItem(device, dialogItems[0], false, kAlignLeft);
  for (int i = 1; i <= 2; ++i) {
    drawButtonPlate(device, dialogItems[i]);
    drawMenuItem(device, dialogItems[i], i == dialogSelection, kAlignCentre);
  }
}

void PlayerRoster::followSelection() {
  // Fewer than two items means there is no entry besides "Back" to scroll.
  if (listItems.size() < 2) return;
  const MenuItem& first = listItems.front();
  const MenuItem& last = listItems[listItems.size() - 2];
  // Eleven entries still fit, from about 0.233 to 0.767. With twelve the first would stand at
  // 0.18, above the band, and scrolling begins.
  if (first.y >= kListTop && last.y <= kListBottom) {
    listOffset = 0;  // the whole list fits where it stands
    return;
  }
  // Never leave a gap above the first entry or below the last one.
  listOffset = std::min(std::max(listOffset, kListBottom - last.y), kListTop - first.y);
  // Shifts only as far as needed to bring the selected entry to the nearer edge. With 31 entries
  // the first stands at -0.3 and the last at 1.3, so the offset lies between -0.5 and 0.49;
  // selecting the first at offset 0 raises it to 0.49. While "Back" is selected the list stays
  // where it is.
  if (listSelection >= 0 && listSelection < backItem()) {
    float y = listItems[listSelection].y + listOffset;
    if (y < kListTop) listOffset += kListTop - y;
    if (y > kListBottom) listOffset -= y - kListBottom;
  }
}

// Works on a copy, so the stored positions stay unscrolled and the offset is never added twice.
// "Back" does not scroll.
MenuItem PlayerRoster::shownItem(int index) const {
  MenuItem item = listItems[index];
  if (index != backItem()) item.y += listOffset;
  return item;
}

bool PlayerRoster::itemShown(int index) const {
  if (index < 0 || index > backItem()) return false;
  if (index == backItem()) return true;
  float y = listItems[index].y + listOffset;
  // followSelection() puts an entry right on the edge of the band, where float rounding could
  // leave it just outside; the small margin keeps it visible.
  return y >= kListTop - 0.001f && y <= kListBottom + 0.001f;
}

void PlayerRoster::playerSelectInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // From here on key is the one thing acted upon: a click on an entry becomes Return, the right
  // button Escape.
  int key = message == wm::kKeyDown ? static_cast<int>(wParam) : 0;
  int x = LParamX(lParam), y = LParamY(lParam);
  if (dialogOpen) {
    dialogInput(message, key, x, y);
    return;
  }
  if (message == wm::kMouseMove) {
    for (int i = 0; i < static_cast<int>(listItems.size()); ++i)
      if (itemShown(i) && itemContains(shownItem(i), x, y)) hoverItem(i, false);
  } else if (message == wm::kLButtonDown) {
    for (int i = 0; i < static_cast<int>(listItems.size()); ++i)
      if (itemShown(i) && itemContains(shownItem(i), x, y)) key = vk::kReturn;
  } else if (message == wm::kRButtonDown) {
    key = vk::kEscape;
  }
  if (key == vk::kReturn) {
    PlaySound("choose.wav");
    if (listSelection == backItem()) {
      SetScreen(MainMenu);
      return;
    }
    if (isNewPlayerEntry(listSelection)) {
      dialogOpen = 1;
      // Starts on "OK", so that typing a name and pressing Return is enough.
      dialogSelection = 1;
    } else {
      choosePlayer();
    }
  }
  // In the list, Left and Right work as Up and Down.
  if (key == vk::kLeft) key = vk::kUp;
  if (key == vk::kRight) key = vk::kDown;
  onKey(key);
  if (key == vk::kEscape) {
    PlaySound("choose.wav");
    SetScreen(MainMenu);
  }
}

void PlayerRoster::dialogInput(uint32_t message, int key, int x, int y) {
  if (message == wm::kMouseMove) {
    for (int i = 1; i <= 2; ++i)
      if (itemContains(dialogItems[i], x, y)) hoverItem(i, true);
  } else if (message == wm::kLButtonDown) {
    for (int i = 1; i <= 2; ++i)
      if (itemContains(dialogItems[i], x, y)) key = vk::kReturn;
  }
  if (key == vk::kEscape) {
    PlaySound("choose.wav");
    dialogOpen = 0;  // the typed text stays for the next opening
  } else if (key == vk::kReturn) {
    PlaySound("choose.wav");
    dialogOpen = 0;
    // Return closes the dialog in any case, but only "OK" with a name stores something. The new
    // player is written in front and rebuildItems() selects entry 0, so after a successful save
    // the new player is the selected one.
    if (dialogSelection == 1 && !typedName.empty()) {
      savePlayers();
      rebuildItems();
    }
  } else if (key == vk::kBack) {
    PlaySound("change.wav");
    // pop_back() on an empty string is undefined, hence the check.
    if (!typedName.empty()) typedName.pop_back();
  } else if (TypableKey(key)) {
    // Characters beyond the limit are ignored without a sound.
    if (typedName.size() < kNameLimit) {
      PlaySound("change.wav");
      typedName += static_cast<char>(key >= 'A' && key <= 'Z' ? TypedLetter(key) : key);
    }
  } else if (key == vk::kUp || key == vk::kLeft) {
    // Selection 0 stands for the name field; neither button is highlighted then.
    if (dialogSelection > 0) {
      --dialogSelection;
      PlaySound("change.wav");
    }
  } else if (key == vk::kDown || key == vk::kRight) {
    if (dialogSelection < 2) {
      ++dialogSelection;
      PlaySound("change.wav");
    }
  }
}

void PlayerRoster::onKey(int key) {
  if (key == vk::kUp) {
    if (listSelection > 0) {
      --listSelection;
      PlaySound("change.wav");
    }
  } else if (key == vk::kDown) {
    if (listSelection < backItem()) {
      ++listSelection;
      PlaySound("change.wav");
    }
  } else if (key == vk::kEscape) {
    listSelection = backItem();
    PlaySound("change.wav");
  }
  followSelection();
}

// Mouse moves arrive in a stream, so the sound plays only when the selection really changes.
void PlayerRoster::hoverItem(int index, bool inDialog) {
  if (inDialog) {
    if (index != dialogSelection) {
      PlaySound("change.wav");
      dialogSelection = index;
    }
    return;
  }
  if (index == listSelection) return;
  // Entries from the tenth on lie over the title and "Back" in a long roster: the mouse leaves them alone.
  if (index < 9 || index == backItem()) {
    PlaySound("change.wav");
    listSelection = index;
  }
}

void PlayerRoster::choosePlayer() {
  // The index of "Back" equals the size of players, so it is turned away here. The "New Player"
  // entry would pass; playerSelectInput() sorts it out before calling.
  if (listSelection < 0 || listSelection >= static_cast<int>(players.size())) return;
  if (GameWorld* world = GetWorld()) world->setPlayer(players[listSelection]);
  if (welcome) welcome->buttonCursor = players[listSelection].difficulty;
  SetScreen(Welcome);
}

}  // namespace trevox
