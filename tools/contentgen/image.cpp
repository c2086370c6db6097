// Picture storage, compositing and the BMP / TGA encoders of the content generator.
#include "contentgen/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace contentgen {

// Stores a picture as float RGBA, rows from the top, and turns it into file bytes. Over, Add and
// Composite skip pixels outside the picture, while At does no check and needs coordinates in
// range. Colours are straight, not multiplied by alpha, and may go above 1 after Add; Clamp or
// ToByte brings them back into range. The encoders build a complete file in memory, converting
// through ToByte, and WriteBytes puts such a buffer on disk.
Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Rgba Image::Sample(float x, float y) const {
  // Moves pixel centres onto whole numbers: Sample(0.5, 0.5) returns pixel (0, 0) unmixed, and x =
  // 1.0 lies halfway between columns 0 and 1.
  x -= 0.5f;
  y -= 0.5f;
  // floor is needed because a cast rounds towards zero: -0.25 must give column -1 with fx = 0.75,
  // which the clamp then maps to the edge.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto px = [&](int xi, int yi) -> const Rgba& {
    xi = std::clamp(xi, 0, width_ - 1);
    yi = std::clamp(yi, 0, height_ - 1);
    return At(xi, yi);
  };
  const Rgba &a = px(x0, y0), &b = px(x0 + 1, y0), &c = px(x0, y0 + 1), &d = px(x0 + 1, y0 + 1);
  auto lerp2 = [&](float p, float q, float r, float s) {
    return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + s * fx) * fy;
  };
  return {lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b), lerp2(a.a, b.a, c.a, d.a)};
}

void Image::Over(int x, int y, Rgb c, float alpha) {
  if (!Inside(x, y) || alpha <= 0) return;
  alpha = std::min(alpha, 1.0f);
  Rgba& p = At(x, y);
  // Alpha that remains after covering. White at 0.5 over black with alpha 0.5 gives outA = 0.75
  // and a colour of 0.5 / 0.75 = 0.67; dividing by outA is what keeps the stored colour straight.
  float outA = alpha + p.a * (1 - alpha);
  if (outA <= 0) return;
  p.r = (c.r * alpha + p.r * p.a * (1 - alpha)) / outA;
  p.g = (c.g * alpha + p.g * p.a * (1 - alpha)) / outA;
  p.b = (c.b * alpha + p.b * p.a * (1 - alpha)) / outA;
  p.a = outA;
}

// Leaves alpha alone and sets no upper limit, so overlapping glows keep their full sum until the
// picture is clamped or converted.
void Image::Add(int x, int y, Rgb c, float amount) {
  if (!Inside(x, y)) return;
  Rgba& p = At(x, y);
  p.r += c.r * amount;
  p.g += c.g * amount;
  p.b += c.b * amount;
}

void Image::Fill(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::Composite(const Image& src, int x0, int y0) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) {
      const Rgba& s = src.At(x, y);
      Over(x0 + x, y0 + y, {s.r, s.g, s.b}, s.a);
    }
}

void Image::Clamp() {
  for (Rgba& p : pixels_) {
    p.r = std::clamp(p.r, 0.0f, 1.0f);
    p.g = std::clamp(p.g, 0.0f, 1.0f);
    p.b = std::clamp(p.b, 0.0f, 1.0f);
    p.a = std::clamp(p.a, 0.0f, 1.0f);
  }
}

uint8_t ToByte(float v) {
  // Written as a negation so that NaN also becomes 0 instead of reaching the rounding.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

std::vector<uint8_t> Image::Bytes(int channels) const {
  std::vector<uint8_t> out;
  // A channel count other than 4 still gives three bytes per pixel.
  out.reserve(pixels_.size() * channels);
  for (const Rgba& p : pixels_) {
    out.push_back(ToByte(p.r));
    out.push_back(ToByte(p.g));
    out.push_back(ToByte(p.b));
    if (channels == 4) out.push_back(ToByte(p.a));
  }
  return out;
}

namespace {

// Low byte first, as BMP and TGA both require: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 255);
  v.push_back((x >> 8) & 255);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image) {
  const int w = image.Width(), h = image.Height();
  // Rounds the row up to a multiple of 4: 5 pixels take 15 bytes, (15 + 3) & ~3 = 16, so one
  // padding byte follows.
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * h;
  std::vector<uint8_t> v;
  // 54 is the 14-byte file header plus the 40-byte info header, and is also the offset of the
  // pixels.
  v.reserve(54 + dataBytes);
  v.push_back('B');
  v.push_back('M');
  Put32(v, 54 + dataBytes);
  Put32(v, 0);
  Put32(v, 54);
  Put32(v, 40);  // BITMAPINFOHEADER
  Put32(v, w);
  Put32(v, h);  // positive: rows bottom-up
  Put16(v, 1);
  Put16(v, 24);
  Put32(v, 0);  // no compression
  Put32(v, dataBytes);
  Put32(v, 2835);  // 72 dpi
  Put32(v, 2835);
  Put32(v, 0);
  Put32(v, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = image.At(x, y);
      v.push_back(ToByte(p.b));
      v.push_back(ToByte(p.g));
      v.push_back(ToByte(p.r));
    }
    for (uint32_t pad = w * 3; pad < rowBytes; ++pad) v.push_back(0);
  }
  return v;
}

std::vector<uint8_t> EncodeTga(const Image& image, bool rle) {
  const int w = image.Width(), h = image.Height();
  // The first 12 bytes of the 18-byte header, with no id text and no colour map; the size, depth
  // and descriptor follow.
  std::vector<uint8_t> v = {0, 0, static_cast<uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The format has 16 bits per side, so neither side may exceed 65535.
  Put16(v, w);
  Put16(v, h);
  v.push_back(32);
  v.push_back(0x08);  // 8 alpha bits, origin bottom-left
  // Runs are compared on the final bytes, so floats that differ slightly but round alike still
  // share a packet.
  auto pixel = [&](int x, int y) {
    const Rgba& p = image.At(x, y);
    return std::array<uint8_t, 4>{ToByte(p.b), ToByte(p.g), ToByte(p.r), ToByte(p.a)};
  };
  for (int y = h - 1; y >= 0; --y) {
    if (!rle) {
      for (int x = 0; x < w; ++x)
        for (uint8_t b : pixel(x, y)) v.push_back(b);
      continue;
    }
    // Packets never cross a row, which every reader accepts.
    int x = 0;
    while (x < w) {
      // A packet's count is held in 7 bits as length minus one, hence the limit of 128. A run of 5
      // is written as 0x84 and one pixel.
      int run = 1;
      while (x + run < w && run < 128 && pixel(x + run, y) == pixel(x, y)) ++run;
      if (run > 1) {
        v.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
        for (uint8_t b : pixel(x, y)) v.push_back(b);
        x += run;
        continue;
      }
      // A raw packet stops before two equal pixels so that they can open a run. For A B C C it
      // takes A and B, and the next turn writes C as a run of 2.
      int raw = 1;
      while (x + raw < w && raw < 128 && !(x + raw + 1 < w && pixel(x + raw, y) == pixel(x + raw + 1, y))) ++raw;
      v.push_back(static_cast<uint8_t>(raw - 1));
      for (int i = 0; i < raw; ++i)
        for (uint8_t b : pixel(x + i, y)) v.push_back(b);
      x += raw;
    }
  }
  return v;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // A folder error is not reported here; opening the file then fails and prints the message.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "contentgen: writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}

// The file is opened in binary mode, so line ends reach the disk exactly as they stand in text.
bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace contentgen
