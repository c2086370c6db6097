// MenuItem: hit test and drawing.
#include "frontend/menu_item.h"

#include <cstring>

#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"

namespace trevox {

MenuItem MakeMenuItem(float x, float y, float width, float height, const char* text) {
  MenuItem item;
  item.x = x;
  item.y = y;
  item.width = width;
  item.height = height;
  std::strncpy(item.text, text ? text : "", sizeof item.text - 1);
  return item;
}

void loadItemTexts(const char* const* keys, MenuItem* items, MenuCursor* cursor, uint32_t count, uint32_t selected) {
  cursor->count = count;
  cursor->selected = selected;
  for (uint32_t i = 0; i < count; ++i) std::strncpy(items[i].text, LookupText(keys[i]), sizeof items[i].text - 1);
}

void selectItem(uint32_t* selected, uint32_t index) {
  if (*selected == index) return;
  PlaySfx(FindSfx("change.wav"), 0);
  *selected = index;
}

void navigateItems(MenuCursor* cursor, int key) {
  if (key == vk::kUp) {
    if (cursor->selected != 0) --cursor->selected;
  } else if (key == vk::kDown) {
    if (cursor->selected + 1 < cursor->count) ++cursor->selected;
  } else if (key == vk::kEscape) {
    if (cursor->selected + 1 < cursor->count) cursor->selected = cursor->count - 1;
  }
}

bool itemContains(const MenuItem& item, int mouseX, int mouseY) {
  uint32_t w = 0, h = 0;
  Input().ClientSize(&w, &h);
  float W = static_cast<float>(w), H = static_cast<float>(h);
  float left = item.x - item.width / 2.0f, top = item.y - item.height / 2.0f;
  return static_cast<int>(W * left) < mouseX && mouseX < static_cast<int>(W * (left + item.width)) &&
         static_cast<int>(H * top) < mouseY && mouseY < static_cast<int>(H * (top + item.height));
}

void drawMenuItem(RenderDevice* device, const MenuItem& item, bool highlighted, int alignment) {
  SelectFont(highlighted ? "font_p.tga" : "font.tga");
  DrawBitmapText(device, item.x, item.y, 0.75f * item.height, 0xFFFFFFFFu, alignment, item.text);
  SelectFont("font.tga");
}

void drawButtonPlate(RenderDevice* device, const MenuItem& item) {
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture("menubutton.tga"), item.x, item.y + 0.003f, 0.2f, 0.12f, 0, 0, 1, 1, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

}  // namespace trevox
