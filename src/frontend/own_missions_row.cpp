// The own missions' row under the episode grid and the panel of a mission's levels, locked ones marked.
#include "frontend/own_missions_row.h"

#include <algorithm>

#include "core/language.h"
#include "frontend/menu_item.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Lists the player's own missions as a scrolling row of tiles and lets one of them open a panel of
// level buttons, from which a level is started. refresh fills missions_ and unlocked_, which share
// one index, and has to run before there is anything to draw or open. open sets open_, and from
// then on drawPanel and panelInput work on that mission until close. Drawing and hit testing take
// their rectangles from the same helpers, tile and levelButton, so what is clicked is what was
// drawn.
constexpr float kRowY = 0.8f;
constexpr float kTileWidth = 0.17f, kTileHeight = 0.075f;
constexpr float kButtonWidth = 0.065f, kButtonHeight = 0.075f;

std::string LevelsOpenText(int open, int total) {
  return std::to_string(open) + "/" + std::to_string(total) + " " + LookupTextCopy("Own levels open");
}

}  // namespace

void OwnMissionsRow::refresh(const std::vector<std::string>& folders, const std::string& player) {
  missions_ = FindOwnMissions(folders);
  unlocked_.clear();
  // An unplayable mission still gets an entry, 0, so that both vectors stay aligned by index.
  for (const OwnMission& m : missions_) unlocked_.push_back(m.playable() ? UnlockedLevels(m, player) : 0);
  // A shorter list pulls the scroll back: with 5 missions first_ can be at most 5 - 3 = 2, with 3
  // or fewer it is 0.
  first_ = std::min(first_, std::max(0, count() - kVisible));
  if (open_ >= count()) open_ = -1;
}

// Takes a place in the visible row, not a mission index; callers add first_ for the mission.
// Centres run from 0.45 to 0.85, which leaves room for the arrows at both ends.
MenuItem OwnMissionsRow::tile(int slot) const {
  return MakeMenuItem(0.45f + 0.2f * static_cast<float>(slot), kRowY, kTileWidth, kTileHeight);
}

int OwnMissionsRow::tileAt(int x, int y) const {
  for (int slot = 0; slot < kVisible && first_ + slot < count(); ++slot)
    if (itemContains(tile(slot), x, y)) return first_ + slot;
  return -1;
}

void OwnMissionsRow::drawRow(RenderDevice* device, int selected) {
  if (missions_.empty()) return;
  // Scrolls just far enough to show the selection: with first_ 0, selecting mission 4 gives 4 - 3
  // + 1 = 2. tileAt reads the same first_, so clicks match the row as last drawn.
  if (selected >= 0) {
    if (selected < first_) first_ = selected;
    if (selected >= first_ + kVisible) first_ = selected - kVisible + 1;
  }
  SelectFont("font.tga");
  DrawBitmapText(device, 0.17f, kRowY, 0.035f, 0xFFFFFFFFu, kAlignCentre, LookupText("Own missions"));
  for (int slot = 0; slot < kVisible && first_ + slot < count(); ++slot) {
    int i = first_ + slot;
    const OwnMission& m = missions_[i];
    MenuItem item = tile(slot);
    // The frame is a rectangle 0.01 larger drawn first; the tile covers its middle and leaves a
    // rim of 0.005 on each side.
    if (i == selected)
      DrawSprite(device, nullptr, item.x, item.y, item.width + 0.01f, item.height + 0.01f, 0, 0, 1, 1, 0xFF00FF00u);
    DrawSprite(device, nullptr, item.x, item.y, item.width, item.height, 0, 0, 1, 1, 0xFF202C48u);
    float left = item.x - item.width / 2.0f + 0.005f;
    DrawBitmapText(device, left, item.y - 0.018f, 0.03f, 0xFFFFFFFFu, kAlignLeft, m.name.c_str());
    // Why a mission cannot be played is told under the row while it is selected.
    if (m.playable()) {
      std::string open = LevelsOpenText(unlocked_[i], static_cast<int>(m.levels.size()));
      DrawBitmapText(device, left, item.y + 0.018f, 0.022f, 0xFFFFFFFFu, kAlignLeft, open.c_str());
    } else { drawBlendedPicture(device, "x.tga", item.x, item.y, item.width, item.height, 0x99999999u);
    }
  }
  // More missions than tiles: the arrows say the row scrolls on.
  if (first_ > 0) DrawBitmapText(device, 0.345f, kRowY, 0.04f, 0xFFFFFFFFu, kAlignCentre, "<");
  if (first_ + kVisible < count()) DrawBitmapText(device, 0.955f, kRowY, 0.04f, 0xFFFFFFFFu, kAlignCentre, ">");
}

bool OwnMissionsRow::open(int i) {
  if (i < 0 || i >= count() || !missions_[i].playable()) return false;
  open_ = i;
  // Levels open in order, so 3 open levels select position 2. With none open it is position 0,
  // which Return then refuses.
  pick_ = std::max(0, unlocked_[i] - 1);
  firstRow_ = 0;
  select(pick_);
  return true;
}

// The row counts from firstRow_, so the result lies inside the panel only for positions scrolled
// into view. Columns spread evenly around 0.5: column 0 is at 0.5 - 3.5 * 0.075 = 0.2375, column 7
// at 0.7625.
MenuItem OwnMissionsRow::levelButton(int position) const {
  int row = position / kColumns - firstRow_, column = position % kColumns;
  float x = 0.5f + (static_cast<float>(column) - (kColumns - 1) / 2.0f) * 0.075f;
  float y = 0.38f + 0.09f * static_cast<float>(row);
  return MakeMenuItem(x, y, kButtonWidth, kButtonHeight);
}

void OwnMissionsRow::select(int position) {
  int total = open_ >= 0 ? static_cast<int>(missions_[open_].levels.size()) : 0;
  // Without levels the clamp below would get an upper bound of -1, under its lower one, which
  // std::clamp does not allow.
  if (total == 0) return;
  // Steps past an end stop at the last level there: Down from position 20 of 22 asks for 28 and
  // lands on 21.
  pick_ = std::clamp(position, 0, total - 1);
  int row = pick_ / kColumns;
  if (row < firstRow_) firstRow_ = row;
  if (row >= firstRow_ + kRows) firstRow_ = row - kRows + 1;
}

void OwnMissionsRow::drawPanel(RenderDevice* device) {
  if (open_ < 0) return;
  const OwnMission& m = missions_[open_];
  // The grid beneath would show through the panel's picture and muddle the level buttons.
  DrawSprite(device, nullptr, 0.5f, 0.5f, 0.7f, 0.58f, 0, 0, 1, 1, 0xFF080C18u);
  drawBlendedPicture(device, "menuback1.tga", 0.5f, 0.5f, 0.72f, 0.6f);
  drawBlendedPicture(device, "menuzas.tga", 0.5f, 0.28f, 0.68f, 0.1f);
  SelectFont("font.tga");
  DrawBitmapText(device, 0.5f, 0.28f, 0.05f, 0xFFFFFFFFu, kAlignCentre, m.name.c_str());
  int total = static_cast<int>(m.levels.size());
  // Only the rows in view: with firstRow_ 1 these are positions 8 to 39, or fewer when the levels
  // end sooner.
  for (int p = firstRow_ * kColumns; p < total && p < (firstRow_ + kRows) * kColumns; ++p) {
    MenuItem item = levelButton(p);
    if (p == pick_)
      DrawSprite(device, nullptr, item.x, item.y, item.width + 0.01f, item.height + 0.01f, 0, 0, 1, 1, 0xFF00FF00u);
    DrawSprite(device, nullptr, item.x, item.y, item.width, item.height, 0, 0, 1, 1, 0xFF202C48u);
    // The padlock at full light, as on the episode grid: dimmed, it was lost in a button this small. The
    // number is drawn over it and stays readable.
    if (p >= unlocked_[open_]) drawBlendedPicture(device, "x.tga", item.x, item.y, item.width, item.height);
    copyItemText(&item, std::to_string(m.levels[p]).c_str());
    drawMenuItem(device, item, p == pick_, kAlignCentre);
  }
  if (firstRow_ > 0) DrawBitmapText(device, 0.5f, 0.33f, 0.03f, 0xFFFFFFFFu, kAlignCentre, "^");
  if ((firstRow_ + kRows) * kColumns < total) DrawBitmapText(device, 0.5f, 0.68f, 0.03f, 0xFFFFFFFFu, kAlignCentre, "v");
  const char* hint = pick_ < unlocked_[open_] ? "Own level hint" : "Own level locked";
  DrawBitmapText(device, 0.5f, 0.73f, 0.03f, 0xFFFFFFFFu, kAlignCentre, LookupText(hint));
}

void OwnMissionsRow::panelInput(uint32_t message, uintptr_t wParam, intptr_t lParam, int difficulty) {
  if (open_ < 0) return;
  int total = static_cast<int>(missions_[open_].levels.size());
  int x = LParamX(lParam), y = LParamY(lParam);
  int key = message == wm::kKeyDown ? static_cast<int>(wParam) : 0;
  auto hovered = [&]() {
    for (int p = firstRow_ * kColumns; p < total && p < (firstRow_ + kRows) * kColumns; ++p)
      if (itemContains(levelButton(p), x, y)) return p;
    return -1;
  };
  if (message == wm::kMouseMove) {
    // Only a change of button counts, or each small move within one button would repeat the sound.
    if (int p = hovered(); p >= 0 && p != pick_) {
      playMenuSound("change.wav");
      select(p);
    }
    return;
  }
  if (message == wm::kLButtonDown) {
    int p = hovered();
    if (p < 0) return;
    select(p);
    // A click goes on as Return on the button just selected, so a locked level is refused the same
    // way for mouse and keyboard.
    key = vk::kReturn;
  }
  if (message == wm::kRButtonDown) key = vk::kEscape;
  int step = key == vk::kLeft ? -1 : key == vk::kRight ? 1 : key == vk::kUp ? -kColumns : key == vk::kDown ? kColumns : 0;
  if (step != 0) {
    // select may clamp the step back to where it was; comparing keeps the sound for real moves.
    int before = pick_;
    select(pick_ + step);
    if (pick_ != before) playMenuSound("change.wav");
  } else if (key == vk::kEscape) {
    playMenuSound("choose.wav");
    close();
  } else if (key == vk::kReturn) {
    if (pick_ >= unlocked_[open_]) {
      playMenuSound("sorry.wav");
      return;
    }
    playMenuSound("choose.wav");
    start(difficulty);
  }
}

void OwnMissionsRow::start(int difficulty) {
  GameWorld* world = GetWorld();
  if (!world || open_ < 0) return;
  auto game = std::make_unique<OwnMissionGame>(missions_[open_]);
  // The level has to be read before close, which sets open_ to -1 and so loses the index.
  int level = missions_[open_].levels[pick_];
  close();
  world->startOwnMission(difficulty, game.get(), level);
  // The world was handed a plain pointer, so game_ keeps the object alive; moving the unique_ptr
  // leaves its address unchanged. The assignment destroys the previous game, and therefore comes
  // after the world has been given the new one.
  game_ = std::move(game);
}

}  // namespace trevox
