// Device: moving, tilting and dipping the paddle, its weapons, magnet, shield, fly-in, fly-away and drawing.
#include "objects/device.h"

#include <algorithm>
#include <cmath>

#include "core/app_log.h"
#include "core/random.h"
#include "frame/frame_timer.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/effects.h"
#include "objects/projectile.h"
#include "objects/shot_factory.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRestY = 10.3f;
// The engine's foot is 4.8 below the paddle's centre, and the view ends at 90: past this the paddle is gone.
constexpr float kOutOfViewY = 94.8f;
constexpr float kFlyAwayAcceleration = 30.0f;  // units per second per second

void setAlphaBlend(RenderDevice* device, bool on) {
  device->SetRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
  if (!on) return;
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

}  // namespace

DevicePart::DevicePart(float x, float y, float z, const char* name) {
  this->x = x;
  this->y = y;
  this->z = z;
  setModel(name);
  elapsed = 0.6f;
}

void DevicePart::render(RenderDevice* device) {
  Matrix world = squashed ? MatrixScaling(1.0f, 0.9f, 1.0f) : MatrixIdentity();
  if (tilt != 0.0f) world = world * MatrixRotationY(tilt);
  renderModelWith(device, world);
}

DeviceBottom::DeviceBottom(float x, float y, float z) : DevicePart(x, y, z, "bottom.x") { period = 0.1f; }

void DeviceBottom::onTick(float) {
  if (RandomInt(1, 10) != 1) return;
  GameWorld* world = GetWorld();
  if (!world) return;
  auto* flash = new FlashEffect((RandomInt(0, 60) - 30) * 0.1f, y + 0.6f, z - 8.0f);
  // An effect the world refuses still belongs to the caller; the blast in takeHit and the shots
  // follow the same rule.
  if (!world->addEffect(flash)) delete flash;
}

void DeviceBottom::render(RenderDevice* device) {
  renderModelWith(device, tilt != 0.0f ? MatrixRotationY(tilt) : MatrixIdentity());
}

Device::Device(float x, float y, float z) {
  top = adopt(new DevicePart(x, y, z, "top.x"), "DeviceComplex Top creation FAILED");
  middle = adopt(new DevicePart(x, y, z, "middle.x"), "DeviceComplex Middle creation FAILED");
  bottom = adopt(new DeviceBottom(x, y, z), "DeviceComplex Bottom creation FAILED");
  sparklePoint = Vec3{x, y + 1.6f, z - 8.0f};
  // The two offsets cancel out, so a finished dip leaves the top at the height it started from.
  dipOffsets = {-0.3f, 0.3f};
}

// Returns the part whether or not the world accepted it, so top, middle and bottom can be used
// without a null test after construction.
template <typename T>
T* Device::adopt(T* part, const char* failure) {
  GameWorld* world = GetWorld();
  if (world && world->addObject(part)) return part;
  // The paddle is built all the same; a part the world could not take is the paddle's to delete.
  Log(failure);
  refusedParts_.emplace_back(part);
  return part;
}

void Device::shutDown() {
  GameWorld* world = GetWorld();
  for (DevicePart* part : {static_cast<DevicePart*>(top), middle, static_cast<DevicePart*>(bottom)})
    if (world) world->destroyObject(part);
  // dip indexes this list without checking its size, so no dip may run after shutDown.
  dipOffsets.clear();
}

float Device::bounceSlope(float bx) const {
  float d = bx - x();
  if (std::fabs(d) < 0.75f) return d > 0.0f ? 10.0f : -10.0f;
  return 7.5f / d;
}

Status Device::moveKeyboard(int direction, float dt) {
  if (direction != 1 && direction != 2) {
    Log("Device::moveKeyboard incorrect direction.");
    return kFail;
  }
  // Steps per frame would tie the paddle's speed to the frame rate; whole steps per time keep both the speed
  // and the stop short of a wall (a step that would pass it is refused) the same at any rate.
  if (dt > 0.0f && std::isfinite(dt)) keyTime += dt;
  const int steps = static_cast<int>(std::floor(keyTime / kKeyStepTime + 1e-6));
  if (steps <= 0) return kOk;
  keyTime = std::max(0.0, keyTime - steps * static_cast<double>(kKeyStepTime));
  const float sense = direction == 1 ? -1.0f : 1.0f;
  // One move for the frame (the exhaust and the ball push follow it); as many whole steps as fit.
  for (int n = steps; n > 0; --n)
    if (move(sense * kKeyStep * static_cast<float>(n))) break;
  return kOk;
}

bool Device::move(float dx) {
  GameWorld* world = GetWorld();
  if (!world) return false;
  float nx = top->x + dx;
  if (!std::isfinite(nx)) return false;  // a mouse sensitivity of 1 divides 0 by 0
  // A move that would take the paddle past a limit is refused whole; one back towards the field (a paddle
  // that grew beside a wall) is always taken.
  if ((dx < 0.0f && nx < lowestX()) || (dx > 0.0f && nx > highestX())) return false;
  lastMove = dx;
  if (dx > 0.0f) moveDir = 2;
  if (dx < 0.0f) moveDir = 1;
  for (DevicePart* part : {top, middle, static_cast<DevicePart*>(bottom)}) part->x += dx;
  world->moveHeldBalls(dx);
  return true;
}

// The side walls as the scene draws them: the left strip ends 1.35 short of the left wall line, the panel
// begins 1.85 past the right one. The paddle's ends stop at those faces, and its centre 2 inside the lines.
float Device::lowestX() const {
  const GameWorld* world = GetWorld();
  const float wall = world ? world->walls[0] : 3.0f;
  return std::max(wall + 2.0f, wall - 1.35f + width * 0.5f);
}

float Device::highestX() const {
  const GameWorld* world = GetWorld();
  const float wall = world ? world->walls[2] : 84.5f;
  return std::min(wall - 2.0f, wall + 1.85f - width * 0.5f);
}

void Device::setPosition(float px, float py, float pz) {
  for (DevicePart* part : {top, middle, static_cast<DevicePart*>(bottom)}) {
    part->x = px;
    part->y = py;
    part->z = pz;
  }
}

void Device::raise(float dy) {
  for (DevicePart* part : {top, middle, static_cast<DevicePart*>(bottom)}) part->y += dy;
}

// The top's model name is the record of the paddle's size: small is 11 wide, normal 15, big 20.
// Model and width must change together, and 0 tells the caller that there is no smaller size.
int Device::shrink() {
  if (top->modelName == "top-big.x") {
    top->setModel("top.x");
    width = 15.0f;
    return 1;
  }
  if (top->modelName == "top.x") {
    top->setModel("top-small.x");
    width = 11.0f;
    return 1;
  }
  return 0;
}

int Device::grow() {
  if (top->modelName == "top-small.x") {
    top->setModel("top.x");
    width = 15.0f;
    return 1;
  }
  if (top->modelName == "top.x") {
    top->setModel("top-big.x");
    width = 20.0f;
    return 1;
  }
  return 0;
}

void Device::armGuns() {
  bottom->setModel("bottom-fire.x");
  weapon = kGuns;
}

void Device::armMissiles() {
  bottom->setModel("bottom-missile.x");
  weapon = kMissiles;
}

void Device::armSuperMissiles() {
  bottom->setModel("bottom-supermissile.x");
  weapon = kSuperMissiles;
}

void Device::fireShot(float sx, float sy, float sz) {
  GameWorld* world = GetWorld();
  Projectile* shot = MakeShot(weapon, sx, sy, sz);
  // Deletes a shot the world refused, and also one made while there is no world to take it.
  if (shot && (!world || !world->addProjectile(shot))) delete shot;
}

void Device::fire() {
  float now = FrameTimer(TimerGetAppTime);
  if (weapon == kNoWeapon) return;
  // Time is added per call and the excess is dropped after a shot: with a period of 0.1 and calls
  // 0.04 apart, the third call reaches 0.12 and fires. Calls without a weapon return earlier and
  // leave lastFireTime alone, so the wait before arming counts towards the first shot.
  fireAccumulator += now - lastFireTime;
  lastFireTime = now;
  GameWorld* world = GetWorld();
  float period = world ? world->params.BulletPeriod : 0.1f;
  if (!(fireAccumulator > period)) return;
  fireAccumulator = 0.0f;
  fireShot(bottom->x - 5.0f, bottom->y + 1.0f, bottom->z);
  fireShot(bottom->x + 5.0f, bottom->y + 1.0f, bottom->z);
}

void Device::takeHit(int shieldable) {
  GameWorld* world = GetWorld();
  // The shield stops a hit only when the caller marks it as shieldable; any other hit destroys the
  // paddle even with the shield on.
  bool shielded = shield && shieldable == 1;
  if (world && world->observer) world->observer->onPaddleHit(shielded);
  if (shielded) {
    PlaySound("bulletshield.wav");
    return;
  }
  if (!world) return;
  // Placed before raise moves the parts, so that the blast appears where the paddle was struck.
  auto* blast = new DeviceExplosionEffect(bottom->x, bottom->y, bottom->z);
  if (!world->addEffect(blast)) delete blast;
  raise(100.0f);
  world->paddleDestroyed();
}

void Device::resetDevice() {
  top->setModel("top.x");
  middle->setModel("middle.x");
  bottom->setModel("bottom.x");
  width = 15.0f;
  sparkleOffset = 0.0f;
  bounced = dipIndex = moveDir = 0;
  tilt = 0.0f;
  weapon = kNoWeapon;
  magnet = shield = 0;
  lastFireTime = tickAccumulator = lastMove = 0.0f;
  keyTime = 0.0;
  fireAccumulator = 0.9f;
}

// A call either ticks or adds its dt. With calls of 0.05 the sum goes 0.05, 0.10, and the third
// call ticks and leaves 0.03.
void Device::update(float dt) {
  if (tickAccumulator > 0.07f) {
    tickAccumulator -= 0.07f;
    // A backlog of more than one further tick is dropped, so a long frame is not followed by a
    // burst of ticks.
    if (tickAccumulator > 0.07f) tickAccumulator = 0.0f;
    tick();
  } else {
    tickAccumulator += dt;
  }
}

// A bounce plays over two ticks: the top sinks by 0.3 and the middle is squashed, then the top
// rises again and both are restored. While a ball is held the second half waits, so the paddle
// stays pressed down until the ball is gone.
void Device::dip() {
  GameWorld* world = GetWorld();
  if (!bounced || (dipIndex == 1 && world && world->anyBallHeld())) return;
  top->y += dipOffsets[static_cast<size_t>(dipIndex)];
  ++dipIndex;
  middle->squashed = 1;
  if (dipIndex == 2) {
    bounced = 0;
    dipIndex = 0;
    middle->squashed = 0;
  }
}

void Device::turn() {
  GameWorld* world = GetWorld();
  // A tilt limit or step of 0 (a hand-edited config.ini) would tilt the paddle by infinity: the defaults stand in.
  auto divisor = [](float v, float fallback) { return v > 0.0f && std::isfinite(v) ? v : fallback; };
  // The parameters divide a half turn: 9 gives a limit of 20 degrees and 32 a step of 5.625, so a
  // steady move right tilts by 5.625, 11.25, 16.875 and then 20.
  float limit = kPi / divisor(world ? world->params.DeviceAngle : 9.0f, 9.0f);
  float step = kPi / divisor(world ? world->params.DDeviceAngle : 32.0f, 32.0f);
  // The last step stops at the limit: a step that does not divide the limit would otherwise tilt past it.
  if (moveDir == 2 && tilt > -limit) tilt = std::max(tilt - step, -limit);
  if (moveDir == 1 && tilt < limit) tilt = std::min(tilt + step, limit);
  if (moveDir == 0) {
    if (tilt > 0.0f) tilt -= step;
    if (tilt < 0.0f) tilt += step;
    // Ends the return to level. With the default values the tilt runs 0.349, 0.251, 0.153, 0.055
    // and is then set to 0; without this it would swing to and fro across zero.
    if (std::fabs(tilt) < 0.1f) tilt = 0.0f;
  }
  bottom->tilt = middle->tilt = tilt;
  // Cleared on each tick, so the tilt holds only while new moves keep coming.
  moveDir = 0;
}

void Device::addExhaust(int count) {
  GameWorld* world = GetWorld();
  if (world) world->particleSystems.push_back(new ExhaustParticleSystem(Vec3{x(), y() - 7.0f, z()}, 1.5f, 1.0f, 6.5f, count));
}

void Device::tick() {
  dip();
  turn();
  float span = width - 5.0f;
  // Spreads the sparkle evenly about the centre: at width 15 the span is 10, a random value of 0
  // gives -5 and 32767 gives 5.
  sparkleOffset = static_cast<float>(NextRandom()) * span / 32767.0f - span / 2.0f;
  addExhaust(30);
}

int Device::flyIn() {
  lastMove = 0.0f;
  GameWorld* world = GetWorld();
  float step = world ? world->params.DeviceFly : 0.03f;
  // Within one step of the rest height the paddle is set exactly on it, so it cannot overshoot,
  // and it takes its playing depth there.
  if (y() >= kRestY || std::fabs(y() - kRestY) <= step) {
    setPosition(x(), kRestY, deviceDepth);
    return 1;
  }
  raise(step);
  addExhaust(20);
  return 0;
}

int Device::flyAway(float dt) {
  lastMove = 0.0f;
  if (y() >= kOutOfViewY) return 1;
  GameWorld* world = GetWorld();
  // Like a rocket: from DeviceFlyAway (per 0.01 s) it gathers speed with the height it has climbed, so the
  // speed needs no state of its own (the paddle is reset every frame of the fly-away) and any frame rate
  // follows the same course. A standing start still lifts off.
  const float startSpeed = 100.0f * (world ? world->params.DeviceFlyAway : 0.03f);
  const float climbed = std::max(0.0f, y() - kRestY) + 0.05f;
  const float speed = std::sqrt(startSpeed * startSpeed + 2.0f * kFlyAwayAcceleration * climbed);
  if (dt > 0.0f && std::isfinite(dt)) raise(speed * dt);
  tick();
  return y() >= kOutOfViewY ? 1 : 0;
}

void Device::drawGlow(RenderDevice* device, const char* texture) {
  Vec3 centre = playfieldToScreen(Vec3{x(), y() + 3.4f, z()});
  float cx = centre.x, w = width / 110.0f + 0.04f, u0 = 0.0f;
  // Cuts the glow at the left screen edge. At width 15, w is about 0.176; with cx at 0.05 the
  // hidden part e is 0.038, so the centre moves to 0.069, the texture starts at 0.217 and w
  // becomes 0.138, which leaves the right edge in place. u0 has to be worked out before w is
  // reduced.
  if (cx - w / 2.0f <= 0.0f) {
    float e = w / 2.0f - cx;
    cx += e / 2.0f;
    u0 = e / w;
    w -= e;
  }
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  setAlphaBlend(device, true);
  DrawSprite(device, FindTexture(texture), cx, centre.y, w, 9.4f / 90.0f, u0, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  setAlphaBlend(device, false);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

void Device::drawSparkle(RenderDevice* device) {
  Vec3 s = playfieldToScreen(Vec3{x() + sparkleOffset, y() + 1.6f, sparklePoint.z});
  sparklePoint = s;
  setAlphaBlend(device, true);
  DrawSprite(device, FindTexture("sparkle.tga"), s.x, s.y, 0.01f, 0.01f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  setAlphaBlend(device, false);
}

void Device::render(RenderDevice* device) {
  top->render(device);
  middle->render(device);
  bottom->render(device);
  // The glows are blended over what is already drawn, so they come after the three parts.
  if (magnet) drawGlow(device, "magnet.tga");
  if (shield) drawGlow(device, "shield.tga");
  drawSparkle(device);
}

}  // namespace trevox
