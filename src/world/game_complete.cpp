// The game-complete screen over the last level, with its Continue button.
#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/game_object.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Draws the end-of-game panel over the scene that pausedTick renders, and hands over to
// recordResult on a key or mouse button. The Continue button only answers the pointer with its
// font and a sound: a click anywhere leaves the screen, not just one on the button. continueState_
// carries the hover state from frame to frame.
void drawBlended(RenderDevice* device, const char* texture, float cx, float cy, float w, float h) {
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture(texture), cx, cy, w, h, 0, 0, 1, 1, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

// The Continue button, centred at (0.5, 0.65), 0.3 x 0.07 of the client area, laid out as the menus' items are.
constexpr float kButtonX = 0.5f, kButtonY = 0.65f, kButtonW = 0.3f, kButtonH = 0.07f;

// On an 800 x 600 client area this is roughly x 280 to 520 and y 369 to 411, edges excluded. An
// area of zero size contains no point.
bool buttonContains(int mouseX, int mouseY) {
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  const float left = kButtonX - kButtonW / 2.0f, top = kButtonY - kButtonH / 2.0f;
  return static_cast<int>(W * left) < mouseX && mouseX < static_cast<int>(W * (left + kButtonW)) &&
         static_cast<int>(H * top) < mouseY && mouseY < static_cast<int>(H * (top + kButtonH));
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
  drawBlended(device, "menubutton.tga", 0.5f, 0.653f, 0.3f, 0.12f);
  // The last frame's state is kept so that the sound plays when the pointer enters, not on each
  // frame it stays.
  uint32_t previous = continueState_;
  if (buttonContains(mouseX, mouseY)) {
    continueState_ = 0xFFFFFFFFu;
    if (previous != 0xFFFFFFFFu) PlaySound("change.wav");
  } else {
    // This value only marks the pointer as away; the label is drawn in white either way and the
    // font shows the difference.
    continueState_ = 0x33333333u;
  }
  SelectFont(continueState_ == 0xFFFFFFFFu ? "font_p.tga" : "font.tga");
  DrawBitmapText(device, kButtonX, kButtonY, 0.75f * kButtonH, 0xFFFFFFFFu, kAlignCentre, LookupText("Continue"));
  SelectFont("font.tga");
}

}  // namespace trevox
