// ScreenNote: one line of bitmap text over a dark band, for a few seconds.
#include "app/screen_note.h"

#include <utility>

#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "platform/render_device.h"

namespace trevox {

// Keeps one line of text with the time it ends and draws it on a dark band until then. Show only
// stores the two; Draw must be given the same clock, since it compares the times.
void ScreenNote::Show(std::string text, double now, double seconds) {
  text_ = std::move(text);
  until_ = now + seconds;
}

void ScreenNote::Draw(RenderDevice& device, double now, bool footTaken) {
  if (now >= until_ || text_.empty()) return;
  const float y = footTaken ? kRaisedY : kFootY;
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  // Alpha 0xC0 is 192 of 255, so the black band covers about three quarters of the picture behind
  // it; this needs the blending set above.
  DrawSprite(&device, nullptr, 0.5f, y, 1.0f, 0.05f, 0, 0, 1, 1, 0xC0000000u);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  SelectFont("font.tga");
  DrawBitmapText(&device, 0.5f, y, 0.035f, 0xFFFFFFFFu, kAlignCentre, text_.c_str());
}

}  // namespace trevox
