// The game's own marks: the TREVOX title logo, the team and publisher logos, the window cursor and icon.
#include <algorithm>
#include <cmath>

#include "contentgen/paint.h"
#include "contentgen/text_raster.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

// Draws a text mask centred at (cx, cy) with a vertical chrome gradient, a dark bevel edge and an outer glow.
void ChromeText(Image& img, const Mask& m, float cx, float cy, Rgb glow, float glowRadius, Rgb top, Rgb bottom) {
  const int ox = static_cast<int>(cx - m.width * 0.5f), oy = static_cast<int>(cy - m.height * 0.5f);
  Image layer(img.Width(), img.Height(), {0, 0, 0, 0});
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float v = m.At(x, y);
      if (layer.Inside(ox + x, oy + y)) layer.At(ox + x, oy + y) = {v, v, v, v};
    }
  Image halo = layer;
  Blur(halo, static_cast<int>(glowRadius), 3);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.Over(x, y, glow, Clamp01(halo.At(x, y).a * 2.2f));
  Image edge = layer;
  Blur(edge, 2, 1);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.Over(x, y, Rgb{0.02f, 0.03f, 0.06f}, Clamp01(edge.At(x, y).a * 1.8f));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float v = m.At(x, y);
      if (v <= 0) continue;
      float t = static_cast<float>(y) / std::max(1, m.height - 1);
      // Chrome: bright top, a dark band just below the middle, light again at the foot.
      Rgb c = t < 0.48f ? Mix(top, Mix(top, bottom, 0.35f), t / 0.48f)
                        : Mix(bottom * 0.55f, bottom, (t - 0.48f) / 0.52f);
      float bevel = m.At(x - 1, y - 1) - m.At(x + 1, y + 1);  // lit top-left edges
      c = c + Rgb{1, 1, 1} * (0.35f * std::max(0.0f, bevel));
      img.Over(ox + x, oy + y, c, v);
    }
}

Image TitleLogo(TextRaster& raster) {
  Image img(512, 256, {0, 0, 0, 0});
  // Sized to fill the width with a margin for the glow.
  Mask probe = raster.Text("TREVOX", 100, 1.0f, 4);
  const float size = probe.width > 0 ? std::min(170.0f, 100.0f * 450.0f / probe.width) : 100.0f;
  Mask m = raster.Text("TREVOX", size, 1.0f, 4 * size / 100);
  ChromeText(img, m, 256, 120, UiAccent(), 10, {0.95f, 0.99f, 1.0f}, {0.35f, 0.8f, 1.0f});
  // An underline streak that fades out to both sides.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 512; ++x) {
      float u = (x + 0.5f) / 512 - 0.5f;
      float line = std::exp(-std::pow((y + 0.5f - 205) / 2.2f, 2.0f)) * std::exp(-std::pow(u / 0.3f, 2.0f));
      img.Over(x, y, Mix(UiAccent(), Rgb{1, 1, 1}, line), Clamp01(line * 1.2f));
    }
  return img;
}

// A text mask no wider than `maxWidth`: rendered at `pixelHeight`, smaller when it would not fit.
Mask FittedText(TextRaster& raster, const std::string& text, float pixelHeight, float maxWidth, float tracking) {
  Mask m = raster.Text(text, pixelHeight, 1.0f, tracking);
  if (m.width > maxWidth) m = raster.Text(text, pixelHeight * maxWidth / m.width, 1.0f, tracking * maxWidth / m.width);
  return m;
}

// Resamples a picture designed at the size it is seen on screen into the texture's size.
Image Resampled(const Image& src, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.At(x, y) = src.Sample((x + 0.5f) * src.Width() / w, (y + 0.5f) * src.Height() / h);
  return out;
}

// The logo screen shows the logos on a ground of 0x22 grey and scales both by the brightness, so the logos'
// own ground is that grey and their edges vanish. The pictures are designed at the aspect they are shown
// with (vw x vh) and resampled into the texture.
Image Logo(TextRaster& raster, int vw, int vh, int tw, int th, const std::string& line1, const std::string& line2,
           bool emblemHex) {
  const float ground = 0x22 / 255.0f;
  const int w = vw, h = vh;
  Image img(w, h, {ground, ground, ground, 1});
  const float cx = w * 0.5f;
  const float emblemY = emblemHex ? h * 0.36f : h * 0.32f, r = std::min(w, h) * (emblemHex ? 0.22f : 0.2f);
  // The emblem: a bevelled hexagon (team) or a round arcade button (publisher).
  auto hexDist = [&](float x, float y) {
    float px = std::fabs(x - cx), py = std::fabs(y - emblemY);
    return std::max(px * 0.866f + py * 0.5f, py) - r;
  };
  auto circleDist = [&](float x, float y) { return CircleDistance(x, y, cx, emblemY, r); };
  std::function<float(float, float)> dist = emblemHex ? std::function<float(float, float)>(hexDist)
                                                      : std::function<float(float, float)>(circleDist);
  const Rgb accent = emblemHex ? UiAccent() : UiGold();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = dist(x + 0.5f, y + 0.5f);
      if (d > 0) img.Over(x, y, accent, 0.5f * std::exp(-d / 10.0f));
    }
  BevelShape(img, dist, emblemHex ? Rgb{0.06f, 0.3f, 0.5f} : Rgb{0.55f, 0.32f, 0.05f}, r * 0.2f, 1.0f);
  Mask mark = raster.Text(emblemHex ? "T" : "A", r * 1.5f, 1.0f);
  ChromeText(img, mark, cx, emblemY, accent, 4, {1, 1, 1}, emblemHex ? Rgb{0.6f, 0.9f, 1.0f} : Rgb{1.0f, 0.85f, 0.5f});
  Mask t1 = FittedText(raster, line1, h * (emblemHex ? 0.13f : 0.16f), w * 0.86f, 3);
  ChromeText(img, t1, cx, h * 0.74f, accent, 5, {1, 1, 1}, emblemHex ? Rgb{0.55f, 0.85f, 1.0f} : Rgb{1.0f, 0.75f, 0.35f});
  if (!line2.empty()) {
    Mask t2 = FittedText(raster, line2, h * 0.06f, w * 0.7f, 4);
    ChromeText(img, t2, cx, h * 0.88f, Rgb{0.3f, 0.3f, 0.3f}, 2, {0.8f, 0.8f, 0.8f}, {0.55f, 0.55f, 0.55f});
  }
  img.Clamp();
  return Resampled(img, tw, th);
}

Image Cursor() {
  // An arrow with its tip at the top-left pixel: white fill, dark rim, cyan edge light.
  Image img(32, 32, {0, 0, 0, 0});
  const float ax = 1, ay = 1, bx = 1, by = 25, cx = 18, cy = 18;
  auto inside = [&](float x, float y) {
    auto side = [](float x0, float y0, float x1, float y1, float px, float py) {
      return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    return (d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0);
  };
  auto edgeDist = [&](float x, float y) {
    float d = std::min({SegmentDistance(x, y, ax, ay, bx, by), SegmentDistance(x, y, bx, by, cx, cy),
                        SegmentDistance(x, y, cx, cy, ax, ay)});
    return inside(x, y) ? -d : d;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = edgeDist(x + 0.5f, y + 0.5f);
      // The tail of the arrow.
      float tail = SegmentDistance(x + 0.5f, y + 0.5f, 8, 16, 13, 27) - 2.2f;
      d = std::min(d, tail);
      if (d < 1.6f) img.Over(x, y, {0.02f, 0.04f, 0.08f}, Clamp01(1.6f - d));
      if (d < 0) img.Over(x, y, Mix(Rgb{1, 1, 1}, Rgb{0.55f, 0.9f, 1.0f}, Clamp01(-d / 3)), Coverage(d + 1.0f));
    }
  return img;
}

// Drawn on a 64-unit grid scaled to `size` pixels, so every desktop size is painted sharp, not resampled.
Image Icon(int size) {
  Image img(size, size, {0, 0, 0, 0});
  const float s = size / 64.0f;
  auto dist = [s](float x, float y) { return RoundRectDistance(x, y, 32 * s, 32 * s, 30 * s, 30 * s, 12 * s); };
  BevelShape(img, dist, {0.04f, 0.22f, 0.42f}, 6 * s, 1.0f);
  // A ball over a paddle: the game in one glance.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float ball = CircleDistance(px, py, 32 * s, 24 * s, 9 * s);
      float paddle = RoundRectDistance(px, py, 32 * s, 47 * s, 18 * s, 4 * s, 4 * s);
      if (ball < 0) {
        float lit = Clamp01(0.5f + (-(px - 32 * s) - (py - 24 * s)) / (18 * s));
        img.Over(x, y, Mix(Rgb{0.3f, 0.75f, 1.0f}, Rgb{1, 1, 1}, lit), Coverage(ball));
      }
      if (paddle < 1) img.Over(x, y, Mix(UiGold(), Rgb{1, 1, 1}, Clamp01((50 * s - py) / (6 * s))), Coverage(paddle));
    }
  return img;
}

}  // namespace

void WriteBrandTextures(TextureOut& out) {
  TextRaster raster("Liberation Sans:bold");
  out.Tga("Graphics/title2.tga", TitleLogo(raster));
  // Shown 0.3 x 0.3 and 0.15 x 0.2 of a 4:3 screen: 4:3 and square on screen.
  out.Bmp("Graphics/logo_vendor.bmp", Logo(raster, 640, 480, 512, 512, "TREVOX TEAM", "MADE WITH CARE", true));
  out.Bmp("Graphics/logo_distributor.bmp", Logo(raster, 256, 256, 256, 256, "OPEN ARCADE", "", false));
  out.Tga("Resources/cursor.tga", Cursor());
  out.Tga("Resources/icon.tga", Icon(64));
  // The desktop's icons, installed into the hicolor theme under the application's id.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    std::string px = std::to_string(size);
    out.Png("icons/hicolor/" + px + "x" + px + "/apps/" + kApplicationId + ".png", Icon(size));
  }
}

}  // namespace contentgen
