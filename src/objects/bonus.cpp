// The falling capsule: a swing and a glow that change per tick, a regulated fall, and the catch by the paddle.
#include "objects/bonus.h"

#include <cmath>

#include "core/language.h"
#include "media/animated_model.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSwingLimit = kPi / 6.0f;
constexpr float kGlowSmallest = 6.0f, kGlowLargest = 8.0f;
// Half a view height below the bottom edge: far enough that no capsule vanishes while it can still be seen.
constexpr float kLowestY = 45.0f - 90.0f;

void setBlend(RenderDevice* device, bool on) {
  device->SetRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
  if (!on) return;
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}

}  // namespace

Bonus::Bonus(const BonusKind& kind, float x, float y) : kind_(&kind) {
  this->x = x;
  this->y = y;
  z = deviceDepth - 8.0f;
  period = 0.02f;
  const GameWorld* world = GetWorld();
  float speed = world ? world->params.BonusSpeed : 0.4f;
  fall.init(speed, 0.02f, 0.03f, speed, speed);
  setModel(kind.model);
}

void Bonus::update(float dt) { y -= fall.advance(dt); }

void Bonus::onTick(float) {
  // Both change per tick, not per frame, so they turn at the same moments whatever the frame rate.
  swingAngle += swingStep;
  if (swingStep > 0.0f && swingAngle >= kSwingLimit) {
    swingAngle = kSwingLimit;
    swingStep = -swingStep;
  } else if (swingStep <= 0.0f && swingAngle <= -kSwingLimit) {
    swingAngle = -kSwingLimit;
    swingStep = -swingStep;
  }
  glowSize += glowStep;
  if (glowStep > 0.0f && glowSize >= kGlowLargest) {
    glowSize = kGlowLargest;
    glowStep = -glowStep;
  } else if (glowStep <= 0.0f && glowSize <= kGlowSmallest) {
    glowSize = kGlowSmallest;
    glowStep = -glowStep;
  }
  if (y < kLowestY) removeSelf();
}

bool Bonus::touches(const ModelObject* part, float lx, float ly, float lz) const {
  if (!part || !part->model) return false;
  const MeshGeometry* mesh = part->model->FirstMesh();
  if (!mesh) return false;
  // The lower half of the capsule's rim, radius 2, cast from the paddle's centre outwards: a ray meets the
  // part's closed mesh only from a point inside it.
  const float r3 = std::sqrt(3.0f);
  const Vec3 points[7] = {{lx - 2.0f, ly, lz},       {lx - r3, ly - 1.0f, lz}, {lx - 1.0f, ly - r3, lz},
                          {lx, ly - 2.0f, lz},       {lx + 1.0f, ly - r3, lz}, {lx + r3, ly - 1.0f, lz},
                          {lx + 2.0f, ly, lz}};
  const Vec3 direction{lx, ly, lz};
  for (const Vec3& p : points)
    if (intersectMesh(mesh, direction, p, nullptr)) return true;
  return false;
}

int Bonus::collideDevice(Device* paddle) {
  if (!paddle || !paddle->top) return 0;
  float lx = x - paddle->x(), ly = y - paddle->y(), lz = deviceDepth - paddle->z();
  // Unlike a ball, a capsule is caught by any part of the paddle, the bottom one included.
  const ModelObject* parts[3] = {paddle->top, paddle->middle, paddle->bottom};
  for (const ModelObject* part : parts) {
    if (!touches(part, lx, ly, lz)) continue;
    GameWorld* world = GetWorld();
    if (!world) return 0;
    world->addScore(5);
    apply();
    // Reported once the effect has run, so that a trace can show what it changed.
    if (world->observer) world->observer->onBonusCaught(kind_->name);
    removeSelf();
    return 1;
  }
  return 0;
}

std::string Bonus::messageText() const {
  return kind_->messageKey ? LookupTextCopy(kind_->messageKey) : std::string(kind_->message);
}

void Bonus::apply() {
  PlaySound(kind_->sound);
  GameWorld* world = GetWorld();
  if (!world) return;
  world->showMessage(messageText());
  if (kind_->effect) kind_->effect(*world);
}

void Bonus::removeSelf() {
  if (GameWorld* world = GetWorld()) world->removeBonus(this);
}

void Bonus::render(RenderDevice* device) {
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  setBlend(device, true);
  DrawSheetQuad(device, FindTexture("bonus.tga"), x, y, z, 0.0f, -kPi / 2.0f, kPi / 2.0f, glowSize, 1, 1);
  setBlend(device, false);
  // The capsule is drawn through its glow without hiding it; a kind whose model is missing shows the glow alone.
  renderModelWith(device, MatrixRotationY(swingAngle));
  device->SetRenderState(RenderState::ZWriteEnable, 1);
}

}  // namespace trevox
