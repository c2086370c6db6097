// A solid-colour 16 x 16 24-bit BMP, for tests that load textures without generated content.
#pragma once

#include <cstdint>
#include <string>

namespace trevox::test {

inline std::string SolidBmp(uint8_t r, uint8_t g, uint8_t b) {
  const int w = 16, h = 16;
  const uint32_t size = 54 + w * h * 3;
  std::string d(size, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  d[0] = 'B';
  d[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  d[26] = 1;
  d[28] = 24;
  for (int i = 0; i < w * h; ++i) {
    d[54 + i * 3] = static_cast<char>(b);
    d[54 + i * 3 + 1] = static_cast<char>(g);
    d[54 + i * 3 + 2] = static_cast<char>(r);
  }
  return d;
}

}  // namespace trevox::test
