// The welcome screen: difficulty buttons, the 3 x 3 grid of mission episodes with their locks, the player's deletion.
#include "frontend/welcome_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/screen_state.h"
#include "core/language.h"
#include "frontend/player_roster.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/user_folders.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Draws the welcome screen and turns input messages into a choice of difficulty, a choice of
// mission, or the deletion of the player. welcomeInput reduces keys and most clicks to one key
// code: Return goes to activate, which acts on the current selections, and other keys go to onKey,
// which moves them. Drawing and input share buttonCursor, missionSelection and confirmOpen, so a
// change made by input shows at the next draw. The own missions are read by the first draw after
// entry, and input that leads to another screen marks them to be read again.
constexpr const char* kButtonKeys[5] = {"Easy", "Normal", "Hard", "Delete player", "Back"};
constexpr float kButtonHeight = 0.0583333f;

// Points into the world's own player rather than at a copy; null while there is no world, which
// callers must check.
const PlayerProfile* CurrentPlayer() {
  GameWorld* world = GetWorld();
  return world ? &world->player : nullptr;
}

}  // namespace

WelcomeScreen::WelcomeScreen() {
  const float buttonX[5] = {0.45f, 0.65f, 0.85f, 0.2f, 0.85f};
  const float buttonY[5] = {0.17f, 0.17f, 0.17f, 0.9f, 0.9f};
  for (int i = 0; i < 5; ++i)
    buttons.push_back(MakeMenuItem(buttonX[i], buttonY[i], 0.15f, kButtonHeight, kButtonKeys[i]));
  for (int m = 0; m < 3; ++m) {
    for (int e = 0; e < 3; ++e) {
      // The key serves twice in drawEpisodes: as the caption's language key and, with ".bmp"
      // added, as the preview's texture name. For m = 1, e = 2 it is "mission2-episode3".
      std::string key = "mission" + std::to_string(m + 1) + "-episode" + std::to_string(e + 1);
      missionItems.push_back(MakeMenuItem(0.45f + 0.2f * e, 0.32f + 0.17f * m, 0.17f, 0.15f, key.c_str()));
    }
  }
}

bool WelcomeScreen::isUnlocked(int m, int e) const {
  const PlayerProfile* player = CurrentPlayer();
  if (!player) return m == 0 && e == 0;
  // reachedMission counts from 1, while reachedStage works as the number of open episodes in that
  // mission. With reachedMission 2 and reachedStage 1, mission 0 is fully open, mission 1 has only
  // episode 0 open, and mission 2 is shut.
  int reached = player->reachedMission - 1;
  if (m < reached) return true;
  if (m == reached) return e < player->reachedStage;
  return false;
}

void WelcomeScreen::drawWelcome(RenderDevice* device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(device, "menuback1.tga");
  const PlayerProfile* player = CurrentPlayer();
  if (!ownMissionsRead_) {
    ownMissions.refresh(GetUserFolders().missions, player ? player->name : std::string());
    ownMissionsRead_ = true;
    // The list may have become shorter since the last visit, so the selection is pulled back to
    // the last existing entry: 10 with two own missions, 8 with none. This must precede the lookup
    // of mission(own) below.
    missionSelection = std::min(missionSelection, kFirstOwnMission - 1 + ownMissions.count());
  }
  std::string title = LookupTextCopy("Welcome") + " " + (player ? player->name : std::string()) + "!";
  drawScreenTitle(device, title.c_str());
  drawBlendedPicture(device, "menuzas.tga", 0.5f, 0.22f, 0.955f, 0.1f);
  SelectFont("font.tga");
  DrawBitmapText(device, 0.17f, buttons[kEasy].y, buttons[kEasy].height - 0.02f, 0xFFFFFFFFu, kAlignCentre,
                 LookupText("Difficulty"));
  drawButtons(device);
  drawEpisodes(device);
  // Negative for the nine episodes, 0 and up for the player's own missions: selection 10 gives 1.
  int own = missionSelection - kFirstOwnMission;
  ownMissions.drawRow(device, own);
  // Worked out afresh at each draw because onKey moves the selection without touching
  // selectedLocked.
  selectedLocked = own >= 0 ? !ownMissions.mission(own).playable()
                            : !isUnlocked(missionSelection / 3, missionSelection % 3);
  if (own >= 0 && selectedLocked) {
    SelectFont("font.tga");
    DrawBitmapText(device, 0.37f, 0.88f, 0.03f, 0xFFFFFFFFu, kAlignLeft,
                   LookupText(ownMissions.mission(own).problem.c_str()));
  } else if (selectedLocked) {
    SelectFont("font.tga");
    DrawBitmapText(device, 0.37f, 0.88f, 0.035f, 0xFFFFFFFFu, kAlignLeft, LookupText("Sorry1"));
    DrawBitmapText(device, 0.37f, 0.91f, 0.035f, 0xFFFFFFFFu, kAlignLeft, LookupText("Sorry2"));
  }
  if (confirmOpen) drawConfirmation(device);
  ownMissions.drawPanel(device);
}

void WelcomeScreen::retranslate() {
  // drawButtons overwrites the keys with their translations, so the keys have to be put back
  // before they can be looked up in another language.
  for (int i = 0; i < 5; ++i) copyItemText(&buttons[i], kButtonKeys[i]);
  textsTranslated = 0;
  // An empty list makes drawConfirmation build OK and Cancel again with the new texts.
  confirmItems.clear();
}

const char* WelcomeScreen::buttonKey(int index) { return index >= 0 && index < 5 ? kButtonKeys[index] : ""; }

void WelcomeScreen::drawButtons(RenderDevice* device) {
  const PlayerProfile* player = CurrentPlayer();
  std::string guest = LookupTextCopy("Guest");
  std::string deleteText = LookupTextCopy("Delete Player");
  for (int i = 0; i < 5; ++i) {
    MenuItem& item = buttons[i];
    // The translation replaces the key in the same buffer, so this runs once per language. It
    // stands before the guest check so that the skipped button is translated too, and the
    // comparison below sees translated text on both sides.
    if (!textsTranslated) std::snprintf(item.text, sizeof item.text, "%s", LookupText(item.text));
    bool highlighted = i == buttonCursor || i == buttonHover;
    float plateWidth = 0.2f;
    if (deleteText == item.text) {
      // The guest is nobody's profile: there is nothing to delete.
      if (player && player->name == guest) continue;
      plateWidth = 0.31f;
    }
    drawButton(device, item, highlighted, plateWidth);
  }
  textsTranslated = 1;
}

void WelcomeScreen::drawEpisodes(RenderDevice* device) {
  SelectFont("font.tga");
  for (int k = 0; k < 9; ++k) {
    const MenuItem& item = missionItems[k];
    int m = k / 3, e = k % 3;
    // Drawn first and 0.01 larger than the preview, so that 0.005 of green shows on each side as
    // the selection frame.
    if (k == missionSelection)
      DrawSprite(device, nullptr, item.x, item.y, item.width + 0.01f, item.height + 0.01f, 0, 0, 1, 1, 0xFF00FF00u);
    std::string preview = std::string(item.text) + ".bmp";
    DrawSprite(device, FindTexture(preview.c_str()), item.x, item.y, item.width, item.height, 0, 0, 1, 1,
               0xFFFFFFFFu);
    if (!isUnlocked(m, e)) drawBlendedPicture(device, "x.tga", item.x, item.y, item.width, item.height, 0x99999999u);
    // Both follow the tile's height: at 0.15 the glyphs are up to 0.045 high and the text sits
    // 0.015 above the centre.
    float textY = item.y - 0.1f * item.height, glyph = 0.3f * item.height;
    std::string caption = LookupTextCopy(item.text);
    // A long caption is set smaller so that it ends inside its preview.
    const float captionGlyph = glyphHeightToFit(caption.size(), item.width - 0.01f, glyph);
    DrawBitmapText(device, item.x - item.width / 2.0f + 0.005f + 0.09f * captionGlyph, textY, captionGlyph,
                   0xFFFFFFFFu, kAlignLeft, caption.c_str());
    if (e == 0) {
      std::string label = LookupTextCopy("Mission ") + std::to_string(m + 1);
      DrawBitmapText(device, 0.17f, textY, glyph, 0xFFFFFFFFu, kAlignCentre, label.c_str());
    }
  }
}

void WelcomeScreen::drawConfirmation(RenderDevice* device) {
  drawDialogPanel(device, LookupText("Delete Player"));
  DrawBitmapText(device, 0.5f, 0.5f, 0.05f, 0xFFFFFFFFu, kAlignCentre, LookupText("AreYouSure1"));
  DrawBitmapText(device, 0.5f, 0.56f, 0.05f, 0xFFFFFFFFu, kAlignCentre, LookupText("AreYouSure2"));
  // Built at the first draw of the dialog. Until then the list is empty, and the loops in
  // welcomeInput find nothing to hit.
  if (confirmItems.size() != 2) {
    confirmItems.clear();
    confirmItems.push_back(MakeMenuItem(0.4f, 0.69f, 0.15f, 0.07f, LookupText("OK")));
    confirmItems.push_back(MakeMenuItem(0.6f, 0.69f, 0.15f, 0.07f, LookupText("Cancel")));
  }
  for (int i = 0; i < 2; ++i) {
    drawButton(device, confirmItems[i], i == confirmSelection);
  }
}

void WelcomeScreen::welcomeInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // 0 stands for no key; the mouse branches below may replace it with the key that a click stands
  // for.
  int key = message == wm::kKeyDown ? static_cast<int>(wParam) : 0;
  int x = LParamX(lParam), y = LParamY(lParam);
  // An open panel takes all input, so nothing behind it reacts. It is given buttonCursor as well,
  // the difficulty chosen here.
  if (ownMissions.isOpen()) {
    ownMissions.panelInput(message, wParam, lParam, buttonCursor);
    if (ScreenState != Welcome) ownMissionsRead_ = false;
    return;
  }
  if (message == wm::kMouseMove) {
    if (confirmOpen) {
      for (int i = 0; i < static_cast<int>(confirmItems.size()); ++i) {
        if (itemContains(confirmItems[i], x, y) && i != confirmSelection) {
          playMenuSound("change.wav");
          confirmSelection = i;
        }
      }
    } else {
      for (int k = 0; k < 9; ++k)
        if (itemContains(missionItems[k], x, y)) hoverWelcome(k, true);
      if (int own = ownMissions.tileAt(x, y); own >= 0) hoverWelcome(kFirstOwnMission + own, true);
      // Only the two lower buttons react to hovering. The difficulty is the cursor itself, so it
      // takes a click to change it.
      for (int i = kDeletePlayer; i <= kBack; ++i)
        if (itemContains(buttons[i], x, y)) hoverWelcome(i, false);
    }
  } else if (message == wm::kLButtonDown) {
    if (confirmOpen) {
      // Either button becomes Return; which one counts is decided by confirmSelection, set by
      // mouse moves over the dialog or by the keys.
      for (const MenuItem& item : confirmItems)
        if (itemContains(item, x, y)) key = vk::kReturn;
    } else {
      for (int i = 0; i < 5; ++i) {
        if (!itemContains(buttons[i], x, y)) continue;
        hoverWelcome(i, false);
        if (i == kBack) {
          playMenuSound("choose.wav");
          SetScreen(PlayerSelect);
        } else if (i == kDeletePlayer) {
          playMenuSound("choose.wav");
          confirmOpen = 1;
        }
      }
      for (const MenuItem& item : missionItems)
        if (itemContains(item, x, y)) key = vk::kReturn;
      if (int own = ownMissions.tileAt(x, y); own >= 0) {
        // Selects the clicked tile first, since activate looks only at missionSelection.
        hoverWelcome(kFirstOwnMission + own, true);
        key = vk::kReturn;
      }
    }
  } else if (message == wm::kRButtonDown) {
    key = vk::kEscape;
  }

  if (key == vk::kReturn) {
    activate();
    if (ScreenState != Welcome) ownMissionsRead_ = false;
    return;
  }
  // Escape closes the dialog and also goes on to leave the screen below, so the dialog is not
  // still open on the next visit.
  if (key == vk::kEscape) confirmOpen = 0;
  // Left and Right step by one just as Up and Down do. In the grid, Up from selection 4 therefore
  // goes to 3, not to the row above.
  if (key == vk::kLeft) key = vk::kUp;
  if (key == vk::kRight) key = vk::kDown;
  if (key == vk::kTab) focus = 1 - focus;
  onKey(key);
  if (key == vk::kEscape) {
    playMenuSound("choose.wav");
    SetScreen(PlayerSelect);
  }
  if (ScreenState != Welcome) ownMissionsRead_ = false;
}

// Carries out what is selected, the first match winning: the open dialog, Back, Delete player, an
// own mission, then an episode.
void WelcomeScreen::activate() {
  if (confirmOpen) {
    playMenuSound("choose.wav");
    confirmOpen = 0;
    // Cancel only closes the dialog; OK also leaves, since the player greeted here was the one to
    // be deleted.
    if (confirmSelection == 0) {
      if (roster) roster->deleteSelected();
      SetScreen(PlayerSelect);
    }
    return;
  }
  if (buttonCursor == kBack) {
    playMenuSound("choose.wav");
    SetScreen(PlayerSelect);
    return;
  }
  if (buttonCursor == kDeletePlayer) {
    confirmOpen = 1;
    return;
  }
  if (missionSelection >= kFirstOwnMission) {
    if (!ownMissions.open(missionSelection - kFirstOwnMission)) {
      playMenuSound("sorry.wav");
      return;
    }
    playMenuSound("choose.wav");
    return;
  }
  int m = missionSelection / 3, e = missionSelection % 3;
  if (!isUnlocked(m, e)) {
    playMenuSound("sorry.wav");
    return;
  }
  playMenuSound("choose.wav");
  // Back and Delete player have returned above, so buttonCursor is a difficulty from 0 to 2 here.
  // startGame is given numbers from 1: selection 5 becomes mission 2, episode 3.
  if (GameWorld* world = GetWorld()) world->startGame(buttonCursor, m + 1, e + 1);
}

void WelcomeScreen::onKey(int key) {
  if (confirmOpen) {
    if (key == vk::kUp || key == vk::kDown) confirmSelection = 1 - confirmSelection;
    if (key == vk::kEscape) confirmOpen = 0;
    return;
  }
  int* cursor = focus == 0 ? &buttonCursor : &missionSelection;
  // Escape jumps to last while Down stops at end. They differ in the grid: with two own missions
  // Down reaches 10, but Escape goes to 8, the ninth episode.
  int last = focus == 0 ? kBack : 8;
  int end = focus == 0 ? kBack : kFirstOwnMission - 1 + ownMissions.count();
  if (key == vk::kUp && *cursor > 0) {
    --*cursor;
    playMenuSound("change.wav");
  } else if (key == vk::kDown && *cursor < end) {
    ++*cursor;
    playMenuSound("change.wav");
  } else if (key == vk::kEscape) {
    *cursor = last;
    playMenuSound("change.wav");
  }
}

// Grid tiles move missionSelection, the difficulties move buttonCursor, and the two lower buttons
// move only buttonHover, so pointing at them keeps the difficulty. The sound plays on a change
// only, as mouse moves over one item keep arriving.
void WelcomeScreen::hoverWelcome(int index, bool inGrid) {
  if (inGrid) {
    if (index != missionSelection) {
      playMenuSound("change.wav");
      missionSelection = index;
      selectedLocked = !isUnlocked(index / 3, index % 3);
    }
  } else if (index > kHard) {
    if (index != buttonHover) {
      playMenuSound("change.wav");
      buttonHover = index;
    }
  } else if (index != buttonCursor) {
    playMenuSound("change.wav");
    buttonCursor = index;
  }
}

}  // namespace trevox
