// MenuItem and MenuCursor: the labelled rectangles every menu screen is made of, with their shared drawing,
// hit testing and keyboard navigation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/render_device.h"

namespace trevox {

struct MenuItem {
  float x = 0, y = 0;           // centre, fractions of the client area
  float width = 0, height = 0;  // full size
  char text[256] = {};          // already translated; longer texts are cut at 255 characters
};

// The selection of a menu and the number of its items in use.
struct MenuCursor {
  uint32_t selected = 0;
  uint32_t count = 0;
};

MenuItem MakeMenuItem(float x, float y, float width, float height, const char* text = "");
// Copies text into the item, cut at 255 characters.
void copyItemText(MenuItem* item, const char* text);

// Sets the cursor and copies the language text of each key into its item.
void loadItemTexts(const char* const* keys, MenuItem* items, MenuCursor* cursor, uint32_t count, uint32_t selected);
// Moves the selection to index, with "change.wav", when it is elsewhere.
void selectItem(uint32_t* selected, uint32_t index);
// Up and Down step through the items without wrapping, Escape jumps to the last one (every menu's leave
// entry); "change.wav" when the selection moved. Other keys do nothing.
void navigateItems(MenuCursor* cursor, int key);

// True when the client-pixel point lies strictly inside the item's rectangle.
bool itemContains(const MenuItem& item, int mouseX, int mouseY);
// Where the mouse stands along a slider's track, 0 at its left end and 1 at its right; not clamped.
float sliderFraction(const MenuItem& item, int mouseX);

// The item's text at 0.75 of its height, in the highlighted font when highlighted; "font.tga" is selected after.
void drawMenuItem(RenderDevice* device, const MenuItem& item, bool highlighted, int alignment);
// A screen's title, centred near the top above its bar, in the current font.
void drawMenuTitle(RenderDevice* device, const char* text);
// The "menuzas.tga" bar under a screen's title.
void drawTitleBar(RenderDevice* device);
// Bar, then title in "font.tga": every full screen's heading, drawn the same way everywhere.
void drawScreenTitle(RenderDevice* device, const char* text);
// A dialog over a screen (the new player, the deletion's confirmation, the pause): an opaque panel, so nothing
// behind it reads through, its bar and its title above the bar, in "font.tga".
void drawDialogPanel(RenderDevice* device, const char* title);
// The panel of a dialog at any place and size: an opaque backing under "menuback1.tga".
void drawPanel(RenderDevice* device, float x, float y, float w, float h);
// Where a dialog's title stands, for the screens' tests.
constexpr float kDialogTitleY = 0.305f;
// A menu sound of the sound registry ("change.wav", "choose.wav", "sorry.wav").
void playMenuSound(const char* name);
// The "menubutton.tga" plate under a button's text.
void drawButtonPlate(RenderDevice* device, const MenuItem& item);
// A button: its plate (plateWidth wide), then its text centred on it, set smaller when it would run past the
// plate's ends (a long word of another language).
void drawButton(RenderDevice* device, const MenuItem& item, bool highlighted, float plateWidth = 0.2f);
// The glyph height at which text of n characters is at most `width` wide (the overhang of its outer glyphs
// included), and never above `height`.
float glyphHeightToFit(size_t characters, float width, float height);
// Track, knob at value (0 ... 1) and the label ending left of the track; nothing at all for a value outside.
void drawSlider(RenderDevice* device, const MenuItem& item, Color knobColour, float value);

// Alpha blending on with source alpha / inverse source alpha, as every widget sprite is drawn.
void beginAlphaBlend(RenderDevice* device);
void endBlend(RenderDevice* device);
// A picture of the texture registry drawn alpha blended over what is there, blending off again afterwards.
void drawBlendedPicture(RenderDevice* device, const char* texture, float x, float y, float w, float h,
                        Color colour = 0xFFFFFFFFu);

}  // namespace trevox
