// config.ini values and INI-stored records (players.ini, scores.ini) in private-profile semantics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_store.h"

namespace trevox {

constexpr size_t kSettingSize = 255;  // values hold at most 254 characters

// Value of [section] key of config.ini (current directory) into out; false (and "") when missing or empty.
// Names match without regard to letter case, blanks around the value are dropped, longer values are cut to
// 254 characters; the first of repeated keys wins. Lines holding NUL bytes (binary junk) are never read.
bool ReadSetting(const char* section, const char* key, char out[kSettingSize]);
// Creates the file, the section or the key as needed; every other line of the file is kept byte for byte,
// junk lines too. Line breaks in names and values become blanks, so one write is one
// line. A null value removes the key. A file that exists but cannot be read is left untouched (logged).
void WriteSetting(const char* section, const char* key, const char* value);

// Several config.ini values in one atomic replace; false when none was written.
bool WriteSettings(const std::vector<IniChange>& changes);

// The same on any INI file in the current directory.
bool ReadIniValue(const char* file, const char* section, const char* key, char out[kSettingSize]);
bool WriteIniValue(const char* file, const char* section, const char* key, const char* value);

// Records: every byte as two upper-case hex digits, then the byte sum modulo 256 as two more. Reading also
// accepts lower-case digits; any other length, a non-hex character or a wrong sum fails.
bool ReadRecord(const char* section, const char* key, void* buffer, size_t size, const char* file);
bool WriteRecord(const char* section, const char* key, const void* buffer, size_t size, const char* file);
// The decoding ReadRecord applies to a stored value (already trimmed), for readers of text held elsewhere.
bool DecodeRecord(std::string_view text, void* buffer, size_t size);
// One named entry of a record (the high-score tables, the own missions' progress): 31 bytes of name, zero-padded,
// a zero byte, then a 32-bit little-endian count. Reading ends the name at byte 31 whatever the file holds.
constexpr size_t kNamedEntrySize = 36;
uint32_t ReadNamedEntry(const uint8_t* at, char name[32]);
void WriteNamedEntry(uint8_t* at, const char* name, uint32_t count);

// Leading-number parse as the settings readers use it: text after the number is ignored, no number reads 0.
// Infinity, NaN and floats out of range read 0 too; integers out of range saturate.
float ParseSettingFloat(const char* text);
int ParseSettingInt(const char* text);
std::string FormatSettingFloat(float value);  // "%f"

}  // namespace trevox
