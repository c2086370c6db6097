// Fixed-size records stored as hexadecimal text with a byte-sum check digit pair.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ini_store.h"
#include "core/settings.h"

namespace trevox {
namespace {

// Upper case is what is written; lower case is read too, so a hand-copied value is not lost over its case.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool DecodeByte(std::string_view text, size_t at, uint8_t* out) {
  // Reads two characters without a bounds check, so at + 1 must lie inside text; DecodeRecord's
  // length test ensures that.
  int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return false;
  *out = static_cast<uint8_t>(high * 16 + low);
  return true;
}

}  // namespace

bool ReadRecord(const char* section, const char* key, void* buffer, size_t size, const char* file) {
  std::string text;
  // A null buffer is accepted only for a record of zero bytes.
  if (!section || !key || !file || (!buffer && size > 0)) return false;
  if (!ReadIniRaw(file, section, key, &text)) return false;
  return DecodeRecord(text, buffer, size);
}

bool DecodeRecord(std::string_view text, void* buffer, size_t size) {
  // Two digits for each byte and two for the sum: a 4-byte record is exactly 10 characters, and
  // any other length is refused before a byte is stored.
  if ((!buffer && size > 0) || text.size() != 2 * size + 2) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i) {
    // Bytes land in the buffer as they are decoded, so after a false return it may hold part of a
    // record, or all of one whose sum is wrong.
    if (!DecodeByte(text, 2 * i, &bytes[i])) return false;
    sum = static_cast<uint8_t>(sum + bytes[i]);
  }
  uint8_t stored = 0;
  return DecodeByte(text, 2 * size, &stored) && stored == sum;
}

bool WriteRecord(const char* section, const char* key, const void* buffer, size_t size, const char* file) {
  if (!section || !key || !file || (!buffer && size > 0)) return false;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  std::string text;
  text.reserve(2 * size + 2);
  uint8_t sum = 0;
  auto append = [&text](uint8_t byte) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  };
  for (size_t i = 0; i < size; ++i) {
    append(bytes[i]);
    // The sum wraps at 256: FF and 02 add up to 257, kept as 01, so the text is "FF0201".
    sum = static_cast<uint8_t>(sum + bytes[i]);
  }
  append(sum);
  return WriteIniRaw(file, section, key, text.c_str());
}

uint32_t ReadNamedEntry(const uint8_t* at, char name[32]) {
  // An entry takes 36 bytes: the name in the first 32, of which 31 are read, then the count with
  // its low byte first. 2C 01 00 00 reads as 300.
  std::memcpy(name, at, 31);
  name[31] = '\0';
  return static_cast<uint32_t>(at[32]) | static_cast<uint32_t>(at[33]) << 8 | static_cast<uint32_t>(at[34]) << 16 |
         static_cast<uint32_t>(at[35]) << 24;
}

void WriteNamedEntry(uint8_t* at, const char* name, uint32_t count) {
  // Copies neither a terminator nor padding, so the caller must have zeroed the name field, or the
  // tail of a longer old name is read back.
  std::memcpy(at, name, strnlen(name, 31));
  for (int b = 0; b < 4; ++b) at[32 + b] = static_cast<uint8_t>(count >> (8 * b));
}

}  // namespace trevox
