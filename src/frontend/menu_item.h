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

MenuItem MakeMenuItem(float x, float y, float width, float height, const char* text);

// True when the client-pixel point lies strictly inside the item's rectangle.
bool itemContains(const MenuItem& item, int mouseX, int mouseY);
// The item's text at 0.75 of its height, in the highlighted font when highlighted; "font.tga" is selected after.
void drawMenuItem(RenderDevice* device, const MenuItem& item, bool highlighted, int alignment);
// The "menubutton.tga" plate under a button's text.
void drawButtonPlate(RenderDevice* device, const MenuItem& item);

}  // namespace trevox
