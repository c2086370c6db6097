// The bytes of a record as an .ini file stores it (hex digits and a check sum), for tests that read saves back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevox::test {

// The "Data=" value of [section] (of the first one when no section is named) as bytes, its check sum left off;
// empty when there is none.
inline std::vector<uint8_t> RecordBytes(const std::string& ini, const std::string& section = "") {
  size_t at = section.empty() ? 0 : ini.find("[" + section + "]");
  if (at == std::string::npos || (at = ini.find("Data=", at)) == std::string::npos) return {};
  std::string hex = ini.substr(at + 5, ini.find_first_of("\r\n", at) - at - 5);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 2 < hex.size(); i += 2)  // the last pair is the check sum
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The 32-bit little-endian number at a byte offset.
inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace trevox::test
