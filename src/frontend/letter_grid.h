// The letter grid: a name typed without a keyboard, by moving over a grid of characters with the arrows (a
// gamepad's d-pad or stick) or the mouse and taking each with Enter (the pad's A) or a click.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/menu_item.h"

namespace trevox {

class LetterGrid {
 public:
  static constexpr int kColumns = 10, kRows = 8;
  // The last row holds three wide cells instead of characters.
  enum Wide { kSpaceCell = 0, kEraseCell = 1, kDoneCell = 2 };
  enum class Action { None, Type, Erase, Done, Close };

  // The characters of rows 0 ... 6, ISO-8859-1, ten a row.
  static const char* rowCharacters(int row);
  // Where cell (row, column) is drawn and hit; on the last row the column is 0 ... 2 (space, erase, done).
  static MenuItem cell(int row, int column);

  // Arrows move over the cells and stop at the edges; Enter acts on the cell under the cursor, Escape closes.
  // The mouse moves the cursor and a click acts. A Type action sets *typed.
  Action input(uint32_t message, int key, int x, int y, char32_t* typed);
  // The panel with the name typed so far, then the cells, the one under the cursor lit.
  void draw(RenderDevice* device, const std::string& name) const;
  // Back to the first cell, for each opening.
  void reset() { row = 0, column = 0; }

  int row = 0, column = 0;

 private:
  int columnsOf(int r) const { return r == kRows - 1 ? 3 : kColumns; }
  Action act(char32_t* typed) const;
};

}  // namespace trevox
