// Making a bonus from the name a surprise brick carries ("Life", "3", "Wall" ...).
#pragma once

#include <string>

namespace trevox {

class Bonus;

// A new bonus of that kind at (x, y), or nullptr when no bonus kind has that name.
Bonus* MakeBonus(const std::string& name, float x, float y);

}  // namespace trevox
