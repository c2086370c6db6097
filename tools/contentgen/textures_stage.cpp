// Per-stage textures (in each theme folder): the nebula backdrop, the wall rails, the statistics panel, the
// bottom energy wall and the brick surface the theme's brick models name.
#include <algorithm>
#include <cmath>

#include "contentgen/paint.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

Image Backdrop(const StageTheme& th) {
  const int s = 1024;
  Image img(s, s);
  const uint32_t seed = th.seed;
  SmoothField(img, [&](float u, float v) {
    // Domain-warped noise gives the wispy nebula; a second field mixes its two colours.
    float wx = Fbm(u * 3, v * 3, seed + 1, 3), wy = Fbm(u * 3 + 7, v * 3 + 3, seed + 2, 3);
    float n = Fbm(u * 3.5f + wx * 1.8f, v * 3.5f + wy * 1.8f, seed + 3, 6);
    float m = Fbm(u * 2 + 11, v * 2 + 5, seed + 4, 3);
    float density = std::pow(Clamp01(n * 1.6f - 0.45f), 1.6f);
    float dust = std::pow(Clamp01(Fbm(u * 9, v * 9, seed + 5, 4) * 1.5f - 0.5f), 2.0f) * 0.25f;
    Rgb neb = Mix(th.nebulaA, th.nebulaB, Smooth(0.3f, 0.7f, m));
    float vignette = 1 - 0.55f * std::pow(std::hypot(u - 0.5f, v - 0.5f) * 1.35f, 2.0f);
    Rgb c = th.deep + neb * (density * 0.85f) + neb * dust;
    return c * std::max(0.2f, vignette);
  });
  Rng rng(seed);
  AddStars(img, rng, 1400, th.secondary, 1.4f);
  // A few bright stars with a soft halo.
  for (int i = 0; i < 14; ++i) {
    float x = rng.Range(0, s), y = rng.Range(0, s);
    AddGlow(img, x, y, rng.Range(6, 14), Mix(th.secondary, Rgb{1, 1, 1}, 0.5f), 0.25f);
    AddGlow(img, x, y, 1.5f, {1, 1, 1}, 1.0f);
  }
  // A faint playfield grid keeps the depth readable without competing with the bricks.
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float gx = std::fabs(std::fmod(x + 0.5f, 64.0f) - 32) , gy = std::fabs(std::fmod(y + 0.5f, 64.0f) - 32);
      float line = std::max(Smooth(31.0f, 32.0f, gx), Smooth(31.0f, 32.0f, gy));
      img.Add(x, y, th.primary, 0.035f * line);
    }
  img.Clamp();
  return img;
}

// A horizontal or vertical metal rail with the theme's light strip along its middle.
Image Rail(const StageTheme& th, int w, int h, bool vertical) {
  Image img(w, h);
  const int across = vertical ? w : h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = ((vertical ? x : y) + 0.5f) / across;  // 0..1 across the rail
      float along = static_cast<float>(vertical ? y : x);
      float shade = 0.45f + 0.55f * std::sin(a * 3.14159f);           // rounded profile
      float brushed = 0.92f + 0.08f * Noise(along * 0.05f, a * 40, th.seed + 9);
      Rgb metal = Rgb{0.28f, 0.31f, 0.36f} * (shade * brushed);
      float strip = std::exp(-std::pow((a - 0.5f) / 0.09f, 2.0f));
      // Segment joints every 64 pixels.
      float joint = Smooth(1.5f, 0.0f, std::fabs(std::fmod(along, 64.0f) - 32));
      Rgb c = metal * (1 - 0.5f * joint) + th.primary * (strip * 0.9f * (1 - joint)) +
              Rgb{1, 1, 1} * (0.25f * std::pow(strip, 4.0f));
      if (a < 0.08f || a > 0.92f) c = c * 0.4f;  // dark edges
      img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
    }
  return img;
}

Image BottomWall(const StageTheme& th) {
  const int w = 1024, h = 16;
  Image img(w, h, {0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = (y + 0.5f) / h * 2 - 1;
      float core = std::exp(-v * v * 18);
      float pulse = 0.8f + 0.2f * std::sin(x * 0.15f) * std::sin(x * 0.031f);
      float a = Clamp01((core + 0.35f * std::exp(-v * v * 3)) * pulse);
      Rgb c = Mix(th.primary, Rgb{1, 1, 1}, core * 0.7f);
      img.At(x, y) = {c.r, c.g, c.b, a};
    }
  return img;
}

// The statistics panel (the right 21.5 % of the screen): recessed slots where the HUD writes its texts.
Image StatsPanel(const StageTheme& th) {
  const int w = 256, h = 1024;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float n = Noise(x * 0.02f, y * 0.02f, th.seed + 21) * 0.06f;
      float panel = std::fabs(std::fmod(y + 0.5f, 128.0f) - 64) > 62.5f ? 0.6f : 1.0f;  // plate seams
      Rgb c = Mix(Rgb{0.09f, 0.1f, 0.13f}, Rgb{0.05f, 0.055f, 0.07f}, (y + 0.5f) / h) * (panel + n);
      img.At(x, y) = {c.r, c.g, c.b, 1};
    }
  // Left edge: a lit rail facing the playfield.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 14; ++x) {
      float a = (x + 0.5f) / 14;
      Rgb c = Rgb{0.3f, 0.33f, 0.38f} * (0.5f + 0.5f * std::sin(a * 3.14159f)) +
              th.primary * std::exp(-std::pow((a - 0.5f) / 0.12f, 2.0f));
      img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
    }
  // Slots in screen fractions of height: mission / level, the banner lane, the statistics, the messages.
  struct Slot {
    float top, bottom;
  };
  const Slot slots[] = {{0.165f, 0.245f}, {0.285f, 0.33f}, {0.445f, 0.715f}, {0.825f, 0.965f}};
  for (const Slot& s : slots) {
    float cy = (s.top + s.bottom) * 0.5f * h, hh = (s.bottom - s.top) * 0.5f * h;
    auto dist = [&](float x, float y) { return RoundRectDistance(x, y, 136, cy, 104, hh, 10); };
    for (int y = std::max(0, int(cy - hh) - 8); y < std::min(h, int(cy + hh) + 8); ++y)
      for (int x = 0; x < w; ++x) {
        float d = dist(x + 0.5f, y + 0.5f);
        if (d > 6) continue;
        if (d > 0) {
          img.Over(x, y, th.primary, 0.35f * std::exp(-d / 1.5f));
          continue;
        }
        float t = Clamp01((y + 0.5f - (cy - hh)) / (2 * hh));
        Rgb fill = Mix(Rgb{0.005f, 0.008f, 0.015f}, Rgb{0.03f, 0.04f, 0.06f}, t) + th.primary * 0.03f;
        float rim = std::exp(d / 1.2f);
        img.Over(x, y, Mix(fill, th.primary * 0.9f, rim), Coverage(d));
      }
  }
  // The logo band at the top and a row of status lights at the foot, in the theme colours.
  for (int i = 0; i < 6; ++i) {
    AddGlow(img, 60 + i * 30.0f, 0.995f * h - 12, 5, i % 2 ? th.secondary : th.primary, 0.8f);
    AddGlow(img, 60 + i * 30.0f, 0.06f * h, 4, th.primary, 0.6f);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float line = std::exp(-std::pow((y + 0.5f - 0.1f * h) / 1.2f, 2.0f)) * Smooth(20, 60, x) * Smooth(250, 210, x);
      img.Add(x, y, th.primary, 0.8f * line);
    }
  img.Clamp();
  return img;
}

// The brick surface: nearly white so the material colour of each variant shows through; the pattern tells
// the stages apart (fine lines, hexagons, circuits).
Image BrickFace(const StageTheme& th) {
  const int w = 128, h = 64;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float base = 0.88f + 0.12f * (1 - v);  // lighter at the top
      float pattern = 0;
      if (th.stage == 1) {
        pattern = std::fabs(std::sin((u * 2 - v) * 40)) > 0.96f ? 0.12f : 0;
      } else if (th.stage == 2) {
        float hx = std::fabs(std::sin(x * 0.4f) * std::sin(y * 0.7f + (x / 8) * 1.57f));
        pattern = hx > 0.9f ? 0.1f : 0;
      } else {
        float gx = std::fmod(x + 0.5f, 16.0f), gy = std::fmod(y + 0.5f, 16.0f);
        bool trace = (std::fabs(gx - 8) < 0.8f && Noise(x / 16, y / 16, th.seed) > 0.5f) ||
                     (std::fabs(gy - 8) < 0.8f && Noise(x / 16 + 5, y / 16, th.seed) > 0.5f);
        pattern = trace ? 0.12f : 0;
      }
      float grain = Noise(x * 0.3f, y * 0.3f, th.seed + 40) * 0.05f;
      float g = Clamp01(base - pattern + grain);
      img.At(x, y) = {g, g, g, 1};
    }
  return img;
}

}  // namespace

void WriteStageTextures(TextureOut& out, const StageTheme& theme) {
  const std::string& f = theme.folder;
  out.Bmp(f + "background.bmp", Backdrop(theme));
  out.Tga(f + "bottomwall.tga", BottomWall(theme), theme.stage == 2);
  out.Bmp(f + "topwall.bmp", Rail(theme, 1024, 32, false));
  out.Bmp(f + "leftwall.bmp", Rail(theme, 32, 1024, true));
  out.Bmp(f + "stats.bmp", StatsPanel(theme));
  out.Bmp(f + "brickface.bmp", BrickFace(theme));
}

}  // namespace contentgen
