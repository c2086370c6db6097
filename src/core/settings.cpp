// config.ini and other INI values in fixed buffers, and the number formats the settings use.
#include "core/settings.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/ini_store.h"

namespace trevox {
namespace {

// Reads INI values into buffers of kSettingSize bytes and converts settings between text and
// numbers. ReadSetting, WriteSetting and WriteSettings are bound to config.ini, while ReadIniValue
// and WriteIniValue take any file. The parsers return 0 for text that does not start with a number
// and ignore whatever follows one, so "12abc" reads as 12.
constexpr const char* kConfigFile = "config.ini";

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
  return text;
}

}  // namespace

bool ReadIniValue(const char* file, const char* section, const char* key, char out[kSettingSize]) {
  if (!out) return false;
  // Emptied before the other arguments are checked, so a failed read leaves "" in the buffer.
  out[0] = '\0';
  std::string value;
  if (!file || !section || !key || !ReadIniRaw(file, section, key, &value)) return false;
  // A longer stored value reads cut to what the buffer holds.
  size_t length = std::min(value.size(), kSettingSize - 1);
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  // A key that is present but has an empty value gives false, just like a missing one.
  return length > 0;
}

bool WriteIniValue(const char* file, const char* section, const char* key, const char* value) {
  if (!file || !section || !key) return false;
  // A null value is passed on and removes the key.
  return WriteIniRaw(file, section, key, value);
}

bool ReadSetting(const char* section, const char* key, char out[kSettingSize]) {
  return ReadIniValue(kConfigFile, section, key, out);
}

void WriteSetting(const char* section, const char* key, const char* value) {
  WriteIniValue(kConfigFile, section, key, value);
}

bool WriteSettings(const std::vector<IniChange>& changes) { return WriteIniValues(kConfigFile, changes); }

float ParseSettingFloat(const char* text) {
  if (!text) return 0.0f;
  text = SkipBlanks(text);
  // from_chars does not accept a leading plus sign.
  if (*text == '+') ++text;
  double value = 0.0;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  if (error != std::errc() || end == text) return 0.0f;
  // Infinity, NaN and numbers beyond a float are no usable setting.
  if (!std::isfinite(value) || std::fabs(value) > 3.4028234663852886e38) return 0.0f;
  return static_cast<float>(value);
}

int ParseSettingInt(const char* text) {
  if (!text) return 0;
  text = SkipBlanks(text);
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Saturate instead of overflowing on absurdly long digit runs.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  // The cap is 2147483648, one above INT_MAX, so that "-2147483648" and longer negative runs
  // become exactly INT_MIN; without the minus sign the next line lowers it to INT_MAX.
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string FormatSettingFloat(float value) {
  char buffer[64];
  // Six decimals are written: 0.5 becomes "0.500000", while 0.0000001 becomes "0.000000" and reads
  // back as 0.
  int length = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  if (length >= 0 && static_cast<size_t>(length) < sizeof buffer) return std::string(buffer, length);
  // snprintf's length leaves out the terminator it writes, hence one more byte here and the resize
  // afterwards.
  std::string big(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%f", static_cast<double>(value));
  big.resize(static_cast<size_t>(length));
  return big;
}

}  // namespace trevox
