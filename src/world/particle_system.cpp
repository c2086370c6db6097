// Particle systems: emission, ageing and the additive drawing at depth 55.
#include "world/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "media/texture_registry.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// Keeps bursts of textured quads that age, move, fade and are added onto the picture. A
// constructor makes all the particles at once, and no later call adds more. Each tick goes through
// ageParticles, which advances the ages, drops particles at age 1 and marks the system dead once
// none remain; the derived systems change only the starting values or the movement. Drawing reads
// position and age and turns them into a colour, so a tick's result shows at the next render.
float scatterDraw(float scatter) { return RandomInt(0, static_cast<int>(scatter * 200.0f)) * 0.01f - scatter; }

// Clamps before scaling, so an overshooting mix cannot spill out of its byte, and adds a half to
// round: 0.5 gives 127.5 + 0.5, so 128.
uint32_t channelByte(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

// The two triangles share the edge between corners 1 and 2 and turn the same way round, so culling
// treats both halves of the quad alike.
const uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};

}  // namespace

ParticleSystem::ParticleSystem(Vec3 origin, float size, float scatter, float rate, int count, const float colorA[4],
                               const float colorB[4], const std::string& textureName)
    : origin(origin), size(size), scatter(scatter), rate(rate), textureName(textureName) {
  float h = size * 0.5f;
  const Vec3 normal{0, 0, -1};
  quad[0] = {Vec3{-h, -h, 0}, normal, 0xFFFFFFFFu, 0, 1};
  quad[1] = {Vec3{-h, h, 0}, normal, 0xFFFFFFFFu, 0, 0};
  quad[2] = {Vec3{h, -h, 0}, normal, 0xFFFFFFFFu, 1, 1};
  quad[3] = {Vec3{h, h, 0}, normal, 0xFFFFFFFFu, 1, 0};
  lookUpTexture();
  // A negative count is taken as zero here, since the cast to size_t would otherwise ask for a
  // huge reserve; the loop then makes nothing and the first tick marks the system dead.
  particles.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity.x = scatterDraw(scatter);
    p.velocity.y = scatterDraw(scatter);
    p.velocity.z = 1.0f;
    std::copy(colorA, colorA + 3, p.colorA);
    // The fourth value of colour A is a starting age, not an alpha: 0.25 skips the first quarter
    // of the life, and 1 or more ends it at the first tick.
    p.age = colorA[3];
    std::copy(colorB, colorB + 4, p.colorB);
    particles.push_back(p);
  }
}

void ParticleSystem::lookUpTexture() {
  const uint32_t version = TextureTableVersion();
  // The flag is needed beside the version because a table whose version equals the initial 0 would
  // otherwise look as if it had been searched already. A null result is kept too, until the
  // version changes.
  if (textureLookedUp_ && version == textureVersion_) return;
  texture = FindTexture(textureName.c_str());
  textureVersion_ = version;
  textureLookedUp_ = true;
}

void ParticleSystem::onTick(float dt) {
  ageParticles(dt, [this](Particle& p) {
    // The place is worked out afresh from the origin and the age, so it does not depend on how the
    // time was cut into frames. With a velocity of 8, age 0.25 lies 2 from the origin.
    p.position.x = origin.x + p.velocity.x * p.age;
    p.position.y = origin.y + p.velocity.y * p.age;
  });
}

// Mixes from colour B at birth to colour A at death, then dims the result. At age 0.5 and
// brightness 1, a red going from 1 to 0 mixes to 0.5, becomes byte 128 and fades to 64. The fade
// comes after the clamp, so it must lie between 0 and 1 for a channel to stay within its byte.
Color ParticleSystem::particleColor(const Particle& p, float brightness) {
  float fade = (1.0f - p.age) * brightness;
  auto channel = [&](float b, float a) {
    return static_cast<uint32_t>(static_cast<float>(channelByte(b + (a - b) * p.age)) * fade);
  };
  uint32_t r = channel(p.colorB[0], p.colorA[0]);
  uint32_t g = channel(p.colorB[1], p.colorA[1]);
  uint32_t b = channel(p.colorB[2], p.colorA[2]);
  uint32_t a = channel(p.colorB[3], p.age);  // the age stands for colour A's alpha
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void ParticleSystem::render(RenderDevice* device) {
  // Only the lighting state is read and put back; the other states end at fixed values, and the
  // blend factors stay at One, so later blended drawing must set its own.
  uint32_t lighting = device->GetRenderState(RenderState::Lighting);
  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::ColorVertex, 1);
  // All the quads lie at one depth, so they must not write it, or they could hide one another
  // instead of adding up.
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::MultisampleAntialias, 0);
  device->SetVertexLayout(VertexLayout::Scene);
  device->SetTexture(0, texture);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  float brightness = GetBrightness();
  // The particles differ only in their colour: the quad is copied once and only its colour set per particle.
  SceneVertex v[4] = {quad[0], quad[1], quad[2], quad[3]};
  for (const Particle& p : particles) {
    // The depth comes from deviceDepth, so changes to a particle's z have no effect on the
    // drawing.
    device->SetTransform(World, MatrixTranslation(p.position.x, p.position.y, deviceDepth - 10.0f));
    Color c = particleColor(p, brightness);
    for (SceneVertex& corner : v) corner.diffuse = c;
    device->DrawIndexedTriangles(4, 2, kQuadIndices, v, sizeof(SceneVertex));
  }
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  device->SetRenderState(RenderState::MultisampleAntialias, 1);
  device->SetRenderState(RenderState::ZWriteEnable, 1);
  device->SetRenderState(RenderState::ColorVertex, 0);
  device->SetRenderState(RenderState::Lighting, lighting);
}

FlameParticleSystem::FlameParticleSystem(Vec3 origin, float size, float scatter, float rate, int count,
                                         const float colorA[4], const float colorB[4])
    : ParticleSystem(origin, size, scatter, rate, count, colorA, colorB, "flame.tga") {
  // Moves each particle at once to the end of its scatter, because this system's tick only ages
  // them and they fade where they stand.
  for (Particle& p : particles) p.position = origin + p.velocity;
}

void FlameParticleSystem::onTick(float dt) {
  ageParticles(dt, [](Particle&) {});
}

namespace {
const float kExhaustA[4] = {1, 0, 0, 0};
const float kExhaustB[4] = {1, 0.5f, 0, 0};
}  // namespace

ExhaustParticleSystem::ExhaustParticleSystem(Vec3 origin, float size, float scatter, float rate, int count)
    : ParticleSystem(origin, size, scatter, rate, count, kExhaustA, kExhaustB, "flame.tga") {
  float e = scatter;
  float n = static_cast<float>(count);
  // Replaces the random spread of the base constructor with an even row. With a scatter of 2 and 4
  // particles the x offsets are -2, -1, 0 and 1, so the right end is left out. A count of zero
  // never reaches the division.
  for (size_t j = 0; j < particles.size(); ++j) {
    Particle& p = particles[j];
    float fj = static_cast<float>(j);
    p.velocity.x = (2.0f * e / n) * fj - e;
    p.velocity.y = RandomInt(0, static_cast<int>(e * 200.0f)) * 0.03f;
    p.velocity.z = 0.0f;
    p.position.x = origin.x - e + fj * (2.0f * e / n);
    // This random height lasts only until the first tick, which sets y from the origin, the
    // velocity and the age.
    p.position.y = origin.y - e + RandomInt(0, static_cast<int>(e * 200.0f)) * 0.01f;
    p.position.z = origin.z;
  }
}

void ExhaustParticleSystem::onTick(float dt) {
  const GameWorld* world = GetWorld();
  // Without a world or a device the row stays where it is.
  float step = world && world->device ? world->device->lastMove : 0.0f;
  ageParticles(dt, [&](Particle& p) {
    // x is shifted by the device's last move, not computed from the origin, so the row travels
    // along while the origin stays put.
    p.position.x += step;
    p.position.y = origin.y - p.velocity.y * p.age;
  });
}

namespace {
const float kNoColour[4] = {0, 0, 0, 0};
}  // namespace

DebrisParticleSystem::DebrisParticleSystem(Vec3 origin)
    : ParticleSystem(origin, 2.0f, 10.0f,
                     GetWorld() ? GetWorld()->params.BrickParticlesSpeed : 0.75f,
                     GetWorld() ? static_cast<int>(GetWorld()->params.BrickParticlesNum) : 20, kNoColour, kNoColour,
                     "brickdestroy.tga") {
  static const float kColours[3][3] = {{1, 0.125f, 0.125f}, {1, 0.918f, 0}, {0, 0.565f, 1}};
  for (Particle& p : particles) {
    const float* c = kColours[RandomInt(1, 3) - 1];
    // Both ends of the life get the same colour, so the mix is constant and only the fade changes
    // it.
    std::copy(c, c + 3, p.colorA);
    std::copy(c, c + 3, p.colorB);
    p.colorB[3] = 0.0f;
    p.age = 0.0f;
  }
}

}  // namespace trevox
