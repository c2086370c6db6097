// The brick kinds' hit rules, scores, sounds and model sequences.
#include "objects/brick_kinds.h"

#include <algorithm>

#include "core/random.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/effects.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Decides what a strike does to each kind of brick and what it earns. Most kinds override hit,
// destroy or both; those that go on to Brick::destroy get their debris, dead mark and last 5
// points there, while AlwaysBrick and BrotherBrick do all of it themselves. Kinds that change
// their look keep the coming model names in a queue and lose their last hit once it is empty.
// Brothers are tied together by a shared list and the world's count of unswitched ones.
void addScore(int points) {
  if (GetWorld()) GetWorld()->addScore(points);
}

}  // namespace

// The look is chosen once, from the starting hits: 1 gives the plain brick, more give the hard
// one, and later hits leave the model as it is.
HardBrick::HardBrick(float x, float y, float z, const std::string& variant, int hits)
    : Brick(x, y, z, hits, true) {
  setModel(modelFile(hits == 1 ? "brick" : "hardbrick", variant));
}

BombBrick::BombBrick(float x, float y, float z, const std::string& variant) : Brick(x, y, z, 1, true) {
  setModel(modelFile("bombbrick", variant));
}

// Worth 10 points in all, 5 here and 5 in Brick::destroy, which also adds the debris and marks the
// brick dead.
void BombBrick::destroy() {
  addScore(5);
  PlaySound("explode.wav");
  AddExplosionEffect(x, y, z);
  if (GameWorld* world = GetWorld()) world->explodeAt(x, y, false);
  Brick::destroy();
}

// Passing false for counted keeps this brick out of bricksToDestroy, so a level can be completed
// while it still stands.
AlwaysBrick::AlwaysBrick(float x, float y, float z, const std::string& variant) : Brick(x, y, z, 1, false) {
  setModel(modelFile("alwaysbrick", variant));
}

// Brick::destroy is not called, since its 5 points would come on top of these 10.
void AlwaysBrick::destroy() {
  spawnDebris();
  dead = 1;
  addScore(10);
}

void AlwaysBrick::playHitSound() { PlaySound("ballalwaysbrick.wav"); }

SurpriseBrick::SurpriseBrick(float x, float y, float z, const std::string& variant, const std::string& bonusName)
    : Brick(x, y, z, 2, true), bonusName(bonusName), emptyModelName(modelFile("emptysurprisebrick", variant)) {
  setModel(modelFile("surprisebrick", variant));
}

// The brick starts with 2 hits. The first releases the bonus and leaves the empty model with 1
// hit; the second goes through Brick::hit to destroy, which finds hits at 1 and releases nothing
// more.
void SurpriseBrick::hit() {
  if (hits == 1) {
    Brick::hit();
    return;
  }
  if (hits == 2) releaseBonus();
  spawnDebris();
  setModel(emptyModelName);
  --hits;
}

void SurpriseBrick::destroy() {
  // Hits still at 2 means the bonus is inside, so a brick destroyed in one go drops it too.
  // Setting hits to 0 afterwards keeps a repeated call from releasing a second one.
  if (hits == 2) releaseBonus();
  hits = 0;
  addScore(5);
  Brick::destroy();
}

void SurpriseBrick::releaseBonus() {
  GameWorld* world = GetWorld();
  if (!world) return;
  if (Bonus* bonus = MakeBonus(bonusName, x, y)) {
    // A refused bonus is still owned here and has to be deleted.
    if (!world->addBonus(bonus)) delete bonus;
  }
}

SwitchBrick::SwitchBrick(float x, float y, float z, const std::string& variant) : Brick(x, y, z, 1, true) {
  setModel(modelFile("switchbrick2", variant));
  modelQueue = {modelFile("switchbrick1", variant)};
}

// The queue is used from the back. A SwitchBrick shows switchbrick2, takes switchbrick1 on the
// first hit and is destroyed by the second, for 5 points here and 5 in Brick::destroy.
void SwitchBrick::hit() {
  if (!modelQueue.empty()) {
    setModel(modelQueue.back());
    modelQueue.pop_back();
    return;
  }
  addScore(5);
  Brick::hit();
}

TripleSwitchBrick::TripleSwitchBrick(float x, float y, float z, const std::string& variant)
    : SwitchBrick(x, y, z, "") {
  setModel(modelFile("switchbrick3", variant));
  // Pushed behind the switchbrick1 entry that the base constructor queued, so it is taken first:
  // the models run 3, 2, 1 and the third hit destroys.
  modelQueue.push_back(modelFile("switchbrick2", variant));
}

TransparentBrick::TransparentBrick(float x, float y, float z, const std::string& variant)
    : SwitchBrick(x, y, z, "") {
  // Drops the look queued by the SwitchBrick constructor; the first hit then shows
  // transparentbrick and the second destroys.
  modelQueue.clear();
  setModel("");
  modelQueue.push_back(modelFile("transparentbrick", variant));
}

AnimatedBrick::AnimatedBrick(float x, float y, float z, const std::string& variant) : SwitchBrick(x, y, z, variant) {
  // Here the queue is a fixed ring of three frames that onTick indexes, so nothing may be popped
  // from it.
  modelQueue = {modelFile("animatedbrick1", variant), modelFile("animatedbrick2", variant),
                modelFile("animatedbrick3", variant)};
  frameIndex = RandomInt(0, 2);
  // Shown from the start: the level preparation draws bricks before their first tick.
  setModel(modelQueue[0]);
}

void AnimatedBrick::onTick(float dt) {
  setModel(modelQueue[static_cast<size_t>(frameIndex)]);
  frameIndex = (frameIndex + 1) % 3;
  Brick::onTick(dt);
}

PartialBrick::PartialBrick(float x, float y, float z, const std::string& variant) : Brick(x, y, z, 1, true) {
  setModel(modelFile("partialbrick1", variant));
  // Stored last look first: partialbrick2 comes with the first hit, partialbrick3 with the second,
  // and the third destroys.
  modelQueue = {modelFile("partialbrick3", variant), modelFile("partialbrick2", variant)};
}

void PartialBrick::hit() {
  if (!modelQueue.empty()) {
    setModel(modelQueue.back());
    modelQueue.pop_back();
    shrink();
    return;
  }
  addScore(5);
  Brick::hit();
}

float PartialBrick::ballHit(int kind, int side, float slope) {
  // Fire and plasma destroy from any side; the face struck still decides the sound.
  bool usual = kind != kFireBall && kind != kPlasmaBall;
  if (!usual) destroy();
  if (side == damagingSide()) {
    PlaySound("ballrect.wav");
    // Fire and plasma have already destroyed the brick above, so a further hit would count against
    // a dead one.
    if (usual) hit();
  } else {
    PlaySound("ballalwaysbrick.wav");
  }
  return -slope;
}

void InvertedPartialBrick::render(RenderDevice* device) { renderModelWith(device, MatrixRotationZ(3.14159265f)); }

std::vector<BrotherBrick*>& Brothers() {
  static std::vector<BrotherBrick*> brothers;
  return brothers;
}

BrotherBrick::BrotherBrick(float x, float y, float z, const std::string& variant) : Brick(x, y, z, 1, true) {
  if (GetWorld()) ++GetWorld()->unswitchedBrothers;
  Brothers().push_back(this);
  setModel(modelFile("brotherbrick1", variant));
}

// Leaving the list here keeps a deleted brother from being reached through it. If
// destroyAllBrothers has already emptied the list, the erase does nothing.
BrotherBrick::~BrotherBrick() {
  auto& brothers = Brothers();
  brothers.erase(std::remove(brothers.begin(), brothers.end(), this), brothers.end());
}

// Takes back both counts made during construction; the list entry goes with the destructor.
void BrotherBrick::onRefused() {
  Brick::onRefused();
  if (GetWorld() && !switched) --GetWorld()->unswitchedBrothers;
}

// A hit toggles the brother, so a second one undoes the first. When the last unswitched brother is
// switched, the whole group is destroyed, this one included.
void BrotherBrick::hit() {
  GameWorld* world = GetWorld();
  if (!world) return;
  if (switched) {
    setModel("brotherbrick1.x");
    ++world->unswitchedBrothers;
  } else {
    setModel("brotherbrick2.x");
    --world->unswitchedBrothers;
  }
  switched = !switched;
  if (world->unswitchedBrothers == 0) destroyAllBrothers();
}

void BrotherBrick::onTick(float dt) {
  // Catches a count that reached zero without a hit, for instance when the last unswitched brother
  // was refused.
  if (GetWorld() && GetWorld()->unswitchedBrothers == 0) destroyAllBrothers();
  Brick::onTick(dt);
}

void BrotherBrick::destroy() {
  // The dead mark is set before anything that can lead back here, so a brother scores and drops
  // debris once however often it is reached.
  if (dead) return;
  dead = 1;
  GameWorld* world = GetWorld();
  // A switched brother already left the count when it was hit. Taking an unswitched one off may
  // bring the count to zero, and then the rest of the group goes too.
  if (world && world->unswitchedBrothers > 0 && !switched) --world->unswitchedBrothers;
  addScore(10);
  if (world && world->unswitchedBrothers == 0) destroyAllBrothers();
  spawnDebris();
}

void BrotherBrick::destroyAllBrothers() {
  // Destroying a brother may come back here; work on a copy so the walk is never disturbed.
  std::vector<BrotherBrick*> brothers;
  // The swap also empties the shared list, so a nested call from destroy finds no one and the
  // recursion ends.
  brothers.swap(Brothers());
  for (BrotherBrick* brother : brothers) brother->destroy();
}

// Derived kinds are tested before the kinds they are built on.
const char* BrickClassName(const Brick* brick) {
  if (dynamic_cast<const TripleSwitchBrick*>(brick)) return "TripleSwitchBrick";
  if (dynamic_cast<const TransparentBrick*>(brick)) return "TransparentBrick";
  if (dynamic_cast<const AnimatedBrick*>(brick)) return "AnimatedBrick";
  // Must stay below the three kinds built on SwitchBrick, as PartialBrick must stay below its
  // inverted form; the remaining kinds could stand in any order.
  if (dynamic_cast<const SwitchBrick*>(brick)) return "SwitchBrick";
  if (dynamic_cast<const InvertedPartialBrick*>(brick)) return "InvertedPartialBrick";
  if (dynamic_cast<const PartialBrick*>(brick)) return "PartialBrick";
  if (dynamic_cast<const HardBrick*>(brick)) return "HardBrick";
  if (dynamic_cast<const BombBrick*>(brick)) return "BombBrick";
  if (dynamic_cast<const AlwaysBrick*>(brick)) return "AlwaysBrick";
  if (dynamic_cast<const SurpriseBrick*>(brick)) return "SurpriseBrick";
  if (dynamic_cast<const BrotherBrick*>(brick)) return "BrotherBrick";
  // A null pointer ends up here as well, because dynamic_cast turns null into null.
  return "Brick";
}

}  // namespace trevox
