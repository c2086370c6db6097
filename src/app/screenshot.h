// Screenshots: the frame just drawn, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevox {

// ARGB rows from the top; false (and a log line) when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);

}  // namespace trevox
