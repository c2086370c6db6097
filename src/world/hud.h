// Texts of the head-up display.
#pragma once

#include <string>

namespace trevox {

// The level time as whole minutes and seconds, "MM:SS" ("01:15" after 75.4 s).
std::string FormatLevelTime(float seconds);

}  // namespace trevox
