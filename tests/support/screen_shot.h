// A screenshot of a play test read back as RGB, with counts of the pixels of a box that pass a test.
#pragma once

#include <filesystem>
#include <vector>

#include "support/png_reader.h"

namespace trevox::test {

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const std::filesystem::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  // Pixels of the box (fractions of the screen, corners) that pass the test.
  template <typename Test>
  int Count(float x0, float y0, float x1, float y1, Test test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
  // Pixels of the box around a point (fractions of the screen), half sizes in pixels, that pass the test.
  template <typename Test>
  int CountAround(float cx, float cy, int halfW, int halfH, Test test) const {
    if (rgb.empty()) return 0;
    int x0 = static_cast<int>(cx * width), y0 = static_cast<int>(cy * height), n = 0;
    for (int y = y0 - halfH; y <= y0 + halfH; ++y)
      for (int x = x0 - halfW; x <= x0 + halfW; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
};

}  // namespace trevox::test
