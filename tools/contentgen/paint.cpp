// Procedural painting primitives of the content generator.
#include "contentgen/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace contentgen {

// Noise, distance and shading helpers that paint into an Image in place. Noise blends hashed
// lattice values, and Fbm sums it over octaves. The distance functions give pixels, negative
// inside a circle or rounded rectangle, and BevelShape takes such a function as a callback,
// turning it into edge coverage and rim lighting. Shapes, glows and fields are evaluated at pixel
// centres, hence the recurring + 0.5.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The edges may run backwards for a falling ramp: Smooth(0.55, 0.05, 0.3) gives t = 0.5 and
// returns 0.5. They must differ, as their difference is the divisor.
float Smooth(float e0, float e1, float v) {
  float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

namespace {

float Lattice(int x, int y, uint32_t seed, int period) {
  if (period > 0) {
    // The second modulo folds negatives back into range: with period 8, x = -1 gives -1, then 7.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
  }
  // Unsigned arithmetic lets the products wrap, which would be undefined for signed ints.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0f;
}

}  // namespace

float Noise(float x, float y, uint32_t seed, int period) {
  // Floor, unlike a plain cast, keeps fx and fy within 0..1 for negative coordinates too.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = x - xi, fy = y - yi;
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Lattice(xi, yi, seed, period), b = Lattice(xi + 1, yi, seed, period);
  float c = Lattice(xi, yi + 1, seed, period), d = Lattice(xi + 1, yi + 1, seed, period);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + i * 101u, period);
    norm += amp;
    amp *= 0.5f;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates so that each octave repeats over the same
    // span: period 4 in the first is period 8 at twice the scale.
    if (period > 0) period *= 2;
  }
  // Dividing by the summed amplitudes (1.75 for three octaves) keeps the range of Noise; octaves
  // must be at least 1.
  return sum / norm;
}

// Measures to a rectangle shrunk by the radius, then subtracts the radius. The min term supplies
// the depth inside: half sizes 10 and 6 with radius 2 give -4 - 2 = -6 at the centre.
float RoundRectDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius) {
  float qx = std::fabs(px - cx) - (halfW - radius), qy = std::fabs(py - cy) - (halfH - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleDistance(float px, float py, float cx, float cy, float radius) {
  return std::hypot(px - cx, py - cy) - radius;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float l2 = dx * dx + dy * dy;
  // Clamping t rounds off the ends; a zero-length segment acts as a point.
  float t = l2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / l2) : 0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

void VerticalGradient(Image& img, Rgb top, Rgb bottom) {
  for (int y = 0; y < img.Height(); ++y) {
    Rgb c = Mix(top, bottom, img.Height() > 1 ? y / float(img.Height() - 1) : 0);
    for (int x = 0; x < img.Width(); ++x) img.At(x, y) = {c.r, c.g, c.b, 1};
  }
}

void AddGlow(Image& img, float cx, float cy, float radius, Rgb colour, float intensity) {
  // At three radii the falloff is exp(-9), about 0.0001, so the cut-off does not show.
  int r = static_cast<int>(radius * 3) + 1;
  for (int y = std::max(0, int(cy) - r); y < std::min(img.Height(), int(cy) + r); ++y)
    for (int x = std::max(0, int(cx) - r); x < std::min(img.Width(), int(cx) + r); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      img.Add(x, y, colour, intensity * std::exp(-d * d));
    }
}

void AlphaFromLuminance(Image& img, float gain) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgba& p = img.At(x, y);
      p.a = Clamp01(std::max({p.r, p.g, p.b}) * gain);
    }
}

void Blur(Image& img, int radius, int passes) {
  if (radius <= 0) return;
  const int w = img.Width(), h = img.Height();
  std::vector<Rgba> line;
  for (int pass = 0; pass < passes; ++pass) {
    for (int axis = 0; axis < 2; ++axis) {
      int n = axis == 0 ? w : h, lines = axis == 0 ? h : w;
      line.resize(n);
      for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> Rgba& { return axis == 0 ? img.At(i, l) : img.At(l, i); };
        // Copied first because px writes into the same pixels the window still has to read.
        for (int i = 0; i < n; ++i) line[i] = px(i);
        float inv = 1.0f / (2 * radius + 1);
        for (int i = 0; i < n; ++i) {
          Rgba s;
          for (int k = -radius; k <= radius; ++k) {
            // Border pixels repeat past the edge, so the divisor stays constant and edges do not
            // darken.
            const Rgba& q = line[std::clamp(i + k, 0, n - 1)];
            s.r += q.r;
            s.g += q.g;
            s.b += q.b;
            s.a += q.a;
          }
          px(i) = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
        }
      }
    }
  }
}

void AddStars(Image& img, Rng& rng, int count, Rgb tint, float maxSize) {
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, img.Width()), y = rng.Range(0, img.Height());
    // The fourth power makes most stars small: a draw of 0.5 adds only 0.0625 of maxSize.
    // Reordering the draws changes the whole sky for a given seed.
    float size = 0.35f + maxSize * std::pow(rng.Uniform(), 4.0f);
    float bright = 0.25f + 0.75f * rng.Uniform();
    Rgb c = Mix(Rgb{1, 1, 1}, tint, rng.Uniform() * 0.6f);
    AddGlow(img, x, y, size, c, bright);
  }
}

void BevelShape(Image& img, const std::function<float(float, float)>& distance, Rgb base, float bevel,
                float gloss, Area area) {
  const float h = img.Height();
  // An empty area selects the whole image.
  if (area.x1 <= area.x0 || area.y1 <= area.y0) area = {0, 0, img.Width(), img.Height()};
  for (int y = std::max(0, area.y0); y < std::min(img.Height(), area.y1); ++y)
    for (int x = std::max(0, area.x0); x < std::min(img.Width(), area.x1); ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = distance(px, py);
      float cover = Coverage(d);
      if (cover <= 0) continue;
      // The rim slopes over `bevel` pixels; its normal is the distance gradient.
      float gx = distance(px + 1, py) - distance(px - 1, py);
      float gy = distance(px, py + 1) - distance(px, py - 1);
      float gl = std::hypot(gx, gy);
      // Slope is 1 at the outline and 0 from bevel pixels inwards; with bevel 8, a depth of 4
      // gives 0.5.
      float slope = 1 - Smooth(0, bevel, -d);
      // Light comes from the top-left: rims whose outward normal faces it brighten, the others darken.
      float light = gl > 0 ? slope * -0.7f * (gx + gy) / gl : 0;
      // Light stays within about ±0.99, so the base is scaled by roughly 0.45 to 1.55.
      Rgb c = base * (1.0f + 0.55f * light);
      // A soft vertical sheen on the upper half, as on glossy plastic.
      float sheen = gloss * Smooth(0.55f, 0.05f, py / h) * (1 - slope);
      c = c + Rgb{1, 1, 1} * (sheen * 0.35f);
      img.Over(x, y, c, cover);
    }
}

// Calls f with 0..1 coordinates on a half-size grid and upsamples, cutting the calls to about a
// quarter; detail finer than two pixels is lost.
void SmoothField(Image& img, const std::function<Rgb(float, float)>& f) {
  // Rounding up keeps at least one sample for a one-pixel side.
  const int w = (img.Width() + 1) / 2, h = (img.Height() + 1) / 2;
  Image half(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = f((x + 0.5f) / w, (y + 0.5f) / h);
      half.At(x, y) = {c.r, c.g, c.b, 1};
    }
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      img.At(x, y) = half.Sample((x + 0.5f) * w / img.Width(), (y + 0.5f) * h / img.Height());
}

}  // namespace contentgen
