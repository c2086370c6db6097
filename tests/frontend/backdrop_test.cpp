// The menu backdrop: its picture, the level it keeps loaded, and the shower of falling balls with trails.
#include <gtest/gtest.h>

#include "core/random.h"
#include "menu_fixture.h"
#include "objects/ball.h"
#include "world/game_world.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

// Draws the menu backdrop frame by frame and checks both the picture and the world behind it. Each
// frame advances the clock, clears the recorded draw calls and draws the named picture, so a check
// sees one frame's drawing while balls and trails carry over in the world. The name decides the
// behaviour: "menuback.bmp" runs the shower, and "menuback1.tga" leaves balls and particles
// untouched. Tests that place balls by hand load the level first and register each ball in both of
// the world's lists.
class BackdropTest : public MenuTest {
 protected:
  void backdropFrame(const char* name) {
    nextFrame();
    device_.calls.clear();
    world_->drawMenuBackdrop(&device_, name);
  }
};

TEST_F(BackdropTest, ThePictureCoversTheClientAreaAndALevelIsLoadedBehindIt) {
  input_.SetClientSize(800, 600);
  ASSERT_TRUE(world_->allObjects.empty());
  backdropFrame("menuback1.tga");
  EXPECT_FALSE(world_->allObjects.empty()) << "no level behind the menu";
  std::vector<Quad> picture = quadsOf("menuback1.tga");
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_FLOAT_EQ(picture[0].left, 0.0f);
  EXPECT_FLOAT_EQ(picture[0].top, 0.0f);
  EXPECT_FLOAT_EQ(picture[0].right, 800.0f);
  EXPECT_FLOAT_EQ(picture[0].bottom, 600.0f);
  EXPECT_EQ(picture[0].colour, 0xFFFFFFFFu);
  // Depth writes on and blending off must be in force after the backdrop, whatever it used while
  // drawing.
  EXPECT_EQ(device_.Current().Get(RenderState::ZWriteEnable), 1u);
  EXPECT_EQ(device_.Current().Get(RenderState::AlphaBlendEnable), 0u);
}

TEST_F(BackdropTest, AnyOtherPictureRunsNoShowerAndLeavesTheParticlesAlone) {
  const float colour[4] = {1, 1, 1, 0};
  auto* sparks = new ParticleSystem(Vec3{50, 50, 60}, 2, 1, 0.5f, 5, colour, colour, "particle.bmp");
  world_->particleSystems.push_back(sparks);
  const std::vector<Particle> before = sparks->particles;
  // With about one start in a hundred frames, 1500 frames of a running shower would bring some
  // fifteen balls, so an empty list is no accident.
  for (int i = 0; i < 1500; ++i) backdropFrame("menuback1.tga");
  EXPECT_TRUE(world_->balls.empty());
  ASSERT_EQ(world_->particleSystems.size(), 1u);
  ASSERT_EQ(sparks->particles.size(), before.size());
  // Ages are compared exactly with the copy taken earlier: one update of the particles would
  // already change them.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(sparks->particles[i].age, before[i].age);
}

// The screen in playfield units, with room for a ball's last step past an edge before it goes.
constexpr float kLeft = -8.0f, kRight = 100.0f, kBottom = -8.0f, kTop = 90.0f;

TEST_F(BackdropTest, ShowerBallsFallDownTheScreenWithTrailsAndNeverLeaveIt) {
  // A fixed seed makes the random starts the same on every run, so the limits below cannot fail by
  // chance.
  SeedRandom(7);
  size_t mostBalls = 0, mostTrails = 0;
  int spawned = 0;
  std::vector<Ball*> seen;
  for (int frame = 0; frame < 6000; ++frame) {
    backdropFrame("menuback.bmp");
    ASSERT_LE(world_->balls.size(), 4u);
    for (Ball* ball : world_->balls) {
      ASSERT_GE(ball->x, kLeft) << "frame " << frame;
      ASSERT_LE(ball->x, kRight);
      ASSERT_GE(ball->y, kBottom);
      ASSERT_LE(ball->y, kTop);
      // Slope 0.5 with direction -1 means that x falls and y falls half as fast: the balls go down
      // to the left.
      ASSERT_EQ(ball->slope, 0.5f);
      ASSERT_EQ(ball->direction, -1);
      if (std::find(seen.begin(), seen.end(), ball) == seen.end()) {
        seen.push_back(ball);
        ++spawned;
      }
    }
    for (ParticleSystem* trail : world_->particleSystems) {
      ASSERT_GE(trail->origin.x, kLeft);
      ASSERT_LE(trail->origin.x, kRight);
      ASSERT_GE(trail->origin.y, kBottom);
      ASSERT_LE(trail->origin.y, kTop);
      ASSERT_FALSE(trail->dead) << "a burnt-out trail was kept";
    }
    mostBalls = std::max(mostBalls, world_->balls.size());
    mostTrails = std::max(mostTrails, world_->particleSystems.size());
    if (frame % 500 == 0) seen.clear();  // pointers of removed balls may come back
  }
  EXPECT_GE(spawned, 20) << "about one frame in a hundred starts a ball";
  EXPECT_GE(mostBalls, 2u);
  EXPECT_GT(mostTrails, 0u);
  EXPECT_LT(mostTrails, 200u) << "trails pile up";
}

TEST_F(BackdropTest, WithFourBallsFallingNoFifthStarts) {
  world_->ensureLevelLoaded();
  for (int i = 0; i < 4; ++i) {
    // The fourth argument puts the ball on its own line at height 90: for x = 75 it is 90 - 37.5 =
    // 52.5, and 0.5 * 75 + 52.5 = 90. The tiny 0.001 keeps the four from leaving the screen during
    // the test.
    auto* slow = new Ball(90.0f - 5.0f * i, 90.0f, 0.5f, 90.0f - 0.5f * (90.0f - 5.0f * i), 0.001f, 0, 0);
    slow->reverseDirection();
    world_->balls.push_back(slow);
    world_->addObject(slow);
  }
  std::vector<Ball*> four = world_->balls;
  for (int frame = 0; frame < 2000; ++frame) backdropFrame("menuback.bmp");
  // Comparing the pointers in order also rules out that one ball left and another took its place.
  EXPECT_EQ(world_->balls, four);
}

TEST_F(BackdropTest, ABallLeftFromPlayRestartsDownTheShowerLineWhereItIs) {
  world_->ensureLevelLoaded();
  // This ball is on a line from play: -2 * 40 + 100 = 20.
  auto* ball = new Ball(40.0f, 20.0f, -2.0f, 100.0f, 0.4f, 0, 0);
  world_->balls.push_back(ball);
  world_->addObject(ball);
  backdropFrame("menuback.bmp");
  ASSERT_FALSE(world_->balls.empty());
  ASSERT_EQ(world_->balls[0], ball);
  EXPECT_EQ(ball->slope, 0.5f);
  EXPECT_EQ(ball->direction, -1);
  // The new line is taken from the ball's x before the step: 90 - 0.5 * 40 = 70. Only x is kept;
  // the height moves to the new line, near 90.
  EXPECT_FLOAT_EQ(ball->intercept, 90.0f - 0.5f * 40.0f);
  EXPECT_LE(ball->x, 40.0f);
  EXPECT_FLOAT_EQ(ball->y, 0.5f * ball->x + ball->intercept);
}

}  // namespace
}  // namespace trevox
