// The shots: straight flight in half-unit sub-steps, the strike tests against bricks and robots, the paddle hit.
#include "objects/projectile.h"

#include <algorithm>
#include <cmath>

#include "media/animated_model.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/device.h"
#include "objects/robot.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

// Flies the shots and decides what they strike. A paddle shot climbs in update by short sub-steps,
// testing bricks and then robots after each; the virtual hitBricks, hitRobots and hitTarget let
// each kind choose its reach, its strength and whether it survives the strike. Robots' shots fall
// instead and meet the paddle only through collideDevice. Shots end by being handed to the world's
// killProjectile, after which the code returns at once.
constexpr float kSubStep = 0.5f;
const float kSmokeA[4] = {1, 0, 0, 0};
const float kSmokeB[4] = {1, 0.5f, 0, 0};
const float kSparkColour[4] = {0.5f, 1, 0, 0};

float bulletSpeed() {
  const GameWorld* world = GetWorld();
  return world ? world->params.BulletSpeed : 0.1f;
}

// Takes ownership: the system goes into the world's list, or is deleted here when there is no
// world, so a caller must not keep using it.
void addParticles(ParticleSystem* system) {
  if (GameWorld* world = GetWorld())
    world->particleSystems.push_back(system);
  else
    delete system;
}

void kill(Projectile* shot) {
  if (GameWorld* world = GetWorld()) world->killProjectile(shot);
}

}  // namespace

Projectile::Projectile(float x, float y, float z, bool launchSound) {
  this->x = x;
  this->y = y;
  this->z = z;
  period = 0.01f;
  float speed = bulletSpeed();
  flySpeed.init(speed, 0.01f, 0.03f, speed, speed);
  if (launchSound) PlaySound("bullet.wav");
}

void Projectile::update(float dt) {
  GameWorld* world = GetWorld();
  if (!world) return;
  float dist = flySpeed.advance(dt);
  // Written as a negated test so that a distance that is not a number ends here as well as zero or
  // less.
  if (!(dist > 0.0f)) return;
  const float ceiling = world->walls[1] + 10.0f;
  do {
    // A frame's distance of 1.2 is flown as 0.5, 0.5 and 0.2, with strike tests after each, so a
    // fast shot does not jump over a thin target.
    y += std::min(dist, kSubStep);
    if (y > ceiling) {
      world->killProjectile(this);
      return;
    }
    // Any strike ends this frame's flight. A super missile is still alive then and goes on next
    // frame, which limits it to one target a frame.
    if (hitBricks(world->bricks)) return;
    if (hitRobots(world->robots)) return;
    dist -= kSubStep;
  } while (dist > 0.0f);
}

int Projectile::hitBricks(const std::vector<Target*>& list) {
  if (!firstStruck(list)) return 0;
  kill(this);
  return 1;
}

int Projectile::hitRobots(const std::vector<CRobot*>& list) {
  if (!firstStruck(list)) return 0;
  kill(this);
  return 1;
}

int Projectile::hitTarget(Target* t) {
  const float w = t->halfWidth;
  // The vertical gap to the target's edge, negative inside it. With the target at 50 and
  // extentDown 2, a shot at 47.95 has a gap of 0.05 and strikes; at 47.5 the gap is 0.5 and it
  // does not.
  float dy = std::fabs(y - t->y) - t->extentDown;
  // Only a quick way out for distant targets; the stricter test below decides.
  if (std::fabs(x - t->x) - w > 1.0f && dy > 1.0f) return 0;
  if (!(t->x - w < x && x < t->x + w && dy < 0.1f)) return 0;
  t->ballHit(kUsualBall, kBottomSide, 0.0f);
  return 1;
}

void Projectile::playLaunchSound() { PlaySound("bullet.wav"); }

void Projectile::drawSprite(RenderDevice* device, float width, float height) {
  Vec3 p = playfieldToScreen(Vec3{x, y, z});
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  // Both factors are One, so the sprite's colours are added to the picture and its black parts
  // leave no trace.
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  DrawSprite(device, FindTexture(spriteName.c_str()), p.x, p.y, width, height, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

void Projectile::render(RenderDevice* device) { drawSprite(device); }

// The base is told to stay silent, otherwise the bullet's sound would play along with the
// missile's own.
Missile::Missile(float x, float y, float z, bool launchSound) : Projectile(x, y, z, false) {
  if (launchSound) PlaySound("missile.wav");
  setModel("missile.x");
}

// Each tick leaves a separate flame system 2 units below the centre; step allows one tick a frame
// at most, so a slow frame leaves a thinner trail.
void Missile::onTick(float dt) {
  addParticles(new FlameParticleSystem(Vec3{x, y - 2.0f, z}, 3.0f, 0.5f, 13.5f, 1, kSmokeA, kSmokeB));
}

void Missile::render(RenderDevice* device) { ModelObject::render(device); }

int Missile::explodeAt(float tx, float ty) {
  if (GameWorld* world = GetWorld()) world->explodeAt(tx, ty, true);
  kill(this);
  return 1;
}

template <class T>
int Missile::explodeOnFirst(const std::vector<T*>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    Target* t = list[i];
    if (t->dead) continue;
    // The blast is centred where the target stood before the strike could move it.
    float tx = t->x, ty = t->y;
    if (hitTarget(t)) return explodeAt(tx, ty);
  }
  return 0;
}

int Missile::hitBricks(const std::vector<Target*>& list) { return explodeOnFirst(list); }

int Missile::hitRobots(const std::vector<CRobot*>& list) { return explodeOnFirst(list); }

int Missile::hitTarget(Target* t) {
  // The nose is 5 units above the missile's centre.
  const float w = t->halfWidth;
  float dy = std::fabs(y + 5.0f - t->y) - t->extentDown;
  if (std::fabs(x - t->x) - w > 1.0f && dy > 1.0f) return 0;
  // The nose reaches half a unit past each side: a target with halfWidth 3 is struck up to 3.5
  // from its centre.
  if (!(std::fabs(x - t->x) < w + 0.5f && dy < 0.1f)) return 0;
  // A fire strike destroys a basic target outright, but plain and fire robots ignore it. The
  // return is 1 either way, so the missile still explodes.
  t->ballHit(kFireBall, kBottomSide, 0.0f);
  return 1;
}

void Missile::playLaunchSound() { PlaySound("missile.wav"); }

SuperMissile::SuperMissile(float x, float y, float z) : Missile(x, y, z, false) {
  PlaySound("supermissile.wav");
  setModel("supermissile.x");
}

// There is no kill here, so the missile outlives the strike; firstStruck passes over targets
// already dead, so it does not stick on one it has destroyed.
int SuperMissile::hitBricks(const std::vector<Target*>& list) { return firstStruck(list) ? 1 : 0; }

int SuperMissile::hitRobots(const std::vector<CRobot*>& list) { return firstStruck(list) ? 1 : 0; }

int SuperMissile::hitTarget(Target* t) {
  // This 0.2 adds to the 0.5 below: halfWidth 3 gives a reach of 3.7.
  const float w = t->halfWidth + 0.2f;
  float dy = std::fabs(y + 5.0f - t->y) - t->extentDown;
  if (std::fabs(x - t->x) - w > 1.0f && dy > 1.0f) return 0;
  if (!(std::fabs(x - t->x) < w + 0.5f && dy < 0.1f)) return 0;
  t->ballHit(kPlasmaBall, kNoSide, 0.0f);
  return 1;
}

void SuperMissile::playLaunchSound() { PlaySound("supermissile.wav"); }

EnemyBullet::EnemyBullet(float x, float y, float z, bool launchSound) : Projectile(x, y, z, false) {
  if (launchSound) PlaySound("enemybullet.wav");
  spriteName = "enemybullet.bmp";
}

// Replaces the climbing update completely, so bricks and robots are never tested and the shot
// simply ends below y 0.
void EnemyBullet::update(float dt) {
  float dist = flySpeed.advance(dt);
  if (!(dist > 0.0f)) return;
  do {
    y -= std::min(dist, kSubStep);
    if (y < 0.0f) {
      kill(this);
      return;
    }
    dist -= kSubStep;
  } while (dist > 0.0f);
}

int EnemyBullet::collideDevice(Device* device) {
  if (dead || !device || !device->top) return 0;
  float lx = x - device->x(), ly = y - device->y();
  // Well clear of the paddle (whose biggest top part is 20 wide): no mesh test needed.
  if (std::fabs(lx) > 12.0f || std::fabs(ly) > 5.0f) return 0;
  const AnimatedModel* model = device->top->model;
  if (!model || !intersectMesh(model->FirstMesh(), Vec3{lx, ly, 0.0f}, Vec3{lx - 1.0f, ly, 0.0f}, nullptr)) return 0;
  // The strike comes before the kill because hitDevice still reads the shot's position for its
  // sparks.
  hitDevice(device);
  kill(this);
  return 1;
}

void EnemyBullet::hitDevice(Device* device) {
  addParticles(new ParticleSystem(Vec3{x, y, z}, 2.0f, 7.0f, 0.75f, 5, kSparkColour, kSparkColour, "particle.bmp"));
  device->takeHit(1);
}

void EnemyBullet::playLaunchSound() { PlaySound("enemybullet.wav"); }

void EnemyBullet::drawThreatGlow(RenderDevice* device, float width, float height) {
  Vec3 p = playfieldToScreen(Vec3{x, y, z});
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  // Blending by alpha lets the glow's dark rim darken what lies behind it, which the additive
  // blending of drawSprite could not do.
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture("threatglow.tga"), p.x, p.y, width / 110.0f, height / 90.0f, 0.0f, 0.0f, 1.0f, 1.0f,
             0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

void EnemyBullet::render(RenderDevice* device) {
  // Twice a paddle shot's size, on its glow: the player must see what is coming.
  drawThreatGlow(device, 4.5f, 5.0f);
  // These are screen fractions, about 2.2 by 4.5 playfield units, so the sprite fits within the
  // glow of 4.5 by 5 drawn before it.
  drawSprite(device, 0.02f, 0.05f);
}

Bomb::Bomb(float x, float y, float z) : EnemyBullet(x, y, z, false) {
  PlaySound("enemybomb.wav");
  setModel("bomb.x");
}

void Bomb::render(RenderDevice* device) {
  drawThreatGlow(device, 8.0f, 8.0f);
  ModelObject::render(device);
}

// Passes 0 where the bullet passes 1, which is how the paddle can tell a bomb from a bullet, and
// adds no sparks.
void Bomb::hitDevice(Device* device) { device->takeHit(0); }

void Bomb::playLaunchSound() { PlaySound("enemybomb.wav"); }

}  // namespace trevox
