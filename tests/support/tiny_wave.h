// The smallest valid wave file (8000 Hz, mono, 8 bits, four samples of silence), for tests that load sounds.
#pragma once

#include <cstdint>
#include <string>

namespace trevox::test {

inline std::string TinyWave() {
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&w](uint16_t v) {
    w += static_cast<char>(v & 0xFF);
    w += static_cast<char>(v >> 8);
  };
  u32(4 + 8 + 16 + 8 + 4);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  w += "data";
  u32(4);
  return w + std::string(4, '\x80');
}

}  // namespace trevox::test
