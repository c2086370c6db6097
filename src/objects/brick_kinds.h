// The eleven brick kinds: how each reacts to balls, projectiles and explosions.
#pragma once

#include <string>
#include <vector>

#include "objects/brick.h"

namespace trevox {

class HardBrick : public Brick {
 public:
  HardBrick(float x, float y, float z, const std::string& variant, int hits);
};

// Both ways of harming it lead to destroy(): hit() calls it at once, so the hit count kept by the
// base class never delays it.
class BombBrick : public Brick {
 public:
  BombBrick(float x, float y, float z, const std::string& variant);
  void destroy() override;
  void hit() override { destroy(); }
};

class AlwaysBrick : public Brick {
 public:
  AlwaysBrick(float x, float y, float z, const std::string& variant);
  // Empty on purpose of the override: Brick::onRemoved() does not run for this class, so a step
  // added there will not reach it.
  void onRemoved() override {}
  void destroy() override;
  void hit() override {}
  void playHitSound() override;
};

class SurpriseBrick : public Brick {
 public:
  SurpriseBrick(float x, float y, float z, const std::string& variant, const std::string& bonusName);
  void destroy() override;
  void hit() override;
  void releaseBonus();

  // Has to equal a BonusKind name exactly, because MakeBonus returns nullptr for a name without a
  // kind.
  std::string bonusName;
  std::string emptyModelName;
};

class SwitchBrick : public Brick {
 public:
  SwitchBrick(float x, float y, float z, const std::string& variant);
  void hit() override;

  std::vector<std::string> modelQueue;
};

// Adds only a constructor. Hits run through SwitchBrick::hit(), so a change there also alters this
// class and TransparentBrick, but not AnimatedBrick.
class TripleSwitchBrick : public SwitchBrick {
 public:
  TripleSwitchBrick(float x, float y, float z, const std::string& variant);
};

class TransparentBrick : public SwitchBrick {
 public:
  TransparentBrick(float x, float y, float z, const std::string& variant);
};

class AnimatedBrick : public SwitchBrick {
 public:
  AnimatedBrick(float x, float y, float z, const std::string& variant);
  void onTick(float dt) override;
  // Skips SwitchBrick::hit() and takes the hit as a plain brick does.
  void hit() override { Brick::hit(); }
  bool holdsStill() const override { return false; }  // its model changes at every tick

  int frameIndex = 0;
};

class PartialBrick : public Brick {
 public:
  PartialBrick(float x, float y, float z, const std::string& variant);
  void hit() override;
  // Receives the side that was struck, which hit() is not told, so a ball's side can be weighed
  // against damagingSide() here.
  float ballHit(int kind, int side, float slope) override;

  std::vector<std::string> modelQueue;

 protected:
  virtual int damagingSide() const { return kBottomSide; }
  // Halves what is left on each call, so an extent of 4 becomes 2, then 1; the upper extent stays
  // as it was.
  virtual void shrink() { extentDown *= 0.5f; }
};

class InvertedPartialBrick : public PartialBrick {
 public:
  using PartialBrick::PartialBrick;
  void render(RenderDevice* device) override;

 protected:
  // Goes with shrink() below: the side that takes damage and the extent that gives way must stay
  // the same side.
  int damagingSide() const override { return kTopSide; }
  void shrink() override { extentUp *= 0.5f; }
};

class BrotherBrick : public Brick {
 public:
  BrotherBrick(float x, float y, float z, const std::string& variant);
  // Brothers() holds plain pointers, so an entry must not outlive its brick.
  ~BrotherBrick() override;
  void onRefused() override;
  void onTick(float dt) override;
  void destroy() override;
  void hit() override;

  // Destroys every live brother, in list order, and empties the list.
  static void destroyAllBrothers();

  int switched = 0;
};

// The class of a brick by name ("HardBrick"), for traces and level dumps.
const char* BrickClassName(const Brick* brick);

// The live brother bricks of the level.
std::vector<BrotherBrick*>& Brothers();

}  // namespace trevox
