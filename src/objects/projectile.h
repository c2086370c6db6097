// Projectile: the shots of the paddle (bullets, missiles, super missiles) and of robots (enemy bullets, bombs).
#pragma once

#include <string>
#include <vector>

#include "objects/game_object.h"
#include "world/speed_regulator.h"

namespace trevox {

class CRobot;

// The paddle's bullet; the base of every shot. All shots fly straight up or down at BulletSpeed.
class Projectile : public ModelObject {
 public:
  // A default shot sits at the origin and makes no sound (tests and list checks).
  Projectile() : Projectile(0.0f, 0.0f, 0.0f, false) {}
  Projectile(float x, float y, float z, bool launchSound);

  void update(float dt) override;
  void render(RenderDevice* device) override;

  virtual int hitBricks(const std::vector<Target*>& list);
  virtual int hitRobots(const std::vector<CRobot*>& list);
  virtual int hitTarget(Target* target);
  virtual void playLaunchSound();

  // The class name the trace and the level tools print ("Missile").
  virtual const char* className() const { return "Projectile"; }
  // True for the robots' shots, which fall on the paddle instead of striking bricks.
  virtual bool hostile() const { return false; }

  SpeedRegulator flySpeed;
  std::string spriteName = "bullet.bmp";

 protected:
  // The first target of the list that hitTarget strikes; targets already destroyed this frame are passed over.
  template <typename T>
  Target* firstStruck(const std::vector<T*>& list) {
    // Striking never adds to or removes from these lists, so an index walk over the live list is safe.
    for (size_t i = 0; i < list.size(); ++i) {
      Target* t = list[i];
      if (!t->dead && hitTarget(t)) return t;
    }
    return nullptr;
  }
  void drawSprite(RenderDevice* device, float width = 0.01f, float height = 0.025f);  // screen fractions
};

class Missile : public Projectile {
 public:
  Missile(float x, float y, float z, bool launchSound);
  void onTick(float dt) override;
  void render(RenderDevice* device) override;
  int hitBricks(const std::vector<Target*>& list) override;
  int hitRobots(const std::vector<CRobot*>& list) override;
  int hitTarget(Target* target) override;
  void playLaunchSound() override;
  const char* className() const override { return "Missile"; }

 protected:
  // Explodes where the struck target stood and ends the missile.
  int explodeAt(float tx, float ty);
  // The first live target of the list that the nose strikes explodes the missile.
  template <class T>
  int explodeOnFirst(const std::vector<T*>& list);
};

// Flies on through everything it destroys, one target per frame, until it leaves the field.
class SuperMissile : public Missile {
 public:
  SuperMissile(float x, float y, float z);
  int hitBricks(const std::vector<Target*>& list) override;
  int hitRobots(const std::vector<CRobot*>& list) override;
  int hitTarget(Target* target) override;
  void playLaunchSound() override;
  const char* className() const override { return "SuperMissile"; }
};

class EnemyBullet : public Projectile {
 public:
  EnemyBullet(float x, float y, float z, bool launchSound);
  void update(float dt) override;
  int collideDevice(Device* device) override;
  void playLaunchSound() override;
  virtual void hitDevice(Device* device);
  void render(RenderDevice* device) override;
  const char* className() const override { return "EnemyBullet"; }
  bool hostile() const override { return true; }

 protected:
  // The dark-rimmed glow that makes a threat stand out; width and height in playfield units.
  void drawThreatGlow(RenderDevice* device, float width, float height);
};

// Not stopped by the shield.
class Bomb : public EnemyBullet {
 public:
  Bomb(float x, float y, float z);
  void render(RenderDevice* device) override;
  void hitDevice(Device* device) override;
  void playLaunchSound() override;
  const char* className() const override { return "Bomb"; }
};

}  // namespace trevox
