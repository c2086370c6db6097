// The sixteen bonus kinds by name, each with its looks, sound, message and effect; a name that matches none
// releases nothing.
#include "objects/bonus_factory.h"

#include "objects/bonus.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// The Shield and Wall lines show their own word in every language.
constexpr BonusKind kKinds[] = {
    {"Life", "lifebonus.x", "lifebonus.wav", "Life", nullptr, [](GameWorld& w) { w.addLife(); }},
    {"Slow", "slowbonus.x", "slowbonus.wav", "Slow", nullptr, [](GameWorld& w) { w.slowBalls(); }},
    {"Fast", "fastbonus.x", "fastbonus.wav", "Fast", nullptr, [](GameWorld& w) { w.speedBalls(); }},
    {"3", "3bonus.x", "3bonus.wav", "3balls", nullptr, [](GameWorld& w) { w.splitBall(3); }},
    {"7", "7bonus.x", "7bonus.wav", "7balls", nullptr, [](GameWorld& w) { w.splitBall(7); }},
    {"Small", "smallbonus.x", "smallbonus.wav", "Smaller", nullptr, [](GameWorld& w) { w.shrinkPaddle(); }},
    {"Big", "bigbonus.x", "bigbonus.wav", "Bigger", nullptr, [](GameWorld& w) { w.growPaddle(); }},
    {"UsualBall", "usualballbonus.x", "usualballbonus.wav", "UsualBall", nullptr,
     [](GameWorld& w) { w.changeBallKind(kUsualBall); }},
    {"Plasma", "plasmabonus.x", "plasmabonus.wav", "PlasmaBall", nullptr,
     [](GameWorld& w) { w.changeBallKind(kPlasmaBall); }},
    {"FireBall", "fireballbonus.x", "fireballbonus.wav", "FireBall", nullptr,
     [](GameWorld& w) { w.changeBallKind(kFireBall); }},
    {"Bullet", "bulletbonus.x", "bulletbonus.wav", "Bullet", nullptr, [](GameWorld& w) { w.armPaddle(kGuns); }},
    {"Missile", "missilebonus.x", "missilebonus.wav", "Missile", nullptr, [](GameWorld& w) { w.armPaddle(kMissiles); }},
    {"SuperMissile", "supermissilebonus.x", "supermissilebonus.wav", "SuperMissile", nullptr,
     [](GameWorld& w) { w.armPaddle(kSuperMissiles); }},
    {"Magnet", "magnetbonus.x", "magnetbonus.wav", "Magnet", nullptr, [](GameWorld& w) { w.giveMagnet(); }},
    {"Shield", "shieldbonus.x", "shieldbonus.wav", nullptr, "Shield", [](GameWorld& w) { w.giveShield(); }},
    {"Wall", "wallbonus.x", "wallbonus.wav", nullptr, "Wall", [](GameWorld& w) { w.addBottomWall(); }},
};

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and no entry is
// copied.
std::span<const BonusKind> BonusKinds() { return kKinds; }

// Scans the table from the top and compares whole strings, case included, so "life" does not find
// "Life". The pointer leads into the static table: a bonus can hold on to it for as long as it
// lives, and the caller must not delete it.
const BonusKind* FindBonusKind(const std::string& name) {
  for (const BonusKind& kind : kKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

// The bonus is allocated here and belongs to the caller until something else takes it over:
// SurpriseBrick::releaseBonus offers it to the world and deletes it when it is refused. A null
// result is a normal outcome, so test it before use.
Bonus* MakeBonus(const std::string& name, float x, float y) {
  const BonusKind* kind = FindBonusKind(name);
  // Bonus stores the address of the kind it is given, not a copy, which works because the table
  // entry outlives it.
  return kind ? new Bonus(*kind, x, y) : nullptr;
}

}  // namespace trevox
