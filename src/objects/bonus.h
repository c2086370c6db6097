// Bonus: the falling capsules released by surprise bricks, and the table of their sixteen kinds.
#pragma once

#include <string>

#include "objects/game_object.h"
#include "world/speed_regulator.h"

namespace trevox {

class GameWorld;

// What tells one kind of capsule from another: its name in the level files, its looks, sound, message and effect.
struct BonusKind {
  const char* name;          // the bonusName of the releasing surprise brick ("Life", "3", "Wall" ...)
  const char* model;         // "lifebonus.x"
  const char* sound;         // "lifebonus.wav"
  const char* messageKey;    // language key of the message line, or null when `message` is shown as it stands
  const char* message;       // the message shown when there is no key
  void (*effect)(GameWorld& world);
};

class Bonus : public ModelObject {
 public:
  Bonus(const BonusKind& kind, float x, float y);

  void onTick(float dt) override;
  void update(float dt) override;
  void render(RenderDevice* device) override;
  // 1 when the capsule touches any of the paddle's three parts: it scores, applies and removes itself.
  int collideDevice(Device* device) override;

  // Sound, message line, then the kind's effect on the game.
  virtual void apply();
  // Hands the capsule to the world for removal; it is deleted once the pass that called this has ended.
  virtual void removeSelf();

  const BonusKind& kind() const { return *kind_; }
  // The message line as the player sees it: the language text of the key, or the kind's own word.
  std::string messageText() const;

  float swingStep = 3.14159265f / 100.0f;
  float swingAngle = 0.0f;
  SpeedRegulator fall;
  float glowStep = 0.1f;
  float glowSize = 6.5f;

 private:
  bool touches(const ModelObject* part, float lx, float ly, float lz) const;

  const BonusKind* kind_;
};

}  // namespace trevox
