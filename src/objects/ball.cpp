// Ball: movement in sub-steps, walls, the paddle, and the kinds' shared construction and drawing.
#include "objects/ball.h"

#include <cmath>

#include "core/random.h"
#include "media/animated_model.h"
#include "objects/device.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

constexpr float kTwoPi = 6.28318530718f;
// Backing out of a paddle or a target moves 0.2 a round; this bound (80 units) ends the rounds where a
// degenerate path would never leave (a flat path backing out of a face it meets from above).
constexpr int kMaxBackSteps = 400;

const float kSparkColour[4] = {0.5f, 0.5f, 1, 0};

float param(float GameplayParams::*field, float fallback) {
  const GameWorld* world = GetWorld();
  return world ? world->params.*field : fallback;
}

}  // namespace

// The point (x, y) should lie on y = slope * x + intercept: the first step recomputes y from the
// line, and a mismatched intercept would make the ball jump.
Ball::Ball(float x, float y, float slope, float intercept, float speedValue, int held, int frozen)
    : held(held), frozen(frozen), slope(slope), intercept(intercept) {
  this->x = x;
  this->y = y;
  z = deviceDepth - 4.0f;
  initCommon(speedValue);
}

Ball::Ball(float x, float y, float z, float slope, float intercept, int direction, float speedValue, int held,
           int frozen)
    : held(held), frozen(frozen), slope(slope), intercept(intercept), direction(direction) {
  this->x = x;
  this->y = y;
  this->z = z;
  initCommon(speedValue);
}

void Ball::initCommon(float speedValue) {
  period = 0.01f;
  speed.init(speedValue, 0.01f, 5.0f * param(&GameplayParams::DBallSpeed, 0.01f),
             param(&GameplayParams::MaxBallSpeed, 1.2f), param(&GameplayParams::MinBallSpeed, 0.1f));
  setModel("ball.x");
}

void Ball::setColours(const float a[4], const float b[4]) {
  for (int i = 0; i < 4; ++i) {
    trailColourA[i] = a[i];
    trailColourB[i] = b[i];
  }
}

void Ball::sparks(float sx, float sy, float scatter) {
  if (GameWorld* world = GetWorld())
    world->particleSystems.push_back(
        new ParticleSystem(Vec3{sx, sy, z}, 2.0f, scatter, 0.75f, 5, kSparkColour, kSparkColour, "particle.bmp"));
}

// Turns the path about the ball's current position. A slope beyond 0.1 in size is taken as given,
// capped at 10; a smaller one, such as the 0 passed by walls, asks for a mirror image with a small
// random change r. With r = 0.1, slope 2 becomes -2.1, while a steep 12 becomes -11.9.
void Ball::setSlope(float s) {
  float r = RandomInt(0, 2) * 0.1f;
  if (s > 10.0f) s = 10.0f;
  float k = slope, next;
  if (std::fabs(s) > 0.1f)
    next = s;
  else if (std::fabs(k) < 10.0f)
    next = k >= 0.0f ? -(k + r) : -k + r;
  else
    next = k >= 0.0f ? r - k : -k - r;
  // Keeps y unchanged at this x. For slope 2, intercept 1 and x = 3, y is 7; with the new slope
  // -2.1 the intercept becomes 13.3, and -6.3 + 13.3 is 7 again.
  intercept = (k - next) * x + intercept;
  slope = next;
}

// d is a length along the path, negative to go back. At slope 0.75 and direction 1, d = 1 moves x
// by 0.8 and y by 0.6.
void Ball::moveAlongPath(float d) {
  x += d * static_cast<float>(direction) / std::sqrt(1.0f + slope * slope);
  y = slope * x + intercept;
}

// Shifts the line along with the ball; otherwise the next step would recompute y from the old line
// and undo the move.
void Ball::setX(float v) {
  x = v;
  intercept = y - v * slope;
}

void Ball::setY(float v) {
  y = v;
  intercept = v - slope * x;
}

void Ball::setHeld(int flag) {
  if (flag) {
    held = flag;
    return;
  }
  const GameWorld* world = GetWorld();
  if (!world || world->walls.size() < 3) return;
  if (x >= world->walls[0] && x <= world->walls[2]) held = 0;
}

void Ball::followDevice(float dx) {
  if (!held) return;
  x += dx;
  intercept -= dx * slope;
}

void Ball::onTick(float) {
  emitTrail();
  if (y < -5.0f)
    if (GameWorld* world = GetWorld()) world->ballLost(this);
}

void Ball::emitTrail() {
  if (GameWorld* world = GetWorld())
    world->particleSystems.push_back(
        new FlameParticleSystem(Vec3{x, y, z}, 4.0f, radius - 0.5f, 4.0f, 1, trailColourA, trailColourB));
}

// walls holds left, top, right and, optionally, a bottom barrier. Each hit first puts the ball
// 0.01 inside, then mirrors the slope, because setSlope pivots on the current position. Side walls
// also reverse direction: negating both keeps a rising ball rising, while negating the slope alone
// turns it up or down.
void Ball::hitWalls() {
  const std::vector<float>& walls = GetWorld()->walls;
  float left = walls[0], top = walls[1], right = walls[2];
  if (y > top) {
    setY(top - 0.01f);
    setSlope(0);
    sparks(x, top + radius, 7);
    PlaySound("ballwall.wav");
  }
  if (walls.size() == 4) {
    float b = walls[3];
    if (b - radius < y && y < b) {
      setY(b + 0.01f);
      setSlope(0);
      sparks(x, b - radius, 5);
      PlaySound("ballwall.wav");
    }
  }
  if (x > right) {
    setX(right - 0.01f);
    setSlope(0);
    reverseDirection();
    sparks(right + radius, y, 7);
    PlaySound("ballwall.wav");
  }
  if (x < left) {
    setX(left + 0.01f);
    setSlope(0);
    reverseDirection();
    sparks(left - radius, y, 7);
    PlaySound("ballwall.wav");
  }
}

// The turn is scaled to 0.01 units of dt, so dt = 0.02 turns twice the configured angle. The sign
// follows the slope, and the angle is kept within one full turn either way.
void Ball::spin(float dt) {
  float d = dt / 0.01f * param(&GameplayParams::DBallRotationAngle, 0.06f);
  spinAngle += slope < 0.0f ? d : -d;
  if (spinAngle > kTwoPi) spinAngle -= kTwoPi;
  if (spinAngle < -kTwoPi) spinAngle += kTwoPi;
}

void Ball::update(float dt) {
  GameWorld* world = GetWorld();
  // Written as a negation so that a dt that is not a number is rejected too.
  if (held || frozen || !(dt > 0.0f) || !world) return;
  speedUp(dt * world->params.DBallSpeed / 0.01f);
  float s0 = slope;
  float dist = speed.advance(dt);
  // A distance of no number (a speed read as "nan") never runs out: the ball stays where it is instead.
  if (!(dist > 0.0f) || !std::isfinite(dist)) return;
  // A frame never needs more than this many half-unit steps (4000 units, dozens of playfield crossings); an
  // absurd speed from a hand-edited config.ini, where subtracting 0.5 no longer changes the distance, ends here.
  for (int steps = 0; !held && !frozen && steps < 8000; ++steps) {
    // A distance of 1.2 is walked as 0.5, 0.5 and 0.2; the remainder then reaches -0.3 and ends
    // the loop.
    float stepLength = std::min(dist, 0.5f);
    dist -= 0.5f;
    x += stepLength * static_cast<float>(direction) / std::sqrt(1.0f + s0 * s0);
    y = slope * x + intercept;
    // The ball leaves the paddle before the other collisions are tested, so the contact has to be
    // remembered here. The response comes last and uses the position those collisions left; if a
    // magnet then holds the ball, the loop ends.
    int touched = clearDevice();
    hitWalls();
    spin(dt);
    collideBricks(world->bricks);
    collideRobots(world->robots);
    if (touched) respondToDevice();
    if (dist <= 0.0f) break;
  }
}

// Probes the paddle's mesh from the ball's centre to points on its rim, in paddle coordinates. The
// points lie 30 degrees apart on the half facing the paddle: the lower half when the ball is above
// the line at paddle y + 1.5, the upper half otherwise.
int Ball::touchesDevice() {
  const GameWorld* world = GetWorld();
  const Device* paddle = world ? world->device : nullptr;
  if (!paddle || !paddle->top->model) return 0;
  float lx = x - paddle->x(), ly = y - paddle->y();
  if (lx > 10.0f && ly > 5.0f) return 0;
  float q = (y >= paddle->y() + 1.5f ? 1.0f : -1.0f) * radius;
  const float h = std::sqrt(3.0f) / 2.0f;
  const Vec3 points[8] = {{lx - q, ly, 0},          {lx - q * h, ly - q / 2, 0}, {lx - q / 2, ly - q * h, 0},
                          {lx, ly - q, 0},          {lx, ly - q, 0},             {lx + q / 2, ly - q * h, 0},
                          {lx + q * h, ly - q / 2, 0}, {lx + q, ly, 0}};
  const MeshGeometry* mesh = paddle->top->model->FirstMesh();
  int hit = 0;
  for (const Vec3& p : points)
    if (intersectMesh(mesh, Vec3{lx, ly, 0}, p, nullptr)) hit = 1;
  return hit;
}

// Returns 1 for a contact even though the ball has been moved clear by then.
int Ball::clearDevice() {
  if (!touchesDevice()) return 0;
  for (int i = 0; i < kMaxBackSteps && touchesDevice(); ++i) pushOutOfDevice();
  if (GetWorld()->anyBallHeld()) pushOutOfDevice();
  return 1;
}

// On a sloping path each case moves the ball vertically away from the line: up from above it, down
// from below. A falling ball below the line is mirrored first, so that stepping back along the new
// path takes it down.
void Ball::pushOutOfDevice() {
  const Device* paddle = GetWorld()->device;
  float line = paddle->y() + 1.5f;
  bool upwards = (slope > 0.0f && direction > 0) || (slope < 0.0f && direction < 0);
  if (upwards) {
    moveAlongPath(y > line ? 0.2f : -0.2f);
    return;
  }
  if (y < line) setSlope(0);
  moveAlongPath(-0.2f);
}

// From below, the ball is only mirrored and a magnet has no effect. From above, the paddle chooses
// the slope and the ball leaves towards the side of the centre it landed on; dead centre counts as
// left.
void Ball::respondToDevice() {
  Device* paddle = GetWorld()->device;
  if (!paddle) return;
  if (y < paddle->y() + 1.5f) {
    PlaySound("balldevicebottom.wav");
    setSlope(0);
    return;
  }
  setSlope(paddle->bounceSlope(x));
  direction = x > paddle->x() ? 1 : -1;
  paddle->bounced = 1;
  if (paddle->magnet) {
    setHeld(1);
    PlaySound("balldevicemagnet.wav");
  } else {
    PlaySound("balldevice.wav");
  }
}

void Ball::render(RenderDevice* device) {
  if (!model) return;
  // The ball is drawn without writing depth, and writing is turned back on for whatever is drawn
  // next.
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  renderModelWith(device, spinAngle != 0.0f ? MatrixRotationZ(spinAngle) : MatrixIdentity());
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

}  // namespace trevox
