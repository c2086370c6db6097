// Glyph and text rasterising with FreeType, the face found through fontconfig (Liberation Sans bold).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace contentgen {

// A coverage mask; (originX, baselineY) is where the pen started, in mask pixels.
struct Mask {
  int width = 0, height = 0;
  float originX = 0, baselineY = 0;
  std::vector<float> value;
  float At(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : value[static_cast<size_t>(y) * width + x];
  }
};

class TextRaster {
 public:
  // pattern: a fontconfig pattern such as "Liberation Sans:bold".
  explicit TextRaster(const std::string& pattern);
  ~TextRaster();
  bool Ok() const { return face_ != nullptr; }
  const std::string& FontFile() const { return file_; }

  // One character (ISO-8859-1 code), em height in pixels, horizontal stretch factor.
  Mask Glyph(unsigned char code, float pixelHeight, float stretchX);
  // A line of text; `tracking` adds pixels between letters.
  Mask Text(const std::string& latin1, float pixelHeight, float stretchX, float tracking = 0);
  // Whether the face has a glyph for the code.
  bool HasGlyph(unsigned char code);

 private:
  void* library_ = nullptr;
  void* face_ = nullptr;
  std::string file_;
};

}  // namespace contentgen
