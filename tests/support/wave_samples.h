// The 16-bit samples of a .wav file a test run recorded (--audio-out).
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace trevox::test {

// Every sample of the data chunk, channels interleaved; empty when the file is no 16-bit wave.
inline std::vector<int16_t> WaveSamples(const std::filesystem::path& path) {
  std::string bytes = ReadFile(path);
  std::vector<int16_t> samples;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return samples;
  uint16_t bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) std::memcpy(&bits, bytes.data() + at + 22, 2);
    if (bytes.compare(at, 4, "data") == 0) {
      if (bits != 16) return samples;
      samples.resize(std::min<size_t>(size, bytes.size() - at - 8) / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

}  // namespace trevox::test
