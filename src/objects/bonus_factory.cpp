// The bonus kinds by name; a name that matches none releases nothing.
#include "objects/bonus_factory.h"

#include <cstring>

#include "objects/bonus.h"

namespace trevox {
namespace {

struct BonusKind {
  const char* name;
  Bonus* (*make)(float x, float y);
};

// Filled as the bonus kinds are built; until then every surprise brick releases nothing.
constexpr BonusKind kKinds[] = {{"", nullptr}};

}  // namespace

Bonus* MakeBonus(const std::string& name, float x, float y) {
  for (const BonusKind& kind : kKinds)
    if (kind.make && name == kind.name) return kind.make(x, y);
  return nullptr;
}

}  // namespace trevox
