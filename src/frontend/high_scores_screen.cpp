// The high-score tables' screen: one difficulty at a time behind the Welcome screen's difficulty tabs, and "Close".
#include <cstdio>
#include <string>

#include "app/screen_state.h"
#include "core/language.h"
#include "frontend/high_score_table.h"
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

// Rows are drawn centred, so their columns line up only while every row has this same length.
constexpr size_t kRowLength = 40;

}  // namespace

// Neither index is checked here: d and r go straight into the flat entry array, so callers keep r
// below kRanks and d below kDifficulties.
std::string HighScoreTable::rowText(int d, int r) const {
  const HighScoreEntry& entry = ranks(d)[r];
  // A rank nobody holds yet shows only its number, where the other ranks stand, not a leader of dots to a
  // score of 0: blanks draw nothing and keep their place.
  if (entry.name[0] == '\0' && entry.score == 0) {
    std::string rank = std::to_string(r + 1);
    return rank + std::string(kRowLength - rank.size(), ' ');
  }
  // snprintf cuts an overlong name to fit the 63 characters and the terminator.
  char left[64];
  // Rank 10 takes one blank less, so the names line up.
  std::snprintf(left, sizeof left, r == 9 ? "%d %s" : "%d  %s", r + 1, entry.name);
  std::string right = std::to_string(entry.score);
  std::string row = left;
  // The test also guards the unsigned subtraction, which would wrap to a huge count. Rank 1,
  // "Anna", 1200 gives 7 + 4 characters and so 29 dots; a row already at 40 or more gets none and
  // keeps its full score.
  if (row.size() + right.size() < kRowLength) row.append(kRowLength - row.size() - right.size(), '.');
  return row + right;
}

std::string HighScoreTable::tabText(int i) { return LookupTextCopy(WelcomeScreen::buttonKey(i)); }

bool HighScoreTable::rowMarked(int d, int r) const {
  // The newest entry stands out on its own difficulty's tab only.
  GameWorld* world = GetWorld();
  // A lastRank of -1 or 10 matches none of the rows 0-9, so nothing is marked then.
  return r == lastRank && world && world->player.difficulty == d;
}

int HighScoreTable::rowToWatch(int d) const {
  if (!rowHasGame) return -1;
  // The range test comes first because rowMarked would accept a lastRank of 10 for row 10, and
  // rowHasGame would then be asked about a rank that does not exist.
  if (lastRank >= 0 && lastRank < kRanks && rowMarked(d, lastRank) && rowHasGame(d, lastRank)) return lastRank;
  for (int r = 0; r < kRanks; ++r)
    if (ranks(d)[r].score > 0 && rowHasGame(d, r)) return r;
  return -1;
}

void HighScoreTable::drawHighScores(RenderDevice* device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(device, "menuback1.tga");
  std::string title = LookupTextCopy("HighScores");
  if (!ownTitle().empty()) title += " - " + ownTitle();
  drawScreenTitle(device, title.c_str());
  drawBlendedPicture(device, "menuzas.tga", 0.5f, 0.22f, 0.955f, 0.1f);
  // The tabs' places and the chosen difficulty come from the Welcome screen; without it only the
  // backdrop and the title are drawn.
  if (!welcome) return;
  const MenuItem& easy = welcome->buttons[WelcomeScreen::kEasy];
  SelectFont("font.tga");
  DrawBitmapText(device, 0.17f, easy.y, easy.height - 0.02f, 0xFFFFFFFFu, kAlignCentre, LookupText("Difficulty"));

  std::snprintf(closeItem.text, sizeof closeItem.text, "%s", LookupText("Close"));
  // Passes 0-2 draw the difficulty tabs and pass 3 draws "Close" itself. The tabs are copies of
  // closeItem moved to the Welcome buttons' places; highScoresInput builds its hit areas the same
  // way, so change both together.
  for (int i = 0; i < 4; ++i) {
    MenuItem tab = closeItem;
    bool highlighted = closeHovered != 0;
    if (i < 3) {
      const MenuItem& button = welcome->buttons[i];
      tab.x = button.x;
      tab.y = button.y;
      // Translated here, also before the Welcome screen has translated its own buttons.
      std::snprintf(tab.text, sizeof tab.text, "%s", tabText(i).c_str());
      highlighted = i == welcome->buttonCursor;
    }
    drawButton(device, tab, highlighted);
  }

  // The Welcome cursor can stand past the three difficulties, where there is no table to index. It
  // is moved to normal, and the Welcome screen keeps that choice.
  if (welcome->buttonCursor > 2) welcome->buttonCursor = 1;
  int d = welcome->buttonCursor;
  // With six-letter words for both headings this comes to 3 + 6 + 25 + 6 = 40 characters, the
  // length of a row, so the centred header sits over the columns.
  std::string header = std::string("#  ") + LookupTextCopy("Player") + std::string(25, ' ') + LookupTextCopy("Scores");
  SelectFont("font.tga");
  DrawBitmapText(device, 0.5f, 0.35f, 0.045f, 0xFFFFFFFFu, kAlignCentre, header.c_str());
  for (int r = 0; r < kRanks; ++r) {
    SelectFont(rowMarked(d, r) ? "font_p.tga" : "font.tga");
    // Row 0 is centred at 0.395 and row 9 at 0.8; RowAt repeats this formula to find the clicked
    // row.
    DrawBitmapText(device, 0.5f, 0.35f + 0.045f * static_cast<float>(r + 1), 0.045f, 0xFFFFFFFFu, kAlignCentre,
                   rowText(d, r).c_str());
    // The ">" stays in the normal font even beside the highlighted newest entry.
    SelectFont("font.tga");
    if (rowHasGame && ranks(d)[r].score > 0 && rowHasGame(d, r))
      DrawBitmapText(device, 0.08f, 0.35f + 0.045f * static_cast<float>(r + 1), 0.045f, 0xFFFFFFFFu, kAlignCentre,
                     ">");
  }
  if (rowToWatch(d) >= 0)
    DrawBitmapText(device, 0.5f, 0.3f, 0.025f, 0xFFFFFFFFu, kAlignCentre, LookupText("Watch Replay"));
}

namespace {

// The table row under a client-area point, or -1.
int RowAt(int y) {
  uint32_t width = 0, height = 0;
  ClientSize(&width, &height);
  // A window without height has no rows, and the division below needs a height above zero.
  if (height == 0) return -1;
  float fy = static_cast<float>(y) / static_cast<float>(height);
  for (int r = 0; r < kRanks; ++r) {
    float centre = 0.35f + 0.045f * static_cast<float>(r + 1);
    // Half the row step on either side makes the bands meet without overlapping. In a window 1000
    // high, y = 400 gives 0.4, inside row 0's 0.3725 to 0.4175. Only the height counts, so a click
    // anywhere across the row hits it.
    if (fy >= centre - 0.0225f && fy < centre + 0.0225f) return r;
  }
  return -1;
}

}  // namespace

void HighScoreTable::highScoresInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int key = 0;
  int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    if (itemContains(closeItem, x, y)) {
      // Sounds once on entering the item, not on every move within it.
      if (!closeHovered) playMenuSound("change.wav");
      closeHovered = 1;
    } else {
      closeHovered = 0;
    }
  } else if (message == wm::kLButtonDown) {
    for (int i = 0; welcome && i < 3; ++i) {
      MenuItem tab = closeItem;
      tab.x = welcome->buttons[i].x;
      tab.y = welcome->buttons[i].y;
      if (itemContains(tab, x, y) && i != welcome->buttonCursor) {
        playMenuSound("change.wav");
        welcome->buttonCursor = i;
      }
    }
    // A click on "Close" becomes Escape, so it leaves through the same code at the end as the key
    // and the right button.
    if (itemContains(closeItem, x, y)) key = vk::kEscape;
    int row = RowAt(y);
    int d = welcome ? welcome->buttonCursor : 1;
    // The range of d is tested before ranks(d) is read, since the cursor may stand past the
    // difficulties until the next drawing corrects it.
    if (row >= 0 && watchRow && rowHasGame && d >= 0 && d < kDifficulties && ranks(d)[row].score > 0 &&
        rowHasGame(d, row)) {
      playMenuSound("choose.wav");
      watchRow(d, row);
      return;
    }
  } else if (message == wm::kRButtonDown) {
    key = vk::kEscape;
  } else if (message == wm::kKeyDown) {
    key = static_cast<int>(wParam);
    // Left and Right reach the Welcome screen as Up and Down, so both pairs of arrows act alike
    // here.
    if (key == vk::kLeft) key = vk::kUp;
    if (key == vk::kRight) key = vk::kDown;
    int d = welcome ? welcome->buttonCursor : 1;
    // Return is used up only when there is a game to play; otherwise it goes on to the Welcome
    // screen like other keys.
    if (key == vk::kReturn && watchRow && d >= 0 && d < kDifficulties && rowToWatch(d) >= 0) {
      playMenuSound("choose.wav");
      watchRow(d, rowToWatch(d));
      return;
    }
  }
  if (welcome) welcome->onKey(key);
  if (key == vk::kEscape) {
    playMenuSound("choose.wav");
    showMainTable();
    SetScreen(MainMenu);
  }
}

}  // namespace trevox
