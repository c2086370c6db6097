// Making a bonus from the name a surprise brick carries ("Life", "3", "Wall" ...), and the table of kinds.
#pragma once

#include <span>
#include <string>

namespace trevox {

class Bonus;
struct BonusKind;

// The sixteen kinds in the order of the level keywords.
std::span<const BonusKind> BonusKinds();

// The kind of that exact name, or nullptr.
const BonusKind* FindBonusKind(const std::string& name);

// A new bonus of that kind at (x, y), or nullptr when no bonus kind has that name.
Bonus* MakeBonus(const std::string& name, float x, float y);

}  // namespace trevox
