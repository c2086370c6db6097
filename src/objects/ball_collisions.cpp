// Ball against bricks and robots: the box test, faces and corners, pending strikes, and the three kinds' rules.
#include <algorithm>
#include <cmath>

#include "media/animated_model.h"
#include "objects/ball.h"
#include "objects/robot.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

constexpr int kMaxBackSteps = 400;  // see ball.cpp: a bound on backing out along a degenerate path

const float kPlasmaA[4] = {0.5f, 1, 0.5f, 0};
const float kPlasmaB[4] = {0.25f, 1, 0.25f, 0};
const float kFireA[4] = {1, 0, 0, 0};
const float kFireB[4] = {1, 0.5f, 0, 0};

// Whether bounceOffTarget would return 0 for t without touching anything: t is already destroyed, or a gap of
// 0.2 or more lies between the ball at (bx, by) and t's box on one axis. With such a gap there is nothing to back
// out of, and neither face test nor the corner test can pass, so skipping the call changes nothing. The gaps are
// worked out exactly as bounceOffTarget works them out.
bool clearOf(float bx, float by, float R, const Target* t) {
  if (t->dead) return true;
  if (std::fabs(bx - t->x) - R - t->halfWidth >= 0.2f) return true;
  const float H = by < t->y ? t->extentDown : t->extentUp;
  return std::fabs(by - t->y) - R - H >= 0.2f;
}

// The index of the first target of list from `from` on, below `end` and the list's length, that the ball is not
// clear of; that limit when there is none. Most bricks of a full level are clear of every ball at every sub-step,
// so this loop, which calls nothing and keeps the ball's position at hand, is where a scan spends its time.
size_t nextInReach(const Ball& ball, const std::vector<Target*>& list, size_t from, size_t end) {
  const float bx = ball.x, by = ball.y, R = ball.radius;
  Target* const* targets = list.data();
  const size_t limit = std::min(end, list.size());
  size_t i = from;
  while (i < limit && clearOf(bx, by, R, targets[i])) ++i;
  return i;
}

}  // namespace

// The lists are the world's own, walked by index up to the length they had on entry: a target that joins while
// the ball strikes (a robot entering play) is met from the next step on, and none is copied at every step.
void Ball::collideBricks(const std::vector<Target*>& bricks) {
  const size_t n = bricks.size();
  for (size_t i = nextInReach(*this, bricks, 0, n); i < n && i < bricks.size();
       i = nextInReach(*this, bricks, i + 1, n))
    bounceOffTarget(bricks[i]);
  applyBounce();
}

int Ball::bounceOffTarget(Target* t) {
  // A target already destroyed waits for the end-of-frame sweep; striking it again would score it again.
  if (t->dead) return 0;
  const float R = radius, W = t->halfWidth;
  auto extent = [&] { return y < t->y ? t->extentDown : t->extentUp; };
  float H = extent();
  float gx = std::fabs(x - t->x) - R - W, gy = std::fabs(y - t->y) - R - H;
  if (gx > 1.0f && gy > 1.0f) return 0;
  for (int i = 0; i < kMaxBackSteps && gx < 0.0f && gy < 0.0f; ++i) {
    moveAlongPath(-0.2f);
    H = extent();
    gx = std::fabs(x - t->x) - R - W;
    gy = std::fabs(y - t->y) - R - H;
  }
  if (t->x - W < x && x < t->x + W && gy < 0.2f) {
    bounceVertically(t, H, 0.2f);
    return 1;
  }
  if (t->y - H < y && y < t->y + H && gx < 0.2f) {
    bounceSideways(t, W, 0.2f);
    return 1;
  }
  if (gy >= 0.2f || gx >= 0.2f || pendingSide != -1) return 0;
  if (!nearCorner(t, W, H)) return 0;
  return 1;
}

// The ball is near a corner of the box: whether it meets the side or the top or bottom face depends on the
// quadrant it comes from, how it travels, and whether a neighbouring brick closes the face.
bool Ball::nearCorner(Target* t, float W, float H) {
  bool left = x < t->x, right = x > t->x, below = y < t->y, above = y > t->y;
  bool towardsSide;
  if (below && left)
    towardsSide = direction > 0 && slope < 0;
  else if (above && left)
    towardsSide = direction > 0 && slope > 0;
  else if (above && right)
    towardsSide = direction < 0 && slope < 0;
  else if (below && right)
    towardsSide = direction < 0 && slope > 0;
  else
    return false;  // exactly level with or above the centre: no quadrant
  if (towardsSide || GetWorld()->brickNeighbour(t, below))
    bounceSideways(t, W, 0.2f);
  else
    bounceVertically(t, H, 0.2f);
  return true;
}

void Ball::bounceVertically(Target* t, float e, float m) {
  int side = y > t->y ? kTopSide : kBottomSide;
  pendingSlope = strike(side, t);
  pendingSide = side;
  for (int i = 0; i < kMaxBackSteps && std::fabs(y - t->y) - radius - e < 2.0f * m; ++i) moveAlongPath(-0.2f);
}

void Ball::bounceSideways(Target* t, float w, float m) {
  if (x > t->x) {
    pendingSlope = strike(kRightSide, t);
    pendingSide = kRightSide;
    setX(t->x + w + radius + 2.0f * m);
  } else {
    pendingSlope = strike(kLeftSide, t);
    pendingSide = kLeftSide;
    setX(t->x - w - radius - 2.0f * m);
  }
}

float Ball::strike(int side, Target* t) { return t->ballHit(kUsualBall, side, slope); }

void Ball::applyBounce() {
  if (pendingSide == -1) {
    pendingSlope = 0.0f;
    return;
  }
  setSlope(pendingSlope);
  float px = x, py = y;
  switch (pendingSide) {
    case kRightSide:
      direction = 1;
      px = x - radius - 0.01f;
      break;
    case kLeftSide:
      direction = -1;
      px = x + radius + 0.01f;
      break;
    case kTopSide:
      direction = slope > 0.0f ? 1 : -1;
      py = y - radius - 0.01f;
      break;
    default:
      direction = slope > 0.0f ? -1 : 1;
      py = y + radius + 0.01f;
      break;
  }
  sparks(px, py, 7);
  pendingSide = -1;
  pendingSlope = 0.0f;
}

int Ball::touchesRobot(const CRobot* r) {
  float lx = x - r->x, ly = y - r->y;
  if (std::fabs(lx) > 10.0f || std::fabs(ly) > 10.0f || !r->model) return 0;
  const float R = radius, h = std::sqrt(3.0f) / 2.0f;
  float q = (y < r->y ? -1.0f : 1.0f) * R;
  Vec3 right[4] = {{lx - R, ly, 0}, {lx - R * h, ly - q / 2, 0}, {lx - R / 2, ly - q * h, 0}, {lx, ly - q, 0}};
  Vec3 left[4] = {{lx, ly - q, 0}, {lx + R / 2, ly - q * h, 0}, {lx + R * h, ly - q / 2, 0}, {lx + R, ly, 0}};
  const Vec3* points = x > r->x ? right : left;
  const MeshGeometry* mesh = r->model->FirstMesh();
  for (int i = 0; i < 4; ++i)
    if (intersectMesh(mesh, Vec3{lx, ly, 0}, points[i], nullptr)) return 1;
  return 0;
}

void Ball::backOutOfRobot(const CRobot* r) {
  for (int i = 0; i < kMaxBackSteps && touchesRobot(r); ++i) moveAlongPath(-0.2f);
}

void Ball::deflectOffRobot(const CRobot* r) {
  backOutOfRobot(r);
  setSlope(r->bounceSlope(x, y));
  direction = x > r->x ? 1 : -1;
}

void Ball::collideRobots(const std::vector<CRobot*>& robots) {
  for (size_t i = 0, n = robots.size(); i < n && i < robots.size(); ++i) {
    CRobot* r = robots[i];
    if (!touchesRobot(r)) continue;
    deflectOffRobot(r);
    r->hit();
    r->playHitSound();
    return;
  }
}

PlasmaBall::PlasmaBall(float x, float y, float z, float slope, float intercept, int direction, float speed, int held,
                       int frozen)
    : Ball(x, y, z, slope, intercept, direction, speed, held, frozen) {
  setModel("plasmaball.x");
  setColours(kPlasmaA, kPlasmaB);
}

void PlasmaBall::emitTrail() {
  if (GameWorld* world = GetWorld())
    world->particleSystems.push_back(
        new ParticleSystem(Vec3{x, y, z}, 3.0f, 4.0f * radius, 3.5f, 15, trailColourA, trailColourB, "particle.bmp"));
}

void PlasmaBall::collideRobots(const std::vector<CRobot*>& robots) {
  for (size_t i = 0, n = robots.size(); i < n && i < robots.size(); ++i) {
    CRobot* r = robots[i];
    if (!touchesRobot(r)) continue;
    backOutOfRobot(r);
    r->ballHit(kPlasmaBall, kNoSide, 0.0f);
    r->playHitSound();
    return;
  }
}

float PlasmaBall::strike(int side, Target* t) { return t->ballHit(kPlasmaBall, side, slope); }

void PlasmaBall::bounceSideways(Target* t, float, float) { strike(kNoSide, t); }

void PlasmaBall::bounceVertically(Target* t, float, float) { strike(kNoSide, t); }

FireBall::FireBall(float x, float y, float z, float slope, float intercept, int direction, float speed, int held,
                   int frozen)
    : Ball(x, y, z, slope, intercept, direction, speed, held, frozen) {
  setModel("fireball.x");
  setColours(kFireA, kFireB);
}

void FireBall::emitTrail() {
  if (GameWorld* world = GetWorld())
    world->particleSystems.push_back(
        new FlameParticleSystem(Vec3{x, y, z}, 4.0f, radius - 0.5f, 2.0f, 1, trailColourA, trailColourB));
}

void FireBall::collideBricks(const std::vector<Target*>& bricks) {
  GameWorld* world = GetWorld();
  const size_t n = bricks.size();
  for (size_t i = nextInReach(*this, bricks, 0, n); i < n && i < bricks.size();
       i = nextInReach(*this, bricks, i + 1, n)) {
    Target* brick = bricks[i];
    float bx = brick->x, by = brick->y;
    if (bounceOffTarget(brick)) {
      world->sweepDead();
      world->explodeAt(bx, by, true);
      break;
    }
  }
  applyBounce();
}

void FireBall::collideRobots(const std::vector<CRobot*>& robots) {
  for (size_t i = 0, n = robots.size(); i < n && i < robots.size(); ++i) {
    CRobot* r = robots[i];
    if (!touchesRobot(r)) continue;
    deflectOffRobot(r);
    r->ballHit(kFireBall, kNoSide, 0.0f);
    r->playHitSound();
    return;
  }
}

float FireBall::strike(int side, Target* t) { return t->ballHit(kFireBall, side, slope); }

}  // namespace trevox
