// WaveFile: one .wav file in memory, read from its RIFF chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace trevox {

struct WaveFile {
  uint32_t dataSize = 0;
  std::vector<uint8_t> samples;
  WaveFormat format;  // the first 18 bytes of "fmt "; a 16-byte chunk leaves extraSize 0
  bool loaded = false;
};

// Parses a RIFF/WAVE image: the "fmt " chunk, then the "data" chunk after it. Every chunk must lie
// inside the bytes given; false (and an unloaded wave) on anything else.
bool ParseWave(const uint8_t* bytes, size_t size, WaveFile* out);
bool ReadWaveFile(const std::string& path, WaveFile* out);

}  // namespace trevox
