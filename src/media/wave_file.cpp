// RIFF reading of .wav files, with every chunk size checked against the bytes at hand.
#include "media/wave_file.h"

#include <cstring>

#include "platform/files.h"

namespace trevox {
namespace {

constexpr size_t kChunkHeader = 8;
constexpr size_t kMinFormatBytes = 16;
constexpr size_t kFormatBytes = 18;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Chunk {
  size_t offset = 0;  // of the chunk's contents
  size_t size = 0;
};

// Looks for the chunk `id` among the chunks in [begin, end); chunks are padded to even sizes.
bool FindChunk(const uint8_t* bytes, size_t begin, size_t end, const char* id, Chunk* out) {
  size_t pos = begin;
  while (end - pos >= kChunkHeader) {
    const size_t size = ReadU32(bytes + pos + 4);
    const size_t contents = pos + kChunkHeader;
    if (size > end - contents) return false;  // a chunk running past its container is broken
    if (std::memcmp(bytes + pos, id, 4) == 0) {
      *out = {contents, size};
      return true;
    }
    pos = contents + size + (size & 1);
    if (pos > end) return false;
  }
  return false;
}

WaveFormat DecodeFormat(const uint8_t* p, size_t size) {
  uint8_t raw[kFormatBytes] = {};
  std::memcpy(raw, p, size < kFormatBytes ? size : kFormatBytes);
  WaveFormat f;
  f.formatTag = ReadU16(raw);
  f.channels = ReadU16(raw + 2);
  f.samplesPerSec = ReadU32(raw + 4);
  f.avgBytesPerSec = ReadU32(raw + 8);
  f.blockAlign = ReadU16(raw + 12);
  f.bitsPerSample = ReadU16(raw + 14);
  f.extraSize = ReadU16(raw + 16);
  return f;
}

}  // namespace

bool ParseWave(const uint8_t* bytes, size_t size, WaveFile* out) {
  *out = WaveFile{};
  if (bytes == nullptr || size < kChunkHeader + 4) return false;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  // Writers often get the form's own size wrong; its chunks are still held to the file's end.
  size_t formEnd = kChunkHeader + static_cast<size_t>(ReadU32(bytes + 4));
  if (formEnd > size || formEnd < kChunkHeader + 4) formEnd = size;
  Chunk fmt, data;
  if (!FindChunk(bytes, kChunkHeader + 4, formEnd, "fmt ", &fmt) || fmt.size < kMinFormatBytes) return false;
  const size_t afterFmt = fmt.offset + fmt.size + (fmt.size & 1);
  if (afterFmt > formEnd || !FindChunk(bytes, afterFmt, formEnd, "data", &data)) return false;
  out->format = DecodeFormat(bytes + fmt.offset, fmt.size);
  out->samples.assign(bytes + data.offset, bytes + data.offset + data.size);
  out->dataSize = static_cast<uint32_t>(data.size);
  out->loaded = true;
  return true;
}

bool ReadWaveFile(const std::string& path, WaveFile* out) {
  *out = WaveFile{};
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(NativePath(path), &bytes)) return false;
  return ParseWave(bytes.data(), bytes.size(), out);
}

}  // namespace trevox
