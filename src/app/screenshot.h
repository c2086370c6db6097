// Screenshots: the frame just drawn, written as PNG, by scripts and by the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevox {

class RenderDevice;

// ARGB rows from the top; false (and a log line) when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height);

// The player's screenshot (F12): the frame just drawn as "trevox-YYYYMMDD-HHMMSS.png" (a number added when that
// name is taken) in the screenshots folder, created when missing; the path is logged. Empty on failure.
std::string SaveScreenshot(RenderDevice& device);

}  // namespace trevox
