// MenuItem: texts, selection, hit tests and the drawing shared by every menu.
#include "frontend/menu_item.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"

namespace trevox {
namespace {

// Holds the helpers menus use to fill, select, hit-test and draw their items. Positions and sizes
// are fractions of the client area, with x and y at an item's centre; hit tests scale them to
// pixels with the current client size, so they follow a resize. The drawing helpers share the
// device's blend state and the selected font, and those that change either end with blending off
// or "font.tga" selected.
constexpr Color kWhite = 0xFFFFFFFFu;

void copyText(char (&target)[256], const char* text) {
  std::strncpy(target, text ? text : "", sizeof target - 1);
  // strncpy writes no terminator when the text fills the 255 characters it may copy.
  target[sizeof target - 1] = '\0';
}

void clientSize(float* w, float* h) {
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  *w = static_cast<float>(width);
  *h = static_cast<float>(height);
}

}  // namespace

void copyItemText(MenuItem* item, const char* text) { copyText(item->text, text); }

MenuItem MakeMenuItem(float x, float y, float width, float height, const char* text) {
  MenuItem item;
  item.x = x;
  item.y = y;
  item.width = width;
  item.height = height;
  copyText(item.text, text);
  return item;
}

// Sets the selection directly, so unlike selectItem it plays no sound. The texts are copies: new
// translations show only after another call.
void loadItemTexts(const char* const* keys, MenuItem* items, MenuCursor* cursor, uint32_t count, uint32_t selected) {
  cursor->count = count;
  cursor->selected = selected;
  for (uint32_t i = 0; i < count; ++i) copyText(items[i].text, LookupText(keys[i]));
}

void selectItem(uint32_t* selected, uint32_t index) {
  if (*selected == index) return;
  playMenuSound("change.wav");
  *selected = index;
}

void navigateItems(MenuCursor* cursor, int key) {
  const uint32_t before = cursor->selected;
  // Indices are unsigned: an empty menu has no last item and nothing moves.
  const bool onLast = cursor->count == 0 || cursor->selected >= cursor->count - 1;
  if (key == vk::kUp) {
    if (cursor->selected != 0) --cursor->selected;
  } else if (key == vk::kDown) {
    if (!onLast) ++cursor->selected;
  } else if (key == vk::kEscape) {
    if (!onLast) cursor->selected = cursor->count - 1;
  }
  if (cursor->selected != before) playMenuSound("change.wav");
}

bool itemContains(const MenuItem& item, int mouseX, int mouseY) {
  float W = 0, H = 0;
  clientSize(&W, &H);
  float left = item.x - item.width / 2.0f, top = item.y - item.height / 2.0f;
  // The edges themselves do not count: at 800 pixels wide, x 0.5 and width 0.25 give 300 and 500,
  // so 301 to 499 hit. With a client size of 0 nothing hits.
  return static_cast<int>(W * left) < mouseX && mouseX < static_cast<int>(W * (left + item.width)) &&
         static_cast<int>(H * top) < mouseY && mouseY < static_cast<int>(H * (top + item.height));
}

float sliderFraction(const MenuItem& item, int mouseX) {
  float W = 0, H = 0;
  clientSize(&W, &H);
  // For the same item, mouse x 350 gives (350 - 300) / 200 = 0.25. The result is not clamped: left
  // of the track it is negative, right of it above 1.
  return (static_cast<float>(mouseX) - W * (item.x - item.width / 2.0f)) / (W * item.width);
}

void beginAlphaBlend(RenderDevice* device) {
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

void drawBlendedPicture(RenderDevice* device, const char* texture, float x, float y, float w, float h, Color colour) {
  beginAlphaBlend(device);
  DrawSprite(device, FindTexture(texture), x, y, w, h, 0, 0, 1, 1, colour);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void endBlend(RenderDevice* device) { device->SetRenderState(RenderState::AlphaBlendEnable, 0); }

void drawMenuItem(RenderDevice* device, const MenuItem& item, bool highlighted, int alignment) {
  SelectFont(highlighted ? "font_p.tga" : "font.tga");
  DrawBitmapText(device, item.x, item.y, 0.75f * item.height, kWhite, alignment, item.text);
  SelectFont("font.tga");
}

void playMenuSound(const char* name) { PlaySfx(FindSfx(name), 0); }

// Above the bar, whose upper line (at about 0.1) would otherwise run through the letters.
void drawMenuTitle(RenderDevice* device, const char* text) {
  DrawBitmapText(device, 0.5f, 0.05f, 0.07f, kWhite, kAlignCentre, text);
}

void drawPanel(RenderDevice* device, float x, float y, float w, float h) {
  // The panel picture lets the screen show through; a solid backing under it, drawn without blending, does not.
  // It stays inside the picture's rounded frame, whose corners would otherwise show it square.
  DrawSprite(device, nullptr, x, y, 0.95f * w, 0.95f * h, 0, 0, 1, 1, 0xFF0B1526u);
  drawBlendedPicture(device, "menuback1.tga", x, y, w, h);
}

// The texts are copied first: they are often a language lookup, whose buffer SelectFont's own lookup reuses.
void drawScreenTitle(RenderDevice* device, const char* text) {
  const std::string title = text ? text : "";
  drawTitleBar(device);
  SelectFont("font.tga");
  drawMenuTitle(device, title.c_str());
}

void drawDialogPanel(RenderDevice* device, const char* text) {
  const std::string title = text ? text : "";
  drawPanel(device, 0.5f, 0.5f, 0.5f, 0.5f);
  drawBlendedPicture(device, "menuzas.tga", 0.5f, 0.38f, 0.477f, 0.1f);
  SelectFont("font.tga");
  // A long title (another language's) is set smaller to stay inside the panel's frame.
  DrawBitmapText(device, 0.5f, kDialogTitleY, glyphHeightToFit(title.size(), 0.43f, 0.07f), kWhite, kAlignCentre,
                 title.c_str());
}

void drawTitleBar(RenderDevice* device) {
  beginAlphaBlend(device);
  DrawSprite(device, FindTexture("menuzas.tga"), 0.5f, 0.13f, 0.955f, 0.1f, 0, 0, 1, 1, kWhite);
  endBlend(device);
}

void drawButtonPlate(RenderDevice* device, const MenuItem& item) {
  beginAlphaBlend(device);
  // The plate has a fixed size and ignores the item's width and height, so the hit area can differ
  // from the picture.
  DrawSprite(device, FindTexture("menubutton.tga"), item.x, item.y + 0.003f, 0.2f, 0.12f, 0, 0, 1, 1, kWhite);
  endBlend(device);
}

float glyphHeightToFit(size_t characters, float width, float height) {
  // n glyphs 0.42 of the height apart, 0.6 of it wide: (0.42 n + 0.18) heights from the first edge to the last.
  const float needed = 0.42f * static_cast<float>(characters) + 0.18f;
  return std::min(height, width / needed);
}

void drawButton(RenderDevice* device, const MenuItem& item, bool highlighted, float plateWidth) {
  beginAlphaBlend(device);
  DrawSprite(device, FindTexture("menubutton.tga"), item.x, item.y + 0.003f, plateWidth, 0.12f, 0, 0, 1, 1, kWhite);
  endBlend(device);
  // The plate's rounded ends take about 0.015 on either side.
  const float glyph = glyphHeightToFit(std::strlen(item.text), plateWidth - 0.035f, 0.75f * item.height);
  SelectFont(highlighted ? "font_p.tga" : "font.tga");
  DrawBitmapText(device, item.x, item.y, glyph, kWhite, kAlignCentre, item.text);
  SelectFont("font.tga");
}

void drawSlider(RenderDevice* device, const MenuItem& item, Color knobColour, float value) {
  // Written as a negation so that NaN is refused too; then neither track, knob nor label appears.
  if (!(value >= 0.0f && value <= 1.0f)) return;
  beginAlphaBlend(device);
  DrawSprite(device, FindTexture("slider_panel.tga"), item.x, item.y, item.width, 0.6f * item.height, 0, 0.3f, 1,
             0.7f, kWhite);
  // The knob's centre runs from the track's left end at 0 to its right end at 1: x 0.5, width 0.4
  // and value 0.75 put it at 0.6.
  DrawSprite(device, FindTexture("slider.tga"), item.x + (value - 0.5f) * item.width, item.y, 0.03f, 0.04f, 0, 0, 1,
             1, knobColour);
  endBlend(device);
  // Right-aligned labels end here, 0.02 short of the track, so longer texts grow to the left.
  const float labelEnd = item.x - item.width / 2.0f - 0.02f;
  const float size = 0.75f * item.height;
  // The long label would run into the track: it goes on two lines.
  if (std::strcmp(item.text, LookupText("Mouse Sensitivity")) == 0) {
    DrawBitmapText(device, labelEnd, item.y - 0.03f, size, kWhite, kAlignRight, LookupText("Mouse"));
    DrawBitmapText(device, labelEnd, item.y + 0.03f, size, kWhite, kAlignRight, LookupText("Sensitivity"));
  } else {
    DrawBitmapText(device, labelEnd, item.y, size, kWhite, kAlignRight, item.text);
  }
}

}  // namespace trevox
