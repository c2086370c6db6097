// Effect textures: the 4 x 4 and 3 x 3 animation sheets (additive, on black) and the small glow sprites.
#include <algorithm>
#include <cmath>

#include "contentgen/paint.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;

// Fire colour ramp for heat 0..1: black, deep red, orange, yellow, white.
Rgb FireRamp(float h, Rgb hot = {1.0f, 0.95f, 0.8f}, Rgb mid = {1.0f, 0.55f, 0.08f}, Rgb low = {0.6f, 0.06f, 0.02f}) {
  h = Clamp01(h);
  if (h < 0.3f) return low * (h / 0.3f);
  if (h < 0.65f) return Mix(low, mid, (h - 0.3f) / 0.35f);
  return Mix(mid, hot, (h - 0.65f) / 0.35f);
}

// Runs paint(frame, u, v) for every pixel of every cell of an n x n sheet; u, v in -1..1 across the cell,
// and keeps a black border so neighbouring cells never bleed into each other when filtered.
Image Sheet(int size, int n, const std::function<Rgb(int, float, float)>& paint) {
  Image img(size, size);
  for (int f = 0; f < n * n; ++f) {
    const float x0 = size * float(f % n) / n, y0 = size * float(f / n) / n, cell = float(size) / n;
    for (int y = static_cast<int>(std::ceil(y0)); y < static_cast<int>(y0 + cell); ++y)
      for (int x = static_cast<int>(std::ceil(x0)); x < static_cast<int>(x0 + cell); ++x) {
        float u = ((x + 0.5f) - x0) / cell * 2 - 1, v = ((y + 0.5f) - y0) / cell * 2 - 1;
        Rgb c = paint(f, u, v);
        float edge = Smooth(1.0f, 0.93f, std::max(std::fabs(u), std::fabs(v)));
        c = c * edge;
        img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
      }
  }
  return img;
}

Rgb Explosion(int f, float u, float v, uint32_t seed, Rgb hot, Rgb mid, Rgb low) {
  float t = f / 15.0f;
  float r = std::hypot(u, v);
  float ang = std::atan2(v, u);
  float radius = 0.25f + 0.62f * std::sqrt(t);
  float turb = Fbm(u * 3 + seed, v * 3 + t * 2, seed, 4);
  float d = r / radius + (turb - 0.5f) * 0.5f;
  float body = Clamp01(1 - d);
  float heat = body * (1.25f - t) + Smooth(0.3f, 0.0f, r) * (1 - t) * 0.8f;
  // Sparks flying out along fixed rays.
  float rays = std::pow(Clamp01(std::cos(ang * 7 + seed) * 0.5f + 0.5f), 30.0f) *
               Smooth(radius * 1.3f, radius * 0.6f, r) * (1 - t) * 0.6f;
  Rgb c = FireRamp(heat * (0.7f + 0.6f * turb), hot, mid, low) + mid * rays;
  // A thin shock ring early on.
  float ring = std::exp(-std::pow((r - radius * 1.15f) / 0.03f, 2.0f)) * Smooth(0.5f, 0.0f, t);
  return c + hot * (ring * 0.6f);
}

Rgb RobotExplosion(int f, float u, float v) {
  float t = f / 15.0f, r = std::hypot(u, v);
  float turb = Fbm(u * 4 + 3, v * 4 - t * 2, 313, 4);
  float radius = 0.2f + 0.65f * std::sqrt(t);
  float body = Clamp01(1 - r / radius + (turb - 0.5f) * 0.6f) * (1.1f - t);
  float ring = std::exp(-std::pow((r - radius) / 0.05f, 2.0f)) * (1 - t);
  float arcs = std::pow(Clamp01(Noise(std::atan2(v, u) * 3 + 10, r * 8 - t * 6, 99)), 6.0f) *
               Smooth(radius * 1.2f, 0.0f, r) * (1 - t) * 1.5f;
  Rgb core = Mix(Rgb{0.3f, 0.2f, 0.9f}, Rgb{0.9f, 0.95f, 1.0f}, Clamp01(body * 1.3f));
  return core * body + Rgb{0.5f, 0.8f, 1.0f} * ring + Rgb{0.7f, 0.5f, 1.0f} * arcs;
}

Rgb RobotAppear(int f, float u, float v) {
  // A teleport: a vertical beam narrows in, rings rise through it, and it flares out.
  float t = f / 15.0f;
  float beamW = 0.05f + 0.3f * (1 - std::fabs(t * 2 - 1));
  float beam = std::exp(-std::pow(u / beamW, 2.0f)) * Smooth(1.0f, 0.6f, std::fabs(v)) * std::sin(t * kPi);
  float rings = 0;
  for (int k = 0; k < 3; ++k) {
    float ry = 0.8f - std::fmod(t * 1.6f + k / 3.0f, 1.0f) * 1.6f;
    float rr = 0.55f * std::sin(t * kPi) + 0.1f;
    float ellipse = std::hypot(u / rr, (v - ry) / (rr * 0.25f));
    rings += std::exp(-std::pow((ellipse - 1) / 0.12f, 2.0f)) * std::sin(t * kPi);
  }
  float core = std::exp(-(u * u + v * v) / 0.02f) * std::sin(t * kPi) * 1.2f;
  return Rgb{0.2f, 0.9f, 0.8f} * beam + Rgb{0.4f, 1.0f, 0.7f} * (rings * 0.8f) + Rgb{1, 1, 1} * core;
}

Rgb Flash(int f, float u, float v) {
  // A muzzle or thruster flash: a bright four-point star that shrinks and dims over nine cells.
  float t = f / 8.0f, r = std::hypot(u, v);
  float size = 0.65f * (1 - 0.6f * t);
  float star = std::exp(-std::fabs(u) / (0.04f * size)) * std::exp(-std::fabs(v) / (0.6f * size)) +
               std::exp(-std::fabs(v) / (0.04f * size)) * std::exp(-std::fabs(u) / (0.6f * size));
  float core = std::exp(-r * r / (0.04f * size));
  float k = (1 - t) * (1 - t);
  return (Rgb{1.0f, 0.8f, 0.4f} * (star * 0.8f) + Rgb{1, 1, 1} * core) * k;
}

// A round soft spot, white, falling to black at the edge: tinted by the particle colours at draw time.
Image Spot(int size, float sharpness, bool withAlpha) {
  Image img(size, size, {0, 0, 0, 0});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      float r = std::hypot(u, v);
      float g = std::exp(-r * r * sharpness) * Smooth(1.0f, 0.8f, r) + 0.6f * std::exp(-r * r * sharpness * 8);
      g = Clamp01(g);
      img.At(x, y) = {g, g, g, withAlpha ? g : 1.0f};
    }
  return img;
}

Image FlamePuff() {
  const int s = 64;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s * 2 - 1, v = (y + 0.5f) / s * 2 - 1;
      float r = std::hypot(u, v);
      float n = Fbm(u * 2.5f + 4, v * 2.5f + 4, 515, 4);
      float g = Clamp01((1 - r * (1.1f - 0.4f * n)) * 1.4f);
      g = g * g * (0.75f + 0.5f * n);
      g = Clamp01(g) * Smooth(1.0f, 0.85f, r);
      // Warm-white so untinted use still reads as fire; the particle colours do the rest.
      img.At(x, y) = {g, g * 0.93f, g * 0.85f, g};
    }
  return img;
}

Image Shard() {
  // Brick debris: a small bright diamond glint with a soft halo.
  const int s = 64;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s * 2 - 1, v = (y + 0.5f) / s * 2 - 1;
      float diamond = std::fabs(u) * 1.6f + std::fabs(v);
      float body = Smooth(0.55f, 0.45f, diamond);
      float halo = std::exp(-(u * u + v * v) * 5) * 0.45f;
      float spark = std::exp(-std::fabs(u) * 30) * std::exp(-std::fabs(v) * 3) * 0.5f;
      float g = Clamp01(body * (0.75f + 0.25f * (-u - v)) + halo + spark);
      img.At(x, y) = {g, g, g, g};
    }
  return img;
}

Image BonusHalo() {
  const int s = 128;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s * 2 - 1, v = (y + 0.5f) / s * 2 - 1;
      float r = std::hypot(u, v);
      float halo = std::exp(-r * r * 4) * 0.7f;
      float ring = std::exp(-std::pow((r - 0.62f) / 0.06f, 2.0f)) * 0.6f;
      float rays = std::pow(Clamp01(std::cos(std::atan2(v, u) * 8) * 0.5f + 0.5f), 12.0f) * std::exp(-r * 3) * 0.6f;
      float a = Clamp01((halo + ring + rays) * Smooth(1.0f, 0.85f, r));
      Rgb c = Mix(Rgb{0.55f, 0.9f, 1.0f}, Rgb{1, 1, 1}, Clamp01(halo));
      img.At(x, y) = {c.r, c.g, c.b, a};
    }
  return img;
}

// The paddle's glow bands: drawn over the paddle, wider than it, 9.4 units high.
Image FieldBand(bool shield) {
  const int w = 256, h = 64;
  Image img(w, h, {0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h;  // v 0 top .. 1 bottom
      float ends = Smooth(1.0f, 0.8f, std::fabs(u));
      if (shield) {
        // An energy dome: a bright arc over the paddle and a faint hexagonal fill.
        float arcY = 0.62f - 0.5f * (1 - u * u);
        float arc = std::exp(-std::pow((v - arcY) / 0.05f, 2.0f));
        float under = v > arcY ? Smooth(0.95f, arcY, v) * 0.25f : 0;
        float hx = std::fabs(std::sin(x * 0.35f) * std::sin(y * 0.6f + (x / 9) * 1.57f));
        float cells = (hx > 0.92f ? 0.25f : 0.0f) * under * 4;
        float a = Clamp01((arc + under + cells) * ends);
        img.At(x, y) = {0.35f + 0.65f * arc, 1.0f, 0.75f + 0.25f * arc, a};
      } else {
        // Magnet: field lines arching up from the paddle ends, brightest near the paddle.
        float a = 0;
        for (int k = 1; k <= 4; ++k) {
          float height = 0.18f * k;
          float lineY = 0.72f - height * (1 - u * u);
          a += std::exp(-std::pow((v - lineY) / 0.025f, 2.0f)) * (1.0f - 0.18f * k);
        }
        float base = std::exp(-std::pow((v - 0.72f) / 0.08f, 2.0f)) * 0.5f;
        float wave = 0.75f + 0.25f * std::sin(u * 20);
        a = Clamp01((a * wave + base) * ends);
        img.At(x, y) = {0.75f, 0.55f + 0.3f * a, 1.0f, a};
      }
    }
  return img;
}

Image Sparkle() {
  const int s = 32;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s * 2 - 1, v = (y + 0.5f) / s * 2 - 1;
      float star = std::exp(-std::fabs(u) * 14) * std::exp(-std::fabs(v) * 2.2f) +
                   std::exp(-std::fabs(v) * 14) * std::exp(-std::fabs(u) * 2.2f);
      float diag = std::exp(-std::fabs(u - v) * 12) * std::exp(-std::fabs(u + v) * 3.5f) +
                   std::exp(-std::fabs(u + v) * 12) * std::exp(-std::fabs(u - v) * 3.5f);
      float core = std::exp(-(u * u + v * v) * 18);
      float a = Clamp01((star + 0.4f * diag + core) * Smooth(1.0f, 0.85f, std::max(std::fabs(u), std::fabs(v))));
      img.At(x, y) = {1, 1, 0.85f + 0.15f * core, a};
    }
  return img;
}

Image Bolt(Rgb core, Rgb glow) {
  const int w = 32, h = 64;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
      // Drawn only 0.01 x 0.025 of the screen: a fat bright core so a shot still reads at that size.
      float shape = std::hypot(u / 0.5f, v / 0.9f);
      float body = Smooth(1.0f, 0.35f, shape);
      float halo = std::exp(-(u * u * 3 + v * v * 1.2f)) * 0.8f;
      Rgb c = core * body + glow * halo;
      float edge = Smooth(1.0f, 0.9f, std::max(std::fabs(u), std::fabs(v)));
      c = c * edge;
      img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
    }
  return img;
}

// Behind a bomb or an enemy bullet: a white-hot core in an orange glow, ringed dark where the glow fades, so
// the threat reads on the palest backdrop as well as on the darkest (drawn alpha-blended).
Image ThreatGlow() {
  const int s = 64;
  Image img(s, s, {0, 0, 0, 0});
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s * 2 - 1, v = (y + 0.5f) / s * 2 - 1;
      float r = std::hypot(u, v);
      float core = std::exp(-r * r * 30.0f);
      float glow = Clamp01(std::exp(-r * r * 5.0f) * 1.4f);
      float dark = Smooth(1.0f, 0.8f, r) * (1.0f - glow) * 0.8f;
      float a = Clamp01(glow + dark);
      Rgb c = Mix(Rgb{1.0f, 0.45f, 0.08f}, Rgb{1.0f, 1.0f, 0.85f}, Clamp01(core * 1.5f));
      c = a > 0.0f ? c * (glow / a) : Rgb{0, 0, 0};
      img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), a};
    }
  return img;
}

Image HitPip() {
  const int s = 32;
  Image img(s, s, {0.15f, 0.0f, 0.0f, 1});
  BevelShape(img, [](float x, float y) { return RoundRectDistance(x, y, 16, 16, 14, 14, 4); }, {0.95f, 0.12f, 0.1f},
             5, 1.0f);
  return img;
}

Image Banner() {
  // The moving marker on the statistics panel: a glowing bar with a hot centre.
  const int w = 256, h = 64;
  Image img(w, h, {0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
      float d = RoundRectDistance(x + 0.5f, y + 0.5f, 128, 32, 120, 14, 14);
      float glow = std::exp(-std::max(0.0f, d) / 5.0f);
      float core = std::exp(-u * u * 3) * std::exp(-v * v * 12);
      float inside = Coverage(d);
      Rgb c = Mix(UiAccent() * 0.6f, Rgb{1, 1, 1}, Clamp01(core));
      float scan = 0.85f + 0.15f * std::sin(x * 0.8f);
      img.At(x, y) = {c.r * scan, c.g * scan, c.b * scan, Clamp01(inside * (0.55f + 0.45f * core) + 0.5f * glow * (1 - inside))};
    }
  return img;
}

}  // namespace

void WriteEffectTextures(TextureOut& out) {
  out.Bmp("Graphics/explosion.bmp", Sheet(512, 4, [](int f, float u, float v) {
            return Explosion(f, u, v, 7, {1.0f, 0.96f, 0.82f}, {1.0f, 0.55f, 0.1f}, {0.55f, 0.08f, 0.02f});
          }));
  out.Bmp("Graphics/explosionr.bmp", Sheet(512, 4, RobotExplosion));
  out.Bmp("Graphics/deviceexplosion.bmp", Sheet(512, 4, [](int f, float u, float v) {
            Rgb c = Explosion(f, u, v, 29, {1.0f, 1.0f, 0.95f}, {1.0f, 0.7f, 0.25f}, {0.7f, 0.12f, 0.04f});
            float t = f / 15.0f, r = std::hypot(u, v);
            float ring2 = std::exp(-std::pow((r - (0.3f + 0.6f * t)) / 0.04f, 2.0f)) * (1 - t);
            return c + Rgb{0.4f, 0.85f, 1.0f} * ring2;
          }));
  out.Bmp("Graphics/robotappear.bmp", Sheet(512, 4, RobotAppear));
  out.Bmp("Graphics/flash.bmp", Sheet(256, 3, Flash));
  out.Tga("Graphics/beg.tga", Banner());
  out.Bmp("Graphics/particle.bmp", Spot(64, 3.5f, false));
  out.Tga("Graphics/flame.tga", FlamePuff());
  out.Tga("Graphics/brickdestroy.tga", Shard());
  out.Tga("Graphics/bonus.tga", BonusHalo());
  out.Tga("Graphics/magnet.tga", FieldBand(false));
  out.Tga("Graphics/shield.tga", FieldBand(true), true);
  out.Tga("Graphics/sparkle.tga", Sparkle());
  out.Bmp("Graphics/bullet.bmp", Bolt({1.0f, 0.95f, 0.6f}, {1.0f, 0.6f, 0.1f}));
  out.Bmp("Graphics/enemybullet.bmp", Bolt({1.0f, 0.75f, 0.9f}, {1.0f, 0.1f, 0.35f}));
  out.Bmp("Graphics/redrect.bmp", HitPip());
  out.Tga("Graphics/threatglow.tga", ThreatGlow());
}

}  // namespace contentgen
