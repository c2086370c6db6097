// MenuItem: a labelled rectangle of a menu screen, with its hit test and its drawing.
#pragma once

#include <cstdint>

#include "platform/render_device.h"

namespace trevox {

struct MenuItem {
  float x = 0, y = 0;           // centre, fractions of the client area
  float width = 0, height = 0;  // full size
  char text[256] = {};
};

// The selection of a menu and the number of its items in use.
struct MenuCursor {
  uint32_t selected = 0;
  uint32_t count = 0;
};

MenuItem MakeMenuItem(float x, float y, float width, float height, const char* text = "");

// Sets the cursor and copies the language text of each key into its item.
void loadItemTexts(const char* const* keys, MenuItem* items, MenuCursor* cursor, uint32_t count, uint32_t selected);
// Moves the selection to index, with "change.wav", when it is elsewhere.
void selectItem(uint32_t* selected, uint32_t index);
// Up and Down step through the items, Escape jumps to the last one (every menu's leave entry).
void navigateItems(MenuCursor* cursor, int key);

// True when the client-pixel point lies strictly inside the item's rectangle.
bool itemContains(const MenuItem& item, int mouseX, int mouseY);
// The item's text at 0.75 of its height, in the highlighted font when highlighted; "font.tga" is selected after.
void drawMenuItem(RenderDevice* device, const MenuItem& item, bool highlighted, int alignment);
// The "menubutton.tga" plate under a button's text.
void drawButtonPlate(RenderDevice* device, const MenuItem& item);

}  // namespace trevox
