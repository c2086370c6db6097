// The object base: stepping at each object's own period, model binding, default drawing and the target hit rules.
#include "objects/game_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/app_log.h"
#include "media/animated_model.h"
#include "media/model_registry.h"
#include "media/sound_registry.h"
#include "world/game_world.h"

namespace trevox {

// Steps playfield objects through time, keeps their models bound and applies the basic hit rules.
// Each call of step runs update first and then at most one onTick, and elapsed is carried over
// between calls. Model objects look their model up by name and remember the registry and
// generation used, so binding again each frame stays cheap. Target turns strikes into lost hits or
// destroy, which subclasses may override, and intersectMesh gives the ray test against a mesh.
bool GameObject::step(float dt) {
  if (dead) return false;
  update(dt);
  elapsed += dt;
  if (elapsed >= period) {
    onTick(dt);
    elapsed -= period;
    // A backlog is dropped, not caught up: with period 0.01 and dt 0.035 one tick runs, 0.025 is
    // left over and elapsed returns to 0. With period 0 every step ticks.
    if (elapsed > period) elapsed = 0.0f;
  }
  return true;
}

AnimatedModel* ModelObject::setModel(const std::string& name) {
  modelName = name;
  const GameWorld* world = GetWorld();
  const ModelRegistry* registry = world ? world->models.get() : nullptr;
  model = registry ? registry->FindModel(modelName.c_str()) : nullptr;
  // A failed lookup is remembered too, so bindModel does not search for a missing name again until
  // the registry or its generation changes.
  rememberBinding(registry);
  if (!model && !modelName.empty()) LogFolded(modelName + " doesn't exist", modelName + " doesn't exist.");
  return model;
}

void ModelObject::bindModel(const ModelRegistry* registry) {
  if (registry && registry == boundRegistry_ && registry->Generation() == boundGeneration_) return;
  model = registry ? registry->FindModel(modelName.c_str()) : nullptr;
  rememberBinding(registry);
}

void ModelObject::rememberBinding(const ModelRegistry* registry) {
  boundRegistry_ = registry;
  boundGeneration_ = registry ? registry->Generation() : 0;
}

void ModelObject::renderModelWith(RenderDevice* device, const Matrix& transform) {
  renderModelAt(device, transform * MatrixTranslation(x, y, z));
}

void ModelObject::renderModelAt(RenderDevice* device, const Matrix& world) {
  device->SetTransform(World, world);
  if (!model) return;
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  // elapsed is the time since the last tick, so the time given to the model starts over with the
  // object's period.
  model->Render(elapsed);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void ModelObject::render(RenderDevice* device) { renderModelAt(device, MatrixPlacement(x, y, z)); }

Target::Target(float x, float y, float z, int hits) : hits(hits) {
  this->x = x;
  this->y = y;
  this->z = z;
  period = 0.1f;
}

// The last hit destroys without being counted down: from 2, the first strike leaves 1 and the
// second calls destroy with hits still 1.
void Target::hit() {
  if (hits > 1)
    --hits;
  else
    destroy();
}

void Target::playHitSound() { PlaySound("ballrect.wav"); }

int Target::blast() {
  destroy();
  return 1;
}

float Target::ballHit(int kind, int side, float slope) {
  playHitSound();
  if (kind == kUsualBall)
    hit();
  else
    destroy();
  return -slope;
}

void Target::ignite() {
  ignited = 1;
  // Exactly zero marks a fuse that was never lit; any other value, even a negative one, is kept.
  if (fuseTime == 0.0f) fuseTime = GetWorld() ? GetWorld()->params.ExplosionDelay : 0.1f;
}

namespace {

// Whether the ray origin + t x direction, t >= 0, passes through the box. The box is widened by far more than
// the rounding of the triangle test, so a ray it turns away could never have met a triangle inside.
bool rayMeetsBox(Vec3 origin, Vec3 direction, Vec3 low, Vec3 high) {
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
  const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
  float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // The margin grows with the coordinates: bounds of -2 and 3 are each moved out by 0.006.
    const float margin = 1e-3f * (1.0f + std::fabs(lo[i]) + std::fabs(hi[i]));
    const float a = lo[i] - margin, b = hi[i] + margin;
    // A ray parallel to this pair of faces cannot be divided by its direction; it only has to
    // start between them.
    if (d[i] == 0.0f) {
      if (o[i] < a || o[i] > b) return false;
      continue;
    }
    float t0 = (a - o[i]) / d[i], t1 = (b - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (!(enter <= leave)) return false;
  }
  return true;
}

}  // namespace

// The return value decides: a miss writes distance 0, and a null mesh leaves distanceOut
// untouched.
bool intersectMesh(const MeshGeometry* mesh, Vec3 direction, Vec3 origin, float* distanceOut) {
  if (!mesh) {
    Log("Ball-Device collision detection failed");
    return false;
  }
  if (mesh->bounded && !rayMeetsBox(origin, direction, mesh->low, mesh->high)) {
    if (distanceOut) *distanceOut = 0.0f;
    return false;
  }
  // Moller-Trumbore against every triangle, both faces, keeping the nearest hit in front of the origin.
  bool found = false;
  float best = 0.0f;
  const auto& p = mesh->positions;
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    uint32_t i0 = mesh->indices[i], i1 = mesh->indices[i + 1], i2 = mesh->indices[i + 2];
    if (i0 >= p.size() || i1 >= p.size() || i2 >= p.size()) continue;
    Vec3 e1 = p[i1] - p[i0], e2 = p[i2] - p[i0];
    Vec3 h = Cross(direction, e2);
    float det = Dot(e1, h);
    // The ray is nearly parallel to the triangle, or the triangle has no area; dividing by det
    // would be meaningless.
    if (std::fabs(det) < 1e-12f) continue;
    float inv = 1.0f / det;
    Vec3 s = origin - p[i0];
    float u = Dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    Vec3 q = Cross(s, e1);
    float v = Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    float t = Dot(e2, q) * inv;
    if (t < 0.0f) continue;
    if (!found || t < best) {
      best = t;
      found = true;
    }
  }
  if (distanceOut) *distanceOut = found ? best : 0.0f;
  return found;
}

// The playfield is 110 by 90 with y upwards, so (55, 45) becomes (0.5, 0.5).
Vec3 playfieldToScreen(Vec3 p) { return Vec3{p.x / 110.0f, 1.0f - p.y / 90.0f, 0.0f}; }

void PlaySound(const char* name) { PlaySfx(FindSfx(name), 0); }

}  // namespace trevox
