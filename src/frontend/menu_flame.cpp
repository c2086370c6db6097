// The main menu's flame row: sheet cells by time, additive blending.
#include "frontend/menu_flame.h"

#include <cmath>

#include "frame/frame_timer.h"
#include "media/sprites.h"
#include "media/texture_registry.h"

namespace trevox {

// Draws animated flames whose cell and brightness are computed from the clock alone, so no
// animation state is kept between frames. The drawing reads the clock once and uses that time for
// the whole row.
int menuFlameFrame(double t, int d) {
  const int frame = static_cast<int>(3.0 * d + 12.0 * t) % 16;
  return frame < 0 ? frame + 16 : frame;  // a clock before its start still names a cell
}

uint32_t menuFlameBrightness(double t) {
  return static_cast<uint32_t>(119.0 * (0.75 + 0.1 * std::sin(t)));
}

void drawMenuFlame(RenderDevice* device) {
  const double t = FrameTimer(TimerGetAbsoluteTime);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  const uint32_t v = menuFlameBrightness(t);
  // With both blend factors at One, only this colour dims the flames: at t = 0, 89.25 is cut to
  // 89, giving 0x59595959.
  const Color colour = (v << 24) | (v << 16) | (v << 8) | v;
  Texture* sheet = FindTexture("menuflame.bmp");
  for (int d = 0; d < kMenuFlames; ++d) {
    const int f = menuFlameFrame(t, d);
    // Cell 6 is column 2, row 1: u = 0.5, v0 = 0.25.
    const float u = static_cast<float>(f % 4) * 0.25f, v0 = static_cast<float>(f / 4) * 0.25f;
    DrawSprite(device, sheet, 0.67f + 0.07f * static_cast<float>(d), 0.86f, 0.18f, 0.22f, u, v0, u + 0.25f,
               v0 + 0.25f, colour);
  }
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

}  // namespace trevox
