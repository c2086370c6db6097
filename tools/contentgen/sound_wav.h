// Encoding of generated effects as RIFF/WAVE files (mono, 16-bit PCM) and the writing of generated files to disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contentgen/synth.h"

namespace contentgen {

struct WaveLayout {
  bool extendedFormat = false;  // an 18-byte "fmt " chunk (extra size 0) instead of the plain 16 bytes
  bool infoList = false;        // a "LIST"/"INFO" chunk with the name, between "fmt " and "data"
};

// Converts to 16-bit with rounding and saturation; the title goes into the INFO list when one is asked for.
std::vector<uint8_t> EncodeWave(const Signal& signal, int rate, const WaveLayout& layout, const std::string& title);

// Writes the bytes, creating missing folders; false (with a message on stderr) when the file cannot be written.
bool WriteGeneratedFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace contentgen
