// JSON strings and floats.
#include "core/json_text.h"

#include <charconv>
#include <cstdio>

namespace trevox {

// Writes strings and floats as JSON text, each function working alone on its own buffer.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c >= 0x80) {
      // Two UTF-8 bytes cover everything up to 0xFF: 0xE9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string FloatText(float value) {
  char buf[32];
  // to_chars writes no terminating zero, so result.ptr marks the end.
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace trevox
