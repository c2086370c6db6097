// The generator's picture type (straight RGBA floats) and its writers: 24-bit BMP and 32-bit TGA (plain or RLE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contentgen/vecmath.h"

namespace contentgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

class Image {
 public:
  Image(int width, int height, Rgba fill = {0, 0, 0, 1});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Bilinear sample with clamped edges, in pixel units (pixel centres at +0.5).
  Rgba Sample(float x, float y) const;

  // Source-over compositing of one colour with the given coverage.
  void Over(int x, int y, Rgb c, float alpha);
  // Additive light, for glows drawn on black.
  void Add(int x, int y, Rgb c, float amount);
  void Fill(Rgba c);
  // Pastes another image over this one with source-over, its top-left at (x0, y0).
  void Composite(const Image& src, int x0, int y0);
  // Clamps every channel into 0..1.
  void Clamp();

  // 8-bit channels, rows from the top: RGB (3 per pixel) or RGBA (4 per pixel).
  std::vector<uint8_t> Bytes(int channels) const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

uint8_t ToByte(float v);

// Encoders; the bytes are what the files hold. BMP: uncompressed 24-bit, rows bottom-up, padded to 4 bytes.
// TGA: 32-bit BGRA with 8 alpha bits, origin bottom-left; rle selects run-length packets (image type 10).
std::vector<uint8_t> EncodeBmp(const Image& image);
std::vector<uint8_t> EncodeTga(const Image& image, bool rle);
// PNG, 8-bit RGBA: for the files the desktop reads (application icons).
std::vector<uint8_t> EncodePng(const Image& image);

// Writes bytes to a file, creating its folders; false (with a message on stderr) when that fails.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteText(const std::string& path, const std::string& text);

}  // namespace contentgen
