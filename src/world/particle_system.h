// Particle systems: sparks, flames, exhaust and brick debris, all emitted at once and drawn additively.
#pragma once

#include <string>
#include <vector>

#include "objects/game_object.h"

namespace trevox {

class Texture;

struct Particle {
  Vec3 position;
  Vec3 velocity;  // displacement reached at the end of life
  float colorA[3] = {0, 0, 0};  // red, green, blue at the end of life
  float age = 0.0f;             // 0 at birth, 1 at death
  float colorB[4] = {0, 0, 0, 0};  // red, green, blue, alpha at birth
};

class ParticleSystem : public GameObject {
 public:
  // colorA and colorB hold four values each (colour A's fourth is the particles' starting age).
  ParticleSystem(Vec3 origin, float size, float scatter, float rate, int count, const float colorA[4],
                 const float colorB[4], const std::string& textureName);
  void onTick(float dt) override;
  void render(RenderDevice* device) override;
  void lookUpTexture();

  // The byte colour of a particle as drawn: interpolated, clamped, faded by (1 - age) and the brightness.
  static Color particleColor(const Particle& particle, float brightness);

  std::vector<Particle> particles;
  SceneVertex quad[4];
  Texture* texture = nullptr;
  Vec3 origin;
  float size = 0.0f;
  float scatter = 0.0f;
  float rate = 0.0f;
  std::string textureName;

 protected:
  // The texture table's version when `texture` was looked up: bindModels asks again at every frame, and while
  // the table is unchanged the lookup would find the same texture.
  uint32_t textureVersion_ = 0;
  bool textureLookedUp_ = false;

  // Ages every particle by dt and drops those that have died; true for each survivor passed to `move`.
  template <typename Move>
  void ageParticles(float dt, Move move) {
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
      Particle& p = particles[i];
      p.age += dt * rate;
      if (p.age >= 1.0f) continue;
      move(p);
      // A particle that stays where it is is not copied onto itself: the copy would read the age just stored.
      if (kept != i) particles[kept] = p;
      ++kept;
    }
    particles.resize(kept);
    if (particles.empty()) dead = 1;
  }
};

class FlameParticleSystem : public ParticleSystem {
 public:
  FlameParticleSystem(Vec3 origin, float size, float scatter, float rate, int count, const float colorA[4],
                      const float colorB[4]);
  void onTick(float dt) override;
};

class ExhaustParticleSystem : public ParticleSystem {
 public:
  ExhaustParticleSystem(Vec3 origin, float size, float scatter, float rate, int count);
  void onTick(float dt) override;
};

class DebrisParticleSystem : public ParticleSystem {
 public:
  explicit DebrisParticleSystem(Vec3 origin);
};

}  // namespace trevox
