// MenuItem: hit test and drawing.
#include "frontend/menu_item.h"

#include <cstring>

#include "media/bitmap_text.h"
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
