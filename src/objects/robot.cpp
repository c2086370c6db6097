// Robots: path travel, turning, the sideways sweep, attack rolls, strikes, destruction and the level-end vanish.
#include "objects/robot.h"

#include <algorithm>
#include <cmath>

#include "core/app_log.h"
#include "core/random.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/effects.h"
#include "objects/projectile.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707963f;
// A level line may give a robot any number of hits; beyond this many the row of squares would only run off the
// field and cost a draw each, so the row stops growing there.
constexpr int kMaxSquares = 30;
const float kSparkColour[4] = {0.5f, 0.5f, 1, 0};

float rotationStep() {
  const GameWorld* world = GetWorld();
  return world ? world->params.DRobotRotationAngle : 0.06f;
}

void launch(Projectile* shot) {
  GameWorld* world = GetWorld();
  if (!world || !world->addProjectile(shot)) delete shot;
}

}  // namespace

CRobot::CRobot(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
               float speed, const std::string& name, float width, float height, int hits)
    : CRobot("robot", x, y, z, pathXs, pathYs, speed, name, width, height, hits) {}

CRobot::CRobot(const char* modelBase, float x, float y, float z, const std::vector<float>& pathXs,
               const std::vector<float>& pathYs, float speedValue, const std::string& name, float width,
               float height, int hits)
    : Target(x, y, z, hits) {
  period = 0.03f;
  halfWidth = width * 0.5f;
  extentUp = extentDown = height * 0.5f;
  speed.init(speedValue, 0.02f, 0.03f, speedValue, speedValue);
  pathX = {x};
  pathY = {y};
  if (pathXs.size() != pathYs.size()) Log("CRobot coordinate lengths are not the same");
  // Only whole points make a path: the extra values of the longer list have no partner and are left out.
  size_t points = std::min(pathXs.size(), pathYs.size());
  pathX.insert(pathX.end(), pathXs.begin(), pathXs.begin() + static_cast<long>(points));
  pathY.insert(pathY.end(), pathYs.begin(), pathYs.begin() + static_cast<long>(points));
  setModel(modelBase + name + ".x");
}

void CRobot::followPath(float dt) {
  float s = speed.advance(dt);
  const size_t n = pathX.size();
  size_t i = pathIndex % n, j = (i + 1) % n;
  float dx = pathX[j] - pathX[i], dy = pathY[j] - pathY[i];
  float length = std::sqrt(dx * dx + dy * dy);
  // A segment without length (a repeated point, or no path at all) has no direction: the robot takes the next.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    pathIndex = static_cast<unsigned int>(j);
    return;
  }
  float k = length / s;
  float stepX = dx / k, stepY = dy / k;
  x += stepX;
  y += stepY;
  if (std::fabs(stepX) >= std::fabs(x - pathX[j]) && std::fabs(stepY) >= std::fabs(y - pathY[j])) {
    x = pathX[j];
    y = pathY[j];
    pathIndex = static_cast<unsigned int>(j);
  }
}

void CRobot::update(float dt) { followPath(dt); }

void CRobot::rollAttack() {
  if (RandomInt(1, attackOdds) == 1) tryAttack();
}

void CRobot::onTick(float dt) { rollAttack(); }

void CRobot::tryAttack() {
  const GameWorld* world = GetWorld();
  if (world && world->gameMode != ModeIntermission) attack();
}

void CRobot::turn(float amount) {
  angle += amount;
  if (angle > kTwoPi) angle -= kTwoPi;
}

float CRobot::bounceSlope(float bx, float by) const {
  float dx = bx - x, sy = by < y ? -1.0f : 1.0f;
  if (std::fabs(dx) < 0.5f) return sy * (dx > 0.0f ? 10.0f : -10.0f);
  return sy * 5.0f / dx;
}

void CRobot::render(RenderDevice* device) {
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  // One red square per hit left, in a row above the box, the first centred on its left edge.
  Texture* square = hits > 0 ? FindTexture("redrect.bmp") : nullptr;
  const Matrix facing = SheetRotation(0.0f, -kHalfPi, kHalfPi);
  for (int i = 0; i < std::min(hits, kMaxSquares); ++i)
    DrawTurnedSheetQuad(device, square, facing, x - halfWidth + static_cast<float>(i), y + extentUp + 1.5f, z, 1.0f,
                        1, 1);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
  renderModelWith(device, angle != 0.0f ? MatrixRotationY(angle) : MatrixIdentity());
}

void CRobot::destroy() {
  // Two strikes in one frame (two balls, a ball and a blast) reach a robot before the sweep takes it out:
  // it explodes and scores once.
  if (dead) return;
  GameWorld* world = GetWorld();
  if (world) {
    auto* blastEffect = new ExplosionEffect(x, y, z, "explosionr.bmp", 4.0f * halfWidth, 0.05f);
    if (!world->addEffect(blastEffect)) delete blastEffect;
    world->addScore(scoreValue);
    world->particleSystems.push_back(
        new ParticleSystem(Vec3{x, y, z}, 3.0f, 10.0f, 0.75f, 20, kSparkColour, kSparkColour, "particle.bmp"));
  }
  dead = 1;
  if (world && world->observer) world->observer->onRobotDestroyed(className(), scoreValue);
  PlaySound("robotexplode.wav");
}

void CRobot::onLevelEnd() {
  GameWorld* world = GetWorld();
  if (world && world->walls[0] < x && x < world->walls[2]) {
    auto* appear = new RobotAppearEffect(x, y, z);
    if (!world->addEffect(appear)) delete appear;
  }
  dead = 1;
}

void CRobot::playHitSound() { PlaySound("ballrobot.wav"); }

int CRobot::blast() {
  --hits;
  hit();
  return 0;
}

float CRobot::ballHit(int kind, int side, float slope) {
  playHitSound();
  if (kind == kPlasmaBall)
    destroy();
  else if (kind == kUsualBall)
    hit();
  else
    fireStrike();
  return -slope;
}

CRobotFire::CRobotFire(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
                       float speed, const std::string& name, float width, float height, int hits, int odds)
    : CRobot("robot-fire", x, y, z, pathXs, pathYs, speed, name, width, height, hits) {
  attackOdds = odds;
  scoreValue = 30;
}

void CRobotFire::attack() { launch(new EnemyBullet(x, y - extentDown - 1.0f, z - 4.0f, true)); }

CRobotOkr::CRobotOkr(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
                     float speed, const std::string& name, float width, float height, int hits)
    : CRobotOkr("robot-okr", x, y, z, pathXs, pathYs, speed, name, width, height, hits) {}

CRobotOkr::CRobotOkr(const char* modelBase, float x, float y, float z, const std::vector<float>& pathXs,
                     const std::vector<float>& pathYs, float speed, const std::string& name, float width,
                     float height, int hits)
    : CRobot(modelBase, x, y, z, pathXs, pathYs, speed, name, width, height, hits) {}

void CRobotOkr::onTick(float dt) {
  // The tick's turn is scaled by the frame in which it falls.
  turn(dt / period * rotationStep());
  rollAttack();
}

CRobotBomb::CRobotBomb(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
                       float speed, const std::string& name, float width, float height, int hits, int odds)
    : CRobotOkr("robot-bomb", x, y, z, pathXs, pathYs, speed, name, width, height, hits) {
  attackOdds = odds;
  scoreValue = 30;
}

bool CRobotBomb::inRange() const {
  const GameWorld* world = GetWorld();
  float left = world ? world->walls[0] : 3.0f, right = world ? world->walls[2] : 84.5f;
  float v = speed.speed();
  return v > 0.0f ? x < right + 3.0f * halfWidth : x > left - 3.0f * halfWidth;
}

void CRobotBomb::update(float dt) {
  turn(dt / 0.03f * rotationStep());
  if (inRange()) x += speed.advance(dt);
}

void CRobotBomb::onTick(float dt) {
  if (inRange()) {
    rollAttack();
    return;
  }
  if (RandomInt(1, attackOdds) != 1) return;
  const GameWorld* world = GetWorld();
  float left = world ? world->walls[0] : 3.0f, right = world ? world->walls[2] : 84.5f;
  float v = speed.speed();
  if (RandomInt(1, 2) == 1) {
    x = left - halfWidth;
    if (v < 0.0f) speed.negate();
  } else {
    x = right + halfWidth;
    if (v > 0.0f) speed.negate();
  }
}

void CRobotBomb::attack() { launch(new Bomb(x, y - extentDown - 1.0f, z - 4.0f)); }

}  // namespace trevox
