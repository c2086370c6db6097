// Front-end textures: button plates, title bars, panels, sliders, the main-menu backdrop and its flame sheet.
#include <algorithm>
#include <cmath>

#include "contentgen/paint.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;

// A glassy plate: dark translucent fill, bright rim, top sheen, soft outer glow; shape given by distance.
Image GlassPlate(int w, int h, const std::function<float(float, float)>& dist, float fillAlpha, float glowWidth) {
  Image img(w, h, {0, 0, 0, 0});
  const Rgb accent = UiAccent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f, d = dist(px, py);
      if (d > 0) {
        float g = std::exp(-d / glowWidth);
        img.Over(x, y, accent, 0.45f * g * g);
        continue;
      }
      float t = py / h;
      Rgb fill = Mix(Rgb{0.07f, 0.14f, 0.24f}, Rgb{0.01f, 0.03f, 0.07f}, t);
      float sheen = Smooth(0.5f, 0.15f, t) * 0.22f;
      fill = fill + Rgb{0.6f, 0.85f, 1.0f} * sheen;
      float rim = std::exp(-(-d) / 1.6f);
      float inner = std::exp(-(-d - 5) * (-d - 5) / 6.0f) * 0.25f;  // a faint second line inside the rim
      Rgb c = Mix(fill, Rgb{0.75f, 0.97f, 1.0f}, Clamp01(rim + inner));
      img.Over(x, y, c, Clamp01(fillAlpha + rim) * Coverage(d));
    }
  return img;
}

Image ButtonPlate() {
  const int w = 256, h = 128;
  return GlassPlate(w, h, [](float x, float y) { return RoundRectDistance(x, y, 128, 64, 114, 34, 30); }, 0.82f,
                    5.0f);
}

Image TitleBar() {
  // A thin horizontal band that fades out at both ends, with a bright centre line.
  const int w = 512, h = 64;
  Image img(w, h, {0, 0, 0, 0});
  const Rgb accent = UiAccent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float ends = Smooth(0.0f, 0.18f, u) * Smooth(1.0f, 0.82f, u);
      float band = Smooth(0.14f, 0.22f, v) * Smooth(0.86f, 0.78f, v);
      Rgb fill = Mix(Rgb{0.05f, 0.12f, 0.22f}, Rgb{0.01f, 0.03f, 0.08f}, v);
      float lineTop = std::exp(-std::pow((v - 0.2f) / 0.018f, 2.0f));
      float lineBottom = std::exp(-std::pow((v - 0.8f) / 0.018f, 2.0f));
      float centreGlow = std::exp(-std::pow((u - 0.5f) / 0.22f, 2.0f));
      Rgb c = fill + accent * (0.9f * (lineTop + lineBottom)) + Rgb{0.6f, 0.9f, 1.0f} * (0.08f * centreGlow * band);
      float a = ends * Clamp01(band * 0.7f + lineTop + lineBottom);
      img.Over(x, y, c, a);
    }
  img.Clamp();
  return img;
}

Image MenuPanel() {
  // Drawn over the whole screen behind most menus and as the pause panel: translucent, with a framed edge.
  const int s = 512;
  Image img(s, s, {0, 0, 0, 0});
  auto dist = [](float x, float y) { return RoundRectDistance(x, y, 256, 256, 248, 248, 36); };
  const Rgb accent = UiAccent();
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float px = x + 0.5f, py = y + 0.5f, d = dist(px, py);
      if (d > 0) {
        img.Over(x, y, accent, 0.4f * std::exp(-d / 2.5f));
        continue;
      }
      float t = py / s;
      // Fine horizontal scan lines and a diagonal sheen keep the glass from looking flat.
      float scan = 0.5f + 0.5f * std::sin(py * kPi * 0.5f);
      float diag = Smooth(0.35f, 0.0f, std::fabs((px - py) / s - 0.15f)) * 0.06f;
      Rgb fill = Mix(Rgb{0.03f, 0.07f, 0.14f}, Rgb{0.005f, 0.012f, 0.03f}, t) * (0.92f + 0.08f * scan);
      fill = fill + Rgb{0.5f, 0.8f, 1.0f} * diag;
      float rim = std::exp(d / 1.8f);
      float inner = std::exp(-std::pow((-d - 9) / 1.4f, 2.0f)) * 0.35f;
      // Corner brackets: brighter rim near the four corners.
      float cx = std::fabs(px - 256) / 256, cy = std::fabs(py - 256) / 256;
      float corner = Smooth(0.72f, 0.9f, std::min(cx, cy));
      Rgb c = Mix(fill, Rgb{0.7f, 0.96f, 1.0f}, Clamp01(rim * (0.6f + 0.4f * corner) + inner * (0.3f + corner)));
      img.Over(x, y, c, Clamp01(0.72f + rim) * Coverage(d));
    }
  return img;
}

Image SliderTrack() {
  // Only the middle band (v 0.3 .. 0.7) is shown: a recessed groove with tick marks.
  const int w = 256, h = 64;
  Image img(w, h, {0, 0, 0, 0});
  const Rgb accent = UiAccent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = RoundRectDistance(px, py, 128, 32, 124, 9, 9);
      if (d > 0) {
        img.Over(x, y, accent, 0.35f * std::exp(-d / 2.0f));
        continue;
      }
      float t = (py - 23) / 18;
      Rgb fill = Mix(Rgb{0.0f, 0.01f, 0.03f}, Rgb{0.05f, 0.12f, 0.2f}, Clamp01(t));  // inset: dark at the top
      float tick = (std::fmod(px - 4, 24.0f) < 1.5f && std::fabs(py - 32) < 4) ? 0.35f : 0;
      float fillLine = std::exp(-std::pow((py - 32) / 1.5f, 2.0f)) * 0.5f;
      Rgb c = fill + accent * (tick + fillLine);
      float rim = std::exp(d / 1.4f);
      c = Mix(c, Rgb{0.6f, 0.9f, 1.0f}, rim * 0.8f);
      img.Over(x, y, c, Clamp01(0.9f + rim) * Coverage(d));
    }
  img.Clamp();
  return img;
}

Image SliderKnob() {
  const int s = 64;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float px = x + 0.5f - 32, py = y + 0.5f - 32;
      float d = std::hypot(px, py) - 22;
      if (d > 0) {
        img.Over(x, y, UiAccent(), 0.55f * std::exp(-d / 4.0f));
        continue;
      }
      // A glossy sphere lit from the top-left.
      float r = std::hypot(px, py) / 22;
      float nz = std::sqrt(std::max(0.0f, 1 - r * r));
      float lit = Clamp01(0.35f + 0.65f * (nz * 0.6f + (-px - py) / 22 * 0.3f));
      float shine = std::pow(Clamp01(nz * 0.5f + (-px - py) / 44 + 0.1f), 12.0f);
      Rgb c = Mix(Rgb{0.05f, 0.25f, 0.45f}, Rgb{0.6f, 0.95f, 1.0f}, lit) + Rgb{1, 1, 1} * shine;
      img.Over(x, y, c, Coverage(d));
    }
  img.Clamp();
  return img;
}

// Flames rising in a loop of 16 cells: periodic noise moved up by one period over the loop.
Image FlameSheet() {
  const int s = 512, cell = 128, period = 4;
  Image img(s, s);
  for (int f = 0; f < 16; ++f) {
    const float phase = period * f / 16.0f;
    const int ox = (f % 4) * cell, oy = (f / 4) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        float u = (x + 0.5f) / cell - 0.5f, v = (y + 0.5f) / cell;  // v: 0 top, 1 bottom
        float n = Fbm(u * 3 + 8, v * period + phase, 77, 4, period);
        float n2 = Fbm(u * 6 + 3, v * period * 2 + phase * 2, 91, 3, period * 2);
        float width = 0.08f + 0.26f * Smooth(0.0f, 0.85f, v);
        float shape = Clamp01(1 - std::fabs(u + (n2 - 0.5f) * 0.12f) / width);
        float heat = shape * Smooth(0.02f, 0.75f, v) * (0.55f + 0.9f * n) * Smooth(1.0f, 0.9f, v);
        heat = Clamp01(heat * 1.15f);
        Rgb c = heat < 0.35f ? Mix(Rgb{0, 0, 0}, Rgb{0.8f, 0.12f, 0.02f}, heat / 0.35f)
                : heat < 0.7f ? Mix(Rgb{0.8f, 0.12f, 0.02f}, Rgb{1.0f, 0.62f, 0.1f}, (heat - 0.35f) / 0.35f)
                              : Mix(Rgb{1.0f, 0.62f, 0.1f}, Rgb{1.0f, 0.97f, 0.8f}, (heat - 0.7f) / 0.3f);
        // Fade to black at the cell border so neighbouring cells never bleed in.
        float edge = Smooth(0, 6, std::min({static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(cell - 1 - x), static_cast<float>(cell - 1 - y)}));
        c = c * edge;
        img.At(ox + x, oy + y) = {c.r, c.g, c.b, 1};
      }
  }
  return img;
}

Image MainBackdrop() {
  // Deep space over a glowing horizon and a perspective grid floor.
  const int s = 1024;
  Image img(s, s);
  Rng rng(4242);
  SmoothField(img, [](float u, float v) {
    float n = Fbm(u * 4 + Fbm(u * 3, v * 3, 5, 3) * 1.5f, v * 4, 11, 5);
    float n2 = Fbm(u * 7, v * 7, 23, 4);
    Rgb sky = Mix(Rgb{0.0f, 0.01f, 0.04f}, Rgb{0.02f, 0.06f, 0.16f}, v);
    Rgb neb = Mix(Rgb{0.05f, 0.15f, 0.45f}, Rgb{0.35f, 0.1f, 0.45f}, n2) * std::pow(Clamp01(n * 1.4f - 0.35f), 2.0f);
    return sky + neb * 0.9f;
  });
  AddStars(img, rng, 900, {0.6f, 0.8f, 1.0f}, 1.3f);
  const float horizon = 0.66f * s;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float dy = (y + 0.5f) - horizon;
      Rgba& p = img.At(x, y);
      float glow = std::exp(-std::fabs(dy) / 40.0f);
      Rgb add = Rgb{0.25f, 0.75f, 1.0f} * (0.55f * glow);
      if (dy > 0) {
        // Floor: darken the sky below the horizon, then draw grid lines in perspective.
        float depth = dy / (s - horizon);
        Rgb floor = Rgb{0.0f, 0.015f, 0.04f} * (1 - depth) + Rgb{0.01f, 0.03f, 0.08f} * depth;
        p = {floor.r, floor.g, floor.b, 1};
        float z = 60.0f / (dy + 1.0f);
        float gx = ((x + 0.5f) - s * 0.5f) * z / 60.0f;
        float lineX = std::exp(-std::pow(std::fabs(gx - std::round(gx)) / (0.02f + 0.004f * z), 2.0f));
        float lineZ = std::exp(-std::pow(std::fabs(z * 4 - std::round(z * 4)) / (0.05f * z * 4 + 0.02f), 2.0f));
        float fade = Smooth(0.0f, 0.25f, depth);
        add = add + Rgb{0.15f, 0.6f, 1.0f} * (0.7f * fade * std::max(lineX, lineZ * 0.8f));
      }
      p.r += add.r;
      p.g += add.g;
      p.b += add.b;
    }
  img.Clamp();
  return img;
}

// The arrow beside a long list that scrolls it: white, pointing up, with a dark rim so it reads on any backdrop.
// The arrow pointing down is the same picture drawn upside down.
Image ScrollArrow() {
  const int s = 64;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // A chevron: two thick strokes meeting at the top.
      const float d = std::min(SegmentDistance(px, py, 12, 42, 32, 20), SegmentDistance(px, py, 32, 20, 52, 42)) - 6;
      if (d < 4) img.Over(x, y, {0.02f, 0.03f, 0.06f}, Clamp01((4 - d) / 4) * 0.8f);
      if (d < 1) img.Over(x, y, Mix(Rgb{0.75f, 0.88f, 1.0f}, Rgb{1, 1, 1}, Clamp01((42 - py) / 22)), Coverage(d));
    }
  return img;
}

}  // namespace

void WriteMenuTextures(TextureOut& out) {
  out.Tga("Graphics/scroll_arrow.tga", ScrollArrow());
  out.Tga("Graphics/menubutton.tga", ButtonPlate());
  out.Tga("Graphics/menuzas.tga", TitleBar(), true);
  out.Tga("Graphics/menuback1.tga", MenuPanel());
  out.Bmp("Graphics/menuback.bmp", MainBackdrop());
  out.Tga("Graphics/slider_panel.tga", SliderTrack(), true);
  out.Tga("Graphics/slider.tga", SliderKnob());
  out.Bmp("Graphics/menuflame.bmp", FlameSheet());
}

}  // namespace contentgen
