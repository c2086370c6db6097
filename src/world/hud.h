// Texts of the head-up display.
#pragma once

#include <string>

namespace trevox {

// The level time as whole minutes and seconds, "MM:SS" ("01:15" after 75.4 s).
std::string FormatLevelTime(float seconds);
// A figure of the panel as a whole number: cut toward zero, held within what an int holds, 0 for no number.
int ShownNumber(float value);

}  // namespace trevox
