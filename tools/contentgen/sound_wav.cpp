// RIFF/WAVE encoding of generated effects and the file writer shared by the sound and music generators.
#include "contentgen/sound_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace contentgen {

namespace {

// Builds a mono 16-bit PCM wave file in memory and writes finished byte vectors to disk. The small
// Put helpers append to the end of the buffer, low byte first as RIFF requires, so the order of
// calls is the file layout. EncodeWave uses them for the header, the optional chunks and the
// samples, while WriteGeneratedFile knows nothing of the format.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// "LIST" "INFO" "INAM" <title, zero-terminated, padded to even>.
void PutInfoList(std::vector<uint8_t>& out, const std::string& title) {
  std::vector<uint8_t> name(title.begin(), title.end());
  name.push_back(0);
  // The size is taken before padding, because RIFF chunk sizes leave out the pad byte. A
  // four-character title gives 5 here but occupies 6 bytes.
  uint32_t nameSize = static_cast<uint32_t>(name.size());
  if (name.size() % 2) name.push_back(0);
  PutTag(out, "LIST");
  // Counts the INFO tag, the 8-byte INAM header and the padded name, so that a reader skipping the
  // list lands on the next chunk: 18 for a four-character title.
  Put32(out, static_cast<uint32_t>(4 + 8 + name.size()));
  PutTag(out, "INFO");
  PutTag(out, "INAM");
  Put32(out, nameSize);
  out.insert(out.end(), name.begin(), name.end());
}

}  // namespace

std::vector<uint8_t> EncodeWave(const Signal& signal, int rate, const WaveLayout& layout, const std::string& title) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 0);  // patched below
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, layout.extendedFormat ? 18 : 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  // The two extra bytes that make the chunk 18 long: the size of the extension, which is zero.
  if (layout.extendedFormat) Put16(out, 0);
  if (layout.infoList) PutInfoList(out, title);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(signal.size() * 2));
  for (float v : signal) {
    // Clamping first keeps the value within 16 bits, as a larger one would wrap into a loud click.
    // Full scale maps to 32767 and -32767.
    long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  // The RIFF size excludes its own tag and size field, 8 bytes together, and is known only once
  // everything has been appended.
  uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

bool WriteGeneratedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::path target(path);
  // The error code keeps this call from throwing. If the folder is still missing, the open below
  // fails and is reported there.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace contentgen
