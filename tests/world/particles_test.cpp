// Particle systems and the speed regulator: lifetimes, paths, colours and smoothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/device.h"
#include "world/particle_system.h"
#include "world/speed_regulator.h"
#include "world_fixture.h"

namespace trevox {
namespace {

using ParticlesTest = WorldTest;

// Passed to the constructors as colour A and then colour B: a spark is born at B and heads for A,
// so these sparks turn from blue to red.
const float kRedEnd[4] = {1, 0, 0, 0};
const float kBlueStart[4] = {0, 0, 1, 1};

// At a rate of 0.75 per second, a step of 2/3 s brings every spark to age 0.5. A spark's place is
// worked out as origin plus velocity times age, so a spark at the end of its life has travelled
// exactly one velocity.
TEST_F(ParticlesTest, SparkLivesOneOverRateAndTravelsToOriginPlusVelocity) {
  ParticleSystem sparks(Vec3{10, 20, 65}, 1, 2, 0.75f, 5, kRedEnd, kBlueStart, "particle.bmp");
  ASSERT_EQ(sparks.particles.size(), 5u);
  for (const Particle& p : sparks.particles) {
    EXPECT_GE(p.velocity.x, -2.0f);
    EXPECT_LE(p.velocity.x, 2.0f);
    EXPECT_EQ(p.velocity.z, 1.0f);
  }
  sparks.step(2.0f / 3.0f);
  for (const Particle& p : sparks.particles) {
    EXPECT_NEAR(p.age, 0.5f, 1e-6);
    EXPECT_NEAR(p.position.x, 10 + p.velocity.x * 0.5f, 1e-5);
    EXPECT_NEAR(p.position.y, 20 + p.velocity.y * 0.5f, 1e-5);
    // Midway between B (0, 0, 1, 1) and A (1, 0, 0, age) and faded by (1 - age) = 0.5 at brightness 1.
    Color c = ParticleSystem::particleColor(p, 1.0f);
    EXPECT_EQ((c >> 16) & 0xFF, 64u);
    EXPECT_EQ(c & 0xFF, 64u);
    EXPECT_EQ((c >> 8) & 0xFF, 0u);
  }
  EXPECT_FALSE(sparks.dead);
  // Brings the age to 0.5 + 0.75 x 0.6677 = 1.00075. The extra millisecond carries it clearly past
  // 1, so the result doesn't hang on rounding. The step that removes the last spark also marks the
  // system dead.
  sparks.step(2.0f / 3.0f + 0.001f);
  EXPECT_TRUE(sparks.particles.empty());
  EXPECT_TRUE(sparks.dead);
}

// Each channel goes from B towards A by the age, is clamped to 0..1 and rounded to a byte; then
// all four bytes, alpha included, are scaled by (1 - age) x brightness and truncated. Swapping the
// two roundings would change the expected bytes: 127.5 becomes 128 in the first row, but 127 in
// the third.
TEST(ParticleColor, InterpolatedClampedRoundedThenFaded) {
  const struct {
    float b[4];
    // Three components only, because alpha doesn't head for a value of colour A but for the age.
    float a[3];
    float age, brightness;
    Color expected;
  } cases[] = {
      {{1, 0.5f, 0, 1}, {0, 0, 0}, 0, 1, 0xFFFF8000u},    // at birth: colour B, 0.5 rounds up to 128
      {{2, -1, 0.2f, 1}, {0, 0, 0}, 0, 1, 0xFFFF0033u},   // clamped; 0.2 x 255 + 0.5 truncates to 51
      {{1, 1, 1, 1}, {1, 1, 1}, 0, 0.5f, 0x7F7F7F7Fu},    // the brightness scales after the rounding
      {{0, 0, 0, 0}, {1, 1, 1}, 0.5f, 1, 0x20404040u},    // alpha heads for the age itself: 0.25 -> 64 -> 32
      {{0, 0, 0, 1}, {1, 0, 0}, 0.75f, 1, 0x332F0000u},   // red 0.75 -> 191 -> 47, alpha 0.8125 -> 207 -> 51
  };
  for (const auto& c : cases) {
    Particle p;
    std::copy(c.b, c.b + 4, p.colorB);
    std::copy(c.a, c.a + 3, p.colorA);
    p.age = c.age;
    EXPECT_EQ(ParticleSystem::particleColor(p, c.brightness), c.expected) << std::hex << c.expected;
  }
}

// The comparison can be exact: with a velocity of 0 in x and y, the origin is added to 0 at
// whatever age.
TEST_F(ParticlesTest, ZeroScatterKeepsSparksAtTheOrigin) {
  ParticleSystem sparks(Vec3{10, 20, 65}, 1, 0, 1, 4, kRedEnd, kBlueStart, "particle.bmp");
  sparks.step(0.3f);
  for (const Particle& p : sparks.particles) {
    EXPECT_EQ(p.position.x, 10.0f);
    EXPECT_EQ(p.position.y, 20.0f);
  }
}

// The count comes from the configuration: 20 without a config.ini, 0 once the file says so. A
// system without particles isn't born dead; its first step finds it empty and marks it, so an
// owner that checks the flag before stepping keeps it for one more frame.
TEST_F(ParticlesTest, DebrisFollowsTheTunablesAndAnEmptySystemDiesAtOnce) {
  DebrisParticleSystem debris(Vec3{1, 2, 3});
  EXPECT_EQ(debris.particles.size(), 20u);
  EXPECT_EQ(debris.textureName, "brickdestroy.tga");
  for (const Particle& p : debris.particles) {
    // Each piece gets one of three end colours, and two channels are enough to tell them apart.
    bool red = p.colorA[0] == 1 && p.colorA[1] == 0.125f;
    bool yellow = p.colorA[0] == 1 && p.colorA[1] == 0.918f;
    bool blue = p.colorA[0] == 0 && p.colorA[2] == 1;
    EXPECT_TRUE(red || yellow || blue);
    EXPECT_EQ(p.colorB[3], 0.0f);
  }
  writeFile("config.ini", "[GAMEPLAY]\nBrickParticlesNum=0\n");
  // The file takes effect only for a world created after it was written.
  makeWorld();
  DebrisParticleSystem none(Vec3{1, 2, 3});
  EXPECT_TRUE(none.particles.empty());
  EXPECT_FALSE(none.dead);
  none.step(0.01f);
  EXPECT_TRUE(none.dead);
}

// A flame is placed at origin plus velocity at birth, where a spark would be at age 1, and ages
// there without moving.
TEST_F(ParticlesTest, FlamesStayWhereTheyAreBorn) {
  FlameParticleSystem flames(Vec3{10, 20, 65}, 1, 1, 1, 6, kRedEnd, kBlueStart);
  std::vector<Vec3> born;
  for (const Particle& p : flames.particles) {
    EXPECT_NEAR(p.position.x, 10 + p.velocity.x, 1e-5);
    born.push_back(p.position);
  }
  // At rate 1 this only reaches age 0.5, so no flame is removed and index i still means the same
  // flame in both lists.
  flames.step(0.5f);
  for (size_t i = 0; i < flames.particles.size(); ++i) EXPECT_EQ(flames.particles[i].position.x, born[i].x);
}

// The row is uneven about the origin: the x velocities are -1, -0.5, 0 and 0.5, which puts the
// four particles at 39, 39.5, 40 and 40.5.
TEST_F(ParticlesTest, ExhaustStandsInARowAcrossThePaddle) {
  ExhaustParticleSystem exhaust(Vec3{40, 3, 65}, 1.5f, 1, 6.5f, 4);
  ASSERT_EQ(exhaust.particles.size(), 4u);
  EXPECT_FLOAT_EQ(exhaust.particles[0].position.x, 39.0f);
  EXPECT_FLOAT_EQ(exhaust.particles[3].position.x, 40.5f);
  EXPECT_FLOAT_EQ(exhaust.particles[0].colorB[1], 0.5f);
  for (size_t j = 0; j < 4; ++j) {
    const Particle& p = exhaust.particles[j];
    EXPECT_FLOAT_EQ(p.velocity.x, 0.5f * static_cast<float>(j) - 1.0f);
    EXPECT_GE(p.velocity.y, 0.0f);
    EXPECT_LE(p.velocity.y, 6.0f);
    EXPECT_EQ(p.velocity.z, 0.0f);
    EXPECT_EQ(p.colorA[0], 1.0f);
    EXPECT_EQ(p.colorA[1], 0.0f);
    EXPECT_EQ(p.age, 0.0f);
  }
  // The exhaust follows the paddle's move of the frame and streams down from the origin.
  world_->device = new Device(40, 3, 65);
  world_->device->lastMove = 0.7f;
  std::vector<float> before;
  for (const Particle& p : exhaust.particles) before.push_back(p.position.x);
  exhaust.step(0.1f);
  ASSERT_EQ(exhaust.particles.size(), 4u);
  for (size_t j = 0; j < 4; ++j) {
    const Particle& p = exhaust.particles[j];
    // In x only the paddle's move is added, and the velocity that spread the row has no further
    // effect. In y the place is worked out afresh from the origin and the age.
    EXPECT_FLOAT_EQ(p.position.x, before[j] + 0.7f);
    EXPECT_FLOAT_EQ(p.position.y, 3.0f - p.velocity.y * p.age);
  }
}

// The raw step is speed x dt / period: 0.4 x 0.05 / 0.02 = 1. The second would be 4 but may differ
// from the last by at most 0.03, giving 1.03; the third would be 0 and is held at 1.03 - 0.03 = 1.
TEST(SpeedRegulatorTest, StepIsSmoothedBetweenFrames) {
  SpeedRegulator s;
  s.init(0.4f, 0.02f, 0.03f, 1.2f, 0.1f);
  EXPECT_FLOAT_EQ(s.advance(0.05f), 1.0f);
  EXPECT_FLOAT_EQ(s.advance(0.2f), 1.03f);
  EXPECT_FLOAT_EQ(s.advance(0.0f), 1.0f);
}

TEST(SpeedRegulatorTest, OnlyTheExactBitsOfMinusOneMeanNoStepYet) {
  const struct {
    float firstDt;
    // Unsmoothed, it is -0.5 x 0.1 / 0.01 = -5. The first row needs a first step of exactly -1,
    // which it gets because 0.02f is exactly twice 0.01f.
    float second;  // the step after a frame of 0.1 s
  } cases[] = {
      {0.02f, -5.0f},          // a first step of exactly -1 reads as "no step yet": the next is not smoothed
      {0.0202f, -1.01f - 0.03f},  // -1.01 is a real step: the next differs from it by at most 0.03
  };
  for (const auto& c : cases) {
    SpeedRegulator s;
    s.init(-0.5f, 0.01f, 0.03f, 1.0f, -1.0f);
    s.advance(c.firstDt);
    EXPECT_NEAR(s.advance(0.1f), c.second, 1e-5) << c.firstDt;
  }
}

TEST(SpeedRegulatorTest, LimitsHoldAndTheDefaultDoesNotMove) {
  SpeedRegulator s;
  s.init(0.5f, 1, 1, 0.6f, 0.2f);
  s.increase(50);
  EXPECT_FLOAT_EQ(s.speed(), 0.6f);
  s.decrease(100);
  EXPECT_FLOAT_EQ(s.speed(), 0.2f);
  // Negating isn't clamped: -0.2 lies outside the limits of 0.2 to 0.6 and stays.
  s.negate();
  EXPECT_FLOAT_EQ(s.speed(), -0.2f);
  SpeedRegulator idle;
  // With a period of 0 the plain formula would divide 0 by 0, and the NaN would fail this
  // comparison.
  idle.init(0, 0, 0, 0, 0);
  EXPECT_EQ(idle.advance(0.1f), 0.0f);
}

}  // namespace
}  // namespace trevox
