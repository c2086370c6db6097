// LetterGrid: its cells, the cursor over them, and what each cell does.
#include "frontend/letter_grid.h"

#include <algorithm>

#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "platform/input.h"
#include "platform/window.h"

namespace trevox {
namespace {

// Both cases, the German letters, digits and the marks a name may hold; the keyboard types every other one.
constexpr const char* kCharacters[LetterGrid::kRows - 1] = {
    "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ\xC4\xD6\xDC-", "abcdefghij", "klmnopqrst", "uvwxyz\xE4\xF6\xFC\xDF",
    "0123456789"};
// Indexed by column, so the order must follow the Wide enum.
constexpr const char* kWideKeys[3] = {"GridSpace", "GridErase", "GridDone"};
// These are fractions of the window, and kTop is the centre of the first row: the last one lies at
// 0.37 + 7 * 0.06 = 0.79.
constexpr float kTop = 0.37f, kRowStep = 0.06f, kColumnStep = 0.058f;

}  // namespace

const char* LetterGrid::rowCharacters(int r) { return r >= 0 && r < kRows - 1 ? kCharacters[r] : ""; }

// Used for both drawing and hit tests, so the two cannot drift apart. The offsets centre each row
// on 0.5: the wide cells lie at 0.32, 0.5 and 0.68, the ten characters from 0.239 to 0.761.
MenuItem LetterGrid::cell(int r, int c) {
  const float y = kTop + kRowStep * static_cast<float>(r);
  if (r == kRows - 1) return MakeMenuItem(0.5f + 0.18f * static_cast<float>(c - 1), y, 0.17f, 0.055f);
  return MakeMenuItem(0.5f + kColumnStep * (static_cast<float>(c) - 4.5f), y, 0.052f, 0.055f);
}

LetterGrid::Action LetterGrid::act(char32_t* typed) const {
  // The cast to unsigned char below keeps letters above 127 positive: \xC4 becomes 196, its
  // Unicode code, where a signed char would turn into a huge value.
  if (row < kRows - 1) {
    *typed = static_cast<unsigned char>(kCharacters[row][column]);
    return Action::Type;
  }
  if (column == kSpaceCell) {
    *typed = U' ';
    return Action::Type;
  }
  return column == kEraseCell ? Action::Erase : Action::Done;
}

LetterGrid::Action LetterGrid::input(uint32_t message, int key, int x, int y, char32_t* typed) {
  if (message == wm::kMouseMove || message == wm::kLButtonDown) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < columnsOf(r); ++c) {
        if (!itemContains(cell(r, c), x, y)) continue;
        if (r != row || c != column) playMenuSound("change.wav");
        // The cursor moves before act runs, because act reads the cell from row and column.
        row = r, column = c;
        if (message == wm::kLButtonDown) return act(typed);
      }
    return Action::None;
  }
  // Row and column packed into one number to notice a move; columns stay below 16, so no two cells
  // share a value.
  const int before = row * 16 + column;
  if (key == vk::kUp || key == vk::kDown) {
    // Into and out of the wide last row the cursor keeps its place across: a column of ten maps onto three.
    const int r = std::clamp(row + (key == vk::kDown ? 1 : -1), 0, kRows - 1);
    // Going down, columns 0-3 land on space, 4-6 on erase and 7-9 on done. Going up, the three
    // return to columns 1, 4 and 7, each of which leads down to the same wide cell again. The row
    // != r tests keep Down on the last row from mapping the column a second time.
    if (r == kRows - 1 && row != r) column = std::min(2, column * 3 / kColumns);
    else if (row == kRows - 1 && row != r) column = std::min(kColumns - 1, column * kColumns / 3 + 1);
    row = r;
  } else if (key == vk::kLeft) {
    column = std::max(0, column - 1);
  } else if (key == vk::kRight) {
    column = std::min(columnsOf(row) - 1, column + 1);
  } else if (key == vk::kReturn || key == vk::kSpace) {
    // Space takes the cell under the cursor, as Enter does; it does not type a blank by itself.
    return act(typed);
  } else if (key == vk::kEscape) {
    return Action::Close;
  }
  // An arrow pressed against an edge changes nothing and stays silent.
  if (row * 16 + column != before) playMenuSound("change.wav");
  return Action::None;
}

void LetterGrid::draw(RenderDevice* device, const std::string& name) const {
  drawPanel(device, 0.5f, 0.545f, 0.66f, 0.62f);
  SelectFont("font.tga");
  const std::string label = LookupTextCopy("Name:") + " " + name + "_";
  DrawBitmapText(device, 0.5f, 0.28f, 0.05f, 0xFFFFFFFFu, kAlignCentre, label.c_str());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < columnsOf(r); ++c) {
      MenuItem item = cell(r, c);
      const bool lit = r == row && c == column;
      if (lit) {
        beginAlphaBlend(device);
        // The translucent plate goes down before the text, so the character stays clear on top of
        // it.
        DrawSprite(device, nullptr, item.x, item.y, item.width, item.height, 0, 0, 1, 1, 0x50FFFFFFu);
        endBlend(device);
      }
      if (r < kRows - 1) {
        const char glyph[2] = {kCharacters[r][c], '\0'};
        copyItemText(&item, glyph);
      } else {
        copyItemText(&item, LookupText(kWideKeys[c]));
      }
      drawMenuItem(device, item, lit, kAlignCentre);
    }
}

}  // namespace trevox
