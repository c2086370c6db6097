// The roster screen (PlayerSelect): the list of players, "Back", and the dialog that types a new player's name.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/screen_state.h"
#include "core/language.h"
#include "core/app_log.h"
#include "core/text_util.h"
#include "frame/frame_timer.h"
#include "frontend/menu_item.h"
#include "frontend/name_entry.h"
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

constexpr size_t kNameLimit = 10;
// The band between the title bar and the "Back" plate where list entries are shown.
constexpr float kListTop = 0.19f, kListBottom = 0.8f;
constexpr float kListStep = 0.0533333f;
constexpr double kNoteSeconds = 2.5;
constexpr Color kWhite = 0xFFFFFFFFu;

// The dialog's own texts are looked up like every other; a language without them keeps the English words.
const char* Translated(const char* key) {
  const char* text = LookupText(key);
  return text[0] != '\0' ? text : key;
}

double Now() { return FrameTimer(TimerGetAbsoluteTime); }

}  // namespace

void PlayerRoster::drawPlayerSelect(RenderDevice* device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(device, "menuback1.tga");
  drawScreenTitle(device, LookupText("SELECT PLAYER"));
  drawBlendedPicture(device, "menubutton.tga", 0.5f, 0.9f, 0.25f, 0.15f);
  if (!textsTranslated) {
    for (MenuItem& item : listItems) {
      const char* text = LookupText(item.text);
      if (text[0] != '\0') std::snprintf(item.text, sizeof item.text, "%s", text);
    }
    textsTranslated = 1;
  }
  followSelection();
  for (int i = 0; i < static_cast<int>(listItems.size()); ++i)
    if (itemShown(i)) drawMenuItem(device, shownItem(i), i == listSelection, kAlignCentre);
  for (bool down : {false, true}) {
    if (!canScroll(down)) continue;
    const MenuItem arrow = scrollArrow(down);
    beginAlphaBlend(device);
    // One picture points up; the lower arrow is it upside down.
    DrawSprite(device, FindTexture("scroll_arrow.tga"), arrow.x, arrow.y, arrow.width, arrow.height, 0,
               down ? 1.0f : 0.0f, 1, down ? 0.0f : 1.0f, kWhite);
    endBlend(device);
  }
  if (!dialogOpen) return;

  drawDialogPanel(device, LookupText("New Player"));
  DrawBitmapText(device, 0.35f, dialogItems[0].y, 0.05f, kWhite, kAlignCentre, LookupText("Name:"));
  // The cursor blinks once a second: shown for the first half, hidden for the second.
  bool cursorShown = static_cast<long long>(std::trunc(2.0 * Now())) % 2 == 0;
  std::snprintf(dialogItems[0].text, sizeof dialogItems[0].text, "%s%s", typedName.c_str(), cursorShown ? "_" : "");
  drawMenuItem(device, dialogItems[0], false, kAlignLeft);
  // Under the field: why a letter was refused, or on the name field where a pad finds its letters.
  if (noteKey_.empty() || Now() >= noteUntil_) noteKey_.clear();
  const std::string note = !noteKey_.empty()     ? LookupTextCopy(noteKey_)
                           : dialogSelection == 0 ? LookupTextCopy("LetterGridHint")
                                                  : std::string();
  DrawBitmapText(device, 0.5f, 0.6f, glyphHeightToFit(note.size(), 0.42f, 0.032f), kWhite, kAlignCentre, note.c_str());
  copyItemText(&dialogItems[1], Translated("OK"));
  copyItemText(&dialogItems[2], Translated("Cancel"));
  for (int i = 1; i <= 2; ++i) {
    drawButton(device, dialogItems[i], i == dialogSelection);
  }
  if (gridOpen) letterGrid.draw(device, typedName);
}

bool PlayerRoster::listScrolls() const {
  if (listItems.size() < 2) return false;
  return listItems.front().y < kListTop || listItems[newPlayerItem()].y > kListBottom;
}

float PlayerRoster::scrollBottom() const { return kListBottom - kListStep; }

void PlayerRoster::clampOffset() {
  // Never leave a gap above the first player or below the last one.
  const MenuItem& first = listItems.front();
  const MenuItem& last = listItems[std::max(0, newPlayerItem() - 1)];
  listOffset = std::min(std::max(listOffset, scrollBottom() - last.y), kListTop - first.y);
}

void PlayerRoster::followSelection() {
  if (!listScrolls()) {
    listOffset = 0;  // the whole list fits where it stands
    return;
  }
  clampOffset();
  if (listSelection >= 0 && listSelection < newPlayerItem()) {
    float y = listItems[listSelection].y + listOffset;
    if (y < kListTop) listOffset += kListTop - y;
    if (y > scrollBottom()) listOffset -= y - scrollBottom();
  }
}

void PlayerRoster::scrollList(int entries) {
  if (!listScrolls() || entries == 0) return;
  const float before = listOffset;
  listOffset -= static_cast<float>(entries) * kListStep;
  clampOffset();
  if (listOffset != before) playMenuSound("change.wav");
  if (listSelection < 0 || listSelection >= newPlayerItem() || itemShown(listSelection)) return;
  // The nearest player still in view takes the selection.
  int step = listItems[listSelection].y + listOffset < kListTop ? 1 : -1;
  int i = listSelection;
  while (i >= 0 && i < newPlayerItem() && !itemShown(i)) i += step;
  if (i >= 0 && i < newPlayerItem()) listSelection = i;
}

MenuItem PlayerRoster::scrollArrow(bool down) {
  return MakeMenuItem(0.63f, down ? kListBottom - kListStep - 0.01f : kListTop + 0.01f, 0.04f, 0.05f);
}

bool PlayerRoster::canScroll(bool down) const {
  if (!listScrolls()) return false;
  if (down) return listItems[std::max(0, newPlayerItem() - 1)].y + listOffset > scrollBottom() + 0.001f;
  return listItems.front().y + listOffset < kListTop - 0.001f;
}

MenuItem PlayerRoster::shownItem(int index) const {
  MenuItem item = listItems[index];
  if (index == backItem()) return item;
  if (index == newPlayerItem() && listScrolls()) {
    item.y = kListBottom;
  } else {
    item.y += listOffset;
  }
  return item;
}

bool PlayerRoster::itemShown(int index) const {
  if (index < 0 || index > backItem()) return false;
  if (index == backItem() || index == newPlayerItem()) return true;
  float y = listItems[index].y + listOffset;
  return y >= kListTop - 0.001f && y <= (listScrolls() ? scrollBottom() : kListBottom) + 0.001f;
}

void PlayerRoster::playerSelectInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int key = message == wm::kKeyDown ? static_cast<int>(wParam) : 0;
  int x = LParamX(lParam), y = LParamY(lParam);
  if (dialogOpen && gridOpen) {
    if (message == wm::kChar) typeCharacter(static_cast<char32_t>(wParam));  // the keyboard still types
    else gridInput(message, key, x, y);
    return;
  }
  if (dialogOpen) {
    if (message == wm::kChar) {
      typeCharacter(static_cast<char32_t>(wParam));
      return;
    }
    dialogInput(message, key, x, y);
    return;
  }
  if (message == wm::kMouseMove) {
    for (int i = 0; i < static_cast<int>(listItems.size()); ++i)
      if (itemShown(i) && itemContains(shownItem(i), x, y)) hoverItem(i, false);
  } else if (message == wm::kLButtonDown) {
    for (bool down : {false, true})
      if (canScroll(down) && itemContains(scrollArrow(down), x, y)) scrollList(down ? 1 : -1);
    // The entry under the pointer is the one activated, whatever was selected before.
    for (int i = 0; i < static_cast<int>(listItems.size()); ++i) {
      if (!itemShown(i) || !itemContains(shownItem(i), x, y)) continue;
      hoverItem(i, false);
      key = vk::kReturn;
    }
  } else if (message == wm::kRButtonDown) {
    key = vk::kEscape;
  } else if (message == wm::kMouseWheel) {
    // A notch away from the player shows the entries above.
    const int delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    scrollList(delta > 0 ? -1 : delta < 0 ? 1 : 0);
  }
  if (key == vk::kReturn) {
    playMenuSound("choose.wav");
    if (listSelection == backItem()) {
      SetScreen(MainMenu);
      return;
    }
    if (isNewPlayerEntry(listSelection)) {
      openDialog();
    } else {
      choosePlayer();
    }
  }
  if (key == vk::kLeft) key = vk::kUp;
  if (key == vk::kRight) key = vk::kDown;
  onKey(key);
  if (key == vk::kEscape) {
    playMenuSound("choose.wav");
    SetScreen(MainMenu);
  }
}

void PlayerRoster::openDialog() {
  dialogOpen = 1;
  dialogSelection = 1;
  noteKey_.clear();
}

void PlayerRoster::closeDialog() {
  dialogOpen = 0;
  gridOpen = 0;
}

void PlayerRoster::typeCharacter(char32_t c) {
  switch (typeNameCharacter(&typedName, c, kNameLimit, LookupTextCopy("SymbolList"))) {
    case NameCharacter::Added:
      playMenuSound("change.wav");
      noteKey_.clear();
      break;
    case NameCharacter::NotStorable:
    case NameCharacter::NotDrawable:
      // Refused whole: a name holds only what players.ini keeps and the font shows.
      LogFormat(0, "Name entry: U+%04X cannot be part of a name (players.ini keeps ISO-8859-1 letters the "
                "font can show); it was not typed", static_cast<unsigned>(c));
      playMenuSound("sorry.wav");
      noteKey_ = "NameLetterRefused";
      noteUntil_ = Now() + kNoteSeconds;
      break;
    case NameCharacter::Full:
    case NameCharacter::Ignored:
      break;  // at the limit further characters are ignored silently
  }
}

void PlayerRoster::gridInput(uint32_t message, int key, int x, int y) {
  char32_t typed = 0;
  switch (letterGrid.input(message, key, x, y, &typed)) {
    case LetterGrid::Action::Type:
      typeCharacter(typed);
      break;
    case LetterGrid::Action::Erase:
      playMenuSound("change.wav");
      if (!typedName.empty()) typedName.pop_back();
      break;
    case LetterGrid::Action::Done:
    case LetterGrid::Action::Close:
      // Back in the dialog on "OK", so that the next Enter keeps the name.
      playMenuSound("choose.wav");
      gridOpen = 0;
      dialogSelection = 1;
      break;
    case LetterGrid::Action::None:
      break;
  }
}

void PlayerRoster::dialogInput(uint32_t message, int key, int x, int y) {
  if (message == wm::kMouseMove) {
    for (int i = 1; i <= 2; ++i)
      if (itemContains(dialogItems[i], x, y)) hoverItem(i, true);
  } else if (message == wm::kLButtonDown) {
    for (int i = 1; i <= 2; ++i) {
      if (!itemContains(dialogItems[i], x, y)) continue;
      hoverItem(i, true);
      key = vk::kReturn;
    }
    // A click on the name field opens the letter grid, as Enter there does.
    MenuItem field = dialogItems[0];
    field.x += field.width / 2.0f;  // its text starts at x
    if (itemContains(field, x, y)) {
      dialogSelection = 0;
      key = vk::kReturn;
    }
  }
  if (key == vk::kReturn && dialogSelection == 0) {
    playMenuSound("choose.wav");
    letterGrid.reset();
    gridOpen = 1;
    return;
  }
  // Letters, digits and blanks come as typed characters (kChar), in the keyboard's layout.
  if (key == vk::kEscape) {
    playMenuSound("choose.wav");
    closeDialog();  // the typed text stays for the next opening
  } else if (key == vk::kReturn) {
    playMenuSound("choose.wav");
    closeDialog();
    if (dialogSelection == 1 && !typedName.empty()) {
      savePlayers();
      rebuildItems();
    }
  } else if (key == vk::kBack) {
    playMenuSound("change.wav");
    if (!typedName.empty()) typedName.pop_back();
  } else if (key == vk::kUp || key == vk::kLeft) {
    if (dialogSelection > 0) {
      --dialogSelection;
      playMenuSound("change.wav");
    }
  } else if (key == vk::kDown || key == vk::kRight) {
    if (dialogSelection < 2) {
      ++dialogSelection;
      playMenuSound("change.wav");
    }
  }
}

void PlayerRoster::onKey(int key) {
  if (key == vk::kUp) {
    if (listSelection > 0) {
      --listSelection;
      playMenuSound("change.wav");
    }
  } else if (key == vk::kDown) {
    if (listSelection < backItem()) {
      ++listSelection;
      playMenuSound("change.wav");
    }
  } else if (key == vk::kEscape) {
    listSelection = backItem();
    playMenuSound("change.wav");
  }
  followSelection();
}

void PlayerRoster::hoverItem(int index, bool inDialog) {
  if (inDialog) {
    if (index != dialogSelection) {
      playMenuSound("change.wav");
      dialogSelection = index;
    }
    return;
  }
  // Every entry in view answers: a long roster scrolls instead of running over the title and "Back".
  if (index == listSelection || !itemShown(index)) return;
  playMenuSound("change.wav");
  listSelection = index;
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
