// The game-complete screen over the last level, with its Continue button.
#include "core/language.h"
#include "frontend/menu_item.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/game_object.h"
#include "world/game_world.h"

namespace trevox {
namespace {

void drawBlended(RenderDevice* device, const char* texture, float cx, float cy, float w, float h) {
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture(texture), cx, cy, w, h, 0, 0, 1, 1, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

}  // namespace

void GameWorld::modeGameComplete(RenderDevice* device) {
  pausedTick(device);
  drawBlended(device, "menuback1.tga", 0.5f, 0.5f, 0.55f, 0.5f);
  DrawBitmapText(device, 0.5f, 0.4f, 0.05f, 0xFFFFFFFFu, kAlignCentre, LookupText("Game Complete1"));
  DrawBitmapText(device, 0.5f, 0.5f, 0.04f, 0xFFFFFFFFu, kAlignCentre, LookupText("Game Complete2"));
  const InputSource& in = Input();
  bool anyKey = false;
  for (int key : {vk::kLButton, vk::kRButton, vk::kReturn, vk::kSpace, vk::kEscape}) anyKey |= in.KeyDownOrTapped(key);
  if (anyKey) {
    PlaySound("choose.wav");
    recordResult();
  }
  MenuItem button = MakeMenuItem(0.5f, 0.65f, 0.3f, 0.07f, LookupText("Continue"));
  drawBlended(device, "menubutton.tga", 0.5f, 0.653f, 0.3f, 0.12f);
  uint32_t previous = continueState_;
  if (itemContains(button, mouseX, mouseY)) {
    continueState_ = 0xFFFFFFFFu;
    if (previous != 0xFFFFFFFFu) PlaySound("change.wav");
  } else {
    continueState_ = 0x33333333u;
  }
  drawMenuItem(device, button, continueState_ == 0xFFFFFFFFu, kAlignCentre);
}

}  // namespace trevox
