// What caught bonuses do to the game: lives, ball speed, count and kind, paddle size, weapon, magnet,
// shield and the bottom wall.
#include <cmath>

#include "objects/ball.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Applies bonus effects to the balls, paddle and walls of the world. Splitting and changing kind
// both build new balls, which must be accepted by addObject before they enter the balls list; a
// refused one is deleted here. The current ballKind decides what later splits create. Paddle
// effects do nothing while there is no device.
constexpr float kPi = 3.14159265358979f;

Ball* makeBall(int kind, float x, float y, float slope, float intercept, float speed) {
  float z = deviceDepth - 4.0f;
  switch (kind) {
    case kFireBall: return new FireBall(x, y, z, slope, intercept, 1, speed, 0, 0);
    case kPlasmaBall: return new PlasmaBall(x, y, z, slope, intercept, 1, speed, 0, 0);
    default: return new Ball(x, y, slope, intercept, speed, 0, 0);
  }
}

// Carries position, path, speed and the held and frozen states over, so only the kind changes in
// play.
Ball* replaceBall(int kind, const Ball* b) {
  switch (kind) {
    case kFireBall:
      return new FireBall(b->x, b->y, b->z, b->slope, b->intercept, b->direction, b->currentSpeed(), b->held, b->frozen);
    case kPlasmaBall:
      return new PlasmaBall(b->x, b->y, b->z, b->slope, b->intercept, b->direction, b->currentSpeed(), b->held,
                            b->frozen);
    default:
      return new Ball(b->x, b->y, b->z, b->slope, b->intercept, b->direction, b->currentSpeed(), b->held, b->frozen);
  }
}

}  // namespace

void GameWorld::addLife() { setLives(lives + 1); }

void GameWorld::slowBalls() {
  for (Ball* ball : balls) ball->slowDown(params.SlowBonus);
}

void GameWorld::speedBalls() {
  for (Ball* ball : balls) ball->speedUp(params.FastBonus);
}

void GameWorld::splitBall(int n) {
  if (balls.empty()) return;
  Ball* b = balls.front();
  if (b->frozen) return;
  if (b->held) {
    // A held ball splits later, so requests are merged. n counts the original ball too, hence each
    // further request adds n - 1: 3 followed by 2 leaves 4 pending.
    pendingBallSplit = pendingBallSplit == 0 ? n : pendingBallSplit + n - 1;
    return;
  }
  float a = std::atan2(b->slope, 1.0f);
  // The slope alone gives an angle in the right half circle; a ball travelling the other way needs
  // half a turn more.
  if (b->direction == -1) a += kPi;
  if (n <= 1) return;
  // The original keeps its heading and n - 1 new balls share the rest of the circle: n = 3 puts
  // them 120 degrees apart.
  float step = 2.0f * kPi / static_cast<float>(n);
  for (int i = 0; i < n - 1; ++i) {
    a += step;
    if (a > 2.0f * kPi) a -= 2.0f * kPi;
    float s;
    if (std::fabs(a - kPi / 2.0f) < 0.1f)
      s = 10.0f;
    else if (std::fabs(a - 4.712389f) < 0.1f)
      s = -10.0f;
    else
      s = std::tan(a);
    // The intercept makes the new line pass through the old ball's position: slope 1, intercept 2
    // and x = 3 give y = 5, so a new slope of 0 needs intercept 5.
    Ball* ball = makeBall(ballKind, b->x, b->y, s, (b->slope - s) * b->x + b->intercept, b->currentSpeed());
    if (kPi / 2.0f < a && a < 3.0f * kPi / 2.0f) ball->reverseDirection();
    if (!addObject(ball)) {
      delete ball;
      // Balls added in earlier rounds stay in play when the object list refuses this one.
      return;
    }
    balls.push_back(ball);
  }
}

void GameWorld::shrinkPaddle() {
  if (device && device->shrink()) releaseBalls();
}

void GameWorld::growPaddle() {
  if (device && device->grow()) releaseBalls();
}

void GameWorld::changeBallKind(int kind) {
  // Set even when there are no balls, or when replacements are refused.
  ballKind = kind;
  // A ball whose replacement the full object list refuses stays in play as it is: dropping it would leave
  // no ball to lose and no way to end the level.
  std::vector<Ball*> replaced, retired;
  for (Ball* old : balls) {
    Ball* ball = replaceBall(kind, old);
    if (addObject(ball)) {
      replaced.push_back(ball);
      retired.push_back(old);
    } else {
      delete ball;
      replaced.push_back(old);
    }
  }
  // Old balls are destroyed only after the loop, which still walks the list pointing at them.
  for (Ball* old : retired) destroyObject(old);
  balls = replaced;
}

void GameWorld::armPaddle(int weapon) {
  if (!device) return;
  if (weapon == kGuns) device->armGuns();
  if (weapon == kMissiles) device->armMissiles();
  if (weapon == kSuperMissiles) device->armSuperMissiles();
}

void GameWorld::giveMagnet() {
  if (device) device->setMagnet(1);
}

void GameWorld::giveShield() {
  if (device) device->setShield(1);
}

void GameWorld::addBottomWall() {
  // The size check stops a repeated bonus from adding a second bottom wall.
  if (walls.size() == 3) walls.push_back(5.0f);
}

void GameWorld::removeBottomWall() {
  if (walls.size() == 4) walls.pop_back();
}

}  // namespace trevox
