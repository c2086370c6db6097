// The welcome screen's mission previews (one per mission and stage, in the stage's colours), the lock mark
// laid over locked ones, and the textures that the common models name.
#include <algorithm>
#include <cmath>
#include <string>

#include "contentgen/paint.h"
#include "contentgen/text_raster.h"
#include "contentgen/textures.h"

namespace contentgen {

namespace {

// Paints back to front: nebula, stars, bricks, paddle and ball, label, frame. Later layers cover
// earlier ones, so moving a step changes what hides what. The stage supplies the colours and the
// noise seed, while the mission shifts the noise and picks the wall.
Image Preview(TextRaster& raster, int mission, int episode) {
  const StageTheme& th = Stage(episode);
  const int s = 256;
  Image img(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
      float n = Fbm(u * 3 + mission * 3.1f, v * 3, th.seed + 70, 5);
      // Noise up to about 0.28 adds nothing (0.28 * 1.6 is just under 0.45), which leaves plain
      // dark sky between the clouds.
      Rgb c = th.deep + Mix(th.nebulaA, th.nebulaB, u) * std::pow(Clamp01(n * 1.6f - 0.45f), 1.5f);
      img.At(x, y) = {c.r, c.g, c.b, 1};
    }
  // The seed differs for each mission and stage pair, such as 23 for mission 2, stage 3, as long
  // as the stage number stays below 10.
  Rng rng(static_cast<uint64_t>(mission * 10 + episode));
  AddStars(img, rng, 120, th.secondary, 1.0f);
  // A small wall of bricks whose arrangement depends on the mission: rows, a pyramid, a checkerboard.
  const int cols = 7, rows = 5;
  // The wall is 7 * 28 = 196 texels wide, so x0 is 30 and the margins on both sides are equal.
  const float bw = 28, bh = 13, x0 = s * 0.5f - cols * bw * 0.5f, y0 = 40;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // In the pyramid, row 0 keeps only column 3 and row 1 keeps columns 2 to 4; rows 3 and 4 are
      // both full.
      bool on = mission == 1 ? true : mission == 2 ? std::abs(c - 3) <= r : ((r + c) % 2 == 0);
      if (!on) continue;
      float cx = x0 + (c + 0.5f) * bw, cy = y0 + (r + 0.5f) * bh;
      // Variant 0 falls on every fourth brick along a row; the others take 1 to 9 from a formula
      // without the column, so they match within a row. For mission 1, stage 1, row 0, column 3
      // gives 4 % 4 = 0 and thus variant 0, while column 0 gives 1 + 4 % 9 = 5.
      Rgb col = VariantColour(th, (r * 3 + c + mission) % 4 == 0 ? 0 : 1 + (r * 2 + mission * 3 + episode) % 9);
      BevelShape(img, [&](float x, float y) { return RoundRectDistance(x, y, cx, cy, bw * 0.5f - 1.5f, bh * 0.5f - 1.5f, 3); },
                 col, 3, 0.8f, {int(cx - bw), int(cy - bh), int(cx + bw), int(cy + bh)});
    }
  // The paddle and a ball.
  BevelShape(img, [](float x, float y) { return RoundRectDistance(x, y, 128, 200, 26, 5, 5); }, {0.75f, 0.8f, 0.9f}, 3, 1,
             {96, 190, 160, 210});
  AddGlow(img, 150, 165, 7, th.secondary, 0.6f);
  AddGlow(img, 150, 165, 3, {1, 1, 1}, 1.0f);
  // The label "M-E" in the corner.
  Mask label = raster.Text(std::to_string(mission) + "-" + std::to_string(episode), 44, 1.0f, 1);
  Image halo(s, s, {0, 0, 0, 0});
  const int lx = s - 14 - label.width, ly = s - 12 - label.height;
  for (int y = 0; y < label.height; ++y)
    for (int x = 0; x < label.width; ++x) {
      float a = label.At(x, y);
      halo.At(lx + x, ly + y) = {a, a, a, a};
    }
  // The blurred coverage is multiplied by 2.5 below, so 0.4 is already solid black. This backing
  // has to go down before the letters, or it would darken them.
  Blur(halo, 3, 2);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) img.Over(x, y, {0, 0, 0}, Clamp01(halo.At(x, y).a * 2.5f));
  for (int y = 0; y < label.height; ++y)
    for (int x = 0; x < label.width; ++x)
      img.Over(lx + x, ly + y, Mix(Rgb{1, 1, 1}, th.secondary, static_cast<float>(y) / label.height), label.At(x, y));
  // A thin frame in the stage colour.
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The sign is flipped, so d grows inwards from the edge. The outermost texels on a straight
      // side have d = 0.5 and get alpha 0.9, the next have 1.5 and get none: the frame is one
      // texel thick.
      float d = -RoundRectDistance(x + 0.5f, y + 0.5f, 128, 128, 128, 128, 10);
      img.Over(x, y, th.primary, Clamp01(1.5f - d) * 0.9f);
      // Outside the rounded corners the picture is overwritten with black, which must follow the
      // frame's blend.
      if (d < 0) img.At(x, y) = {0, 0, 0, 1};
    }
  img.Clamp();
  return img;
}

Image LockMark() {
  // A padlock over the dimmed preview. The picture is stretched to the preview's shape (about 3 : 2), so the
  // lock is drawn narrowed by that much and shows upright on screen.
  const int s = 256;
  const float aspect = 1.5f;
  Image img(s, s, {0, 0, 0, 0.45f});  // dims the whole preview
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float u = (x + 0.5f - 128) * aspect, v = y + 0.5f - 128;
      const float body = RoundRectDistance(u, v, 0, 34, 56, 40, 12);
      // The shackle: the upper half of a ring and its two legs down into the body.
      const float ring = v < -6 ? std::fabs(CircleDistance(u, v, 0, -6, 36)) - 9
                                : std::min(SegmentDistance(u, v, -36, -6, -36, 0), SegmentDistance(u, v, 36, -6, 36, 0)) - 9;
      const float keyhole = std::min(CircleDistance(u, v, 0, 26, 10), SegmentDistance(u, v, 0, 26, 0, 52) - 5);
      const float shadow = std::min(body, ring) - 6;
      if (shadow < 0) img.Over(x, y, {0, 0, 0}, Clamp01(-shadow / 6) * 0.5f);
      if (ring < 1) {
        const float lit = Clamp01(0.5f + 0.5f * (-v / 42));
        img.Over(x, y, Mix(Rgb{0.45f, 0.47f, 0.52f}, Rgb{0.92f, 0.94f, 1.0f}, lit), Coverage(ring));
      }
      if (body < 1) {
        const float lit = Clamp01(1 - (v + 6) / 80);
        img.Over(x, y, Mix(Rgb{0.62f, 0.38f, 0.05f}, Rgb{1.0f, 0.82f, 0.3f}, lit), Coverage(body));
        // A bright edge along the top of the body.
        if (body > -5 && v < 0) img.Over(x, y, {1.0f, 0.95f, 0.7f}, Coverage(body) * 0.6f);
      }
      if (keyhole < 1 && body < 0) img.Over(x, y, {0.12f, 0.07f, 0.02f}, Coverage(keyhole));
    }
  return img;
}

Image PaddleMetal() {
  // Brushed light metal with panel lines; the materials tint it.
  const int s = 128;
  Image img(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The noise runs far slower along x than along y, which stretches it into horizontal
      // streaks.
      float brushed = Noise(x * 0.03f, y * 1.3f, 808) * 0.12f;
      float seam = (x % 32 == 0 || y % 64 == 0) ? 0.25f : 0;
      float g = Clamp01(0.82f + brushed - seam + 0.1f * (1 - y / 128.0f));
      img.At(x, y) = {g, g, g * 1.02f, 1};
    }
  // Needed because blue is scaled after the clamp on g and can reach 1.02.
  img.Clamp();
  return img;
}

Image RobotSkin() {
  // Plates with rivets and a glowing seam, neutral grey.
  const int s = 128;
  Image img(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float gx = std::fmod(x + 0.5f, 32.0f), gy = std::fmod(y + 0.5f, 32.0f);
      // Texel centres lie at 0.5, 1.5 and so on, so the strict test darkens one texel per 32.
      float seam = (gx < 1.5f || gy < 1.5f) ? 0.45f : 0;
      float rivet = std::hypot(gx - 5, gy - 5) < 2.0f ? 0.25f : 0;
      float g = 0.72f + Noise(x * 0.1f, y * 0.1f, 919) * 0.15f - seam + rivet;
      img.At(x, y) = {g, g, g, 1};
    }
  // A rivet on bright noise can exceed 1, as 0.72 + 0.15 + 0.25 does.
  img.Clamp();
  return img;
}

}  // namespace

// Capsule labels: a band in the bonus colour with a short white word, one per cell of a 4 x 4 sheet.
struct BonusLabel {
  const char* word;
  Rgb colour;
};
// The position is both the cell number on the sheet and the index BonusColour takes, so reordering
// entries moves labels and colours together. "FAST" at 2 lands in the third cell of the top row.
static const BonusLabel kLabels[16] = {
    {"1UP", {1.0f, 0.25f, 0.35f}},  {"SLOW", {0.3f, 0.6f, 1.0f}},   {"FAST", {1.0f, 0.45f, 0.1f}},
    {"x3", {0.3f, 0.9f, 0.4f}},     {"x7", {0.1f, 0.75f, 0.3f}},    {"MINI", {0.6f, 0.6f, 0.65f}},
    {"MAXI", {0.2f, 0.85f, 0.85f}}, {"BALL", {0.85f, 0.85f, 0.9f}}, {"PLSM", {0.7f, 0.3f, 1.0f}},
    {"FIRE", {1.0f, 0.3f, 0.05f}},  {"GUN", {1.0f, 0.85f, 0.2f}},   {"MSL", {1.0f, 0.6f, 0.2f}},
    {"SMSL", {1.0f, 0.2f, 0.6f}},   {"MAG", {0.45f, 0.4f, 1.0f}},   {"SHLD", {0.3f, 1.0f, 0.75f}},
    {"WALL", {0.4f, 0.75f, 1.0f}},
};

Image BonusLabelSheet() {
  TextRaster raster("Liberation Sans:bold");
  const int s = 512, cell = 128;
  Image img(s, s);
  for (int k = 0; k < 16; ++k) {
    const int ox = (k % 4) * cell, oy = (k / 4) * cell;
    const Rgb c = kLabels[k].colour;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        float v = (y + 0.5f) / cell;
        Rgb band = Mix(Mix(c, Rgb{1, 1, 1}, 0.35f), c * 0.55f, v);
        img.At(ox + x, oy + y) = {band.r, band.g, band.b, 1};
      }
    // Words of four letters get the smaller factor because all words share the same cell width.
    Mask m = raster.Text(kLabels[k].word, 64, std::string(kLabels[k].word).size() > 3 ? 0.62f : 0.85f, 0);
    const int lx = ox + (cell - m.width) / 2, ly = oy + (cell - m.height) / 2;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        // The whole shadow is drawn before any white, so one letter's shadow can't fall on its
        // neighbour. With the offset of 2 and 3, a word up to 125 wide and 123 high keeps its
        // shadow inside the cell.
        img.Over(lx + x + 2, ly + y + 3, {0, 0, 0}, m.At(x, y) * 0.6f);
      }
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) img.Over(lx + x, ly + y, {1, 1, 1}, m.At(x, y));
  }
  img.Clamp();
  return img;
}

// Indices from 16 up wrap round, so 17 gives the colour of "SLOW". The index must not be negative,
// since % keeps the sign in C++.
Rgb BonusColour(int index) { return kLabels[index % 16].colour; }

void WritePreviewTextures(TextureOut& out) {
  TextRaster raster("Liberation Sans:bold");
  for (int m = 1; m <= 3; ++m)
    for (int e = 1; e <= 3; ++e)
      out.Bmp("Graphics/mission" + std::to_string(m) + "-episode" + std::to_string(e) + ".bmp", Preview(raster, m, e));
  // One mark serves all nine previews, as both are 256 texels square.
  out.Tga("Graphics/x.tga", LockMark());
}

void WriteModelSkinTextures(TextureOut& out) {
  out.Bmp("Graphics/paddlemetal.bmp", PaddleMetal());
  out.Bmp("Graphics/robotskin.bmp", RobotSkin());
  out.Bmp("Graphics/bonuslabels.bmp", BonusLabelSheet());
}

}  // namespace contentgen
