// config.ini values and INI-stored records (players.ini, scores.ini) in private-profile semantics.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trevox {

constexpr size_t kSettingSize = 255;  // values hold at most 254 characters

// Value of [section] key of config.ini (current directory) into out; false (and "") when missing or empty.
bool ReadSetting(const char* section, const char* key, char out[kSettingSize]);
// Creates the file, the section or the key as needed; every other line of the file is kept.
void WriteSetting(const char* section, const char* key, const char* value);

// The same on any INI file in the current directory.
bool ReadIniValue(const char* file, const char* section, const char* key, char out[kSettingSize]);
bool WriteIniValue(const char* file, const char* section, const char* key, const char* value);

// Records: every byte as two upper-case hex digits, then the byte sum modulo 256 as two more.
bool ReadRecord(const char* section, const char* key, void* buffer, size_t size, const char* file);
bool WriteRecord(const char* section, const char* key, const void* buffer, size_t size, const char* file);

// Leading-number parse as the settings readers use it: text after the number is ignored, no number reads 0.
float ParseSettingFloat(const char* text);
int ParseSettingInt(const char* text);
std::string FormatSettingFloat(float value);  // "%f"

}  // namespace trevox
