// The object base: stepping at its period, the target hit rules, ray tests and the screen mapping.
#include <gtest/gtest.h>

#include "media/animated_model.h"
#include "objects/game_object.h"
#include "world_fixture.h"

namespace trevox {
namespace {

class Counter : public GameObject {
 public:
  void onTick(float) override { ++ticks; }
  void update(float) override {
    if (dieInUpdate) dead = 1;
  }
  void render(RenderDevice*) override {}
  int ticks = 0;
  bool dieInUpdate = false;
};

TEST(ObjectStep, TicksAtMostOncePerFrameAndDropsSurplus) {
  Counter c;
  c.period = 0.1f;
  c.step(0.05f);
  EXPECT_EQ(c.ticks, 0);
  c.step(0.06f);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_NEAR(c.elapsed, 0.01f, 1e-6);
  c.step(0.35f);  // more than two periods: one tick, elapsed restarts at 0
  EXPECT_EQ(c.ticks, 2);
  EXPECT_EQ(c.elapsed, 0.0f);
}

TEST(ObjectStep, DyingInUpdateStillTicksThatFrame) {
  Counter c;
  c.period = 0.1f;
  c.dieInUpdate = true;
  EXPECT_TRUE(c.step(0.2f));
  EXPECT_EQ(c.ticks, 1);
  EXPECT_FALSE(c.step(0.2f));
  EXPECT_EQ(c.ticks, 1);
}

TEST(ObjectStep, PeriodZeroTicksEveryFrame) {
  Counter c;
  for (int i = 0; i < 3; ++i) c.step(0.016f);
  EXPECT_EQ(c.ticks, 3);
  EXPECT_EQ(c.elapsed, 0.0f);
}

using ObjectBaseTest = WorldTest;

class Plain : public ModelObject {};

TEST_F(ObjectBaseTest, SetModelLogsOnlyNamedMissingModels) {
  Plain p;
  EXPECT_EQ(p.setModel(""), nullptr);
  EXPECT_EQ(readLog(), "");
  EXPECT_EQ(p.setModel("ghost.x"), nullptr);
  EXPECT_EQ(countLines(readLog(), "ghost.x doesn't exist."), 1);
}

TEST_F(ObjectBaseTest, TargetHitRules) {
  const struct {
    int hits, kind, strikes;
    bool dead;
  } cases[] = {{1, kUsualBall, 1, true}, {3, kUsualBall, 2, false}, {3, kUsualBall, 3, true},
               {3, kFireBall, 1, true},  {3, kPlasmaBall, 1, true}};
  for (const auto& c : cases) {
    Target t(0, 0, 0, c.hits);
    for (int i = 0; i < c.strikes; ++i) EXPECT_EQ(t.ballHit(c.kind, kTopSide, 0.25f), -0.25f);
    EXPECT_EQ(t.dead != 0, c.dead) << c.hits << " " << c.kind << " " << c.strikes;
  }
}

TEST_F(ObjectBaseTest, IgniteTakesTheExplosionDelayOnce) {
  Target t(0, 0, 0, 1);
  t.ignite();
  EXPECT_EQ(t.fuseTime, 0.1f);
  t.fuseTime = -1;
  t.ignite();
  EXPECT_EQ(t.fuseTime, -1.0f);
  EXPECT_EQ(t.ignited, 1);
}

TEST(IntersectMesh, NearestHitAlongTheRayInDirectionUnits) {
  MeshGeometry box;  // two faces of a unit square at z = 1 and z = 3
  box.positions = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 3}, {1, -1, 3}, {-1, 1, 3}};
  box.indices = {3, 4, 5, 0, 1, 2};
  float d = 0;
  EXPECT_TRUE(intersectMesh(&box, Vec3{0, 0, 2}, Vec3{-0.5f, -0.5f, 0}, &d));
  EXPECT_FLOAT_EQ(d, 0.5f);
  EXPECT_FALSE(intersectMesh(&box, Vec3{0, 0, -1}, Vec3{-0.5f, -0.5f, 0}, &d));
  EXPECT_FALSE(intersectMesh(&box, Vec3{0, 0, 1}, Vec3{0.9f, 0.9f, 0}, &d));
  EXPECT_FALSE(intersectMesh(nullptr, Vec3{0, 0, 1}, Vec3{}, &d));
}

TEST(PlayfieldToScreen, CentreMapsToTheMiddleWhateverTheDepth) {
  for (float z : {0.0f, 65.0f, -10.0f}) {
    Vec3 s = playfieldToScreen(Vec3{55, 45, z});
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 0.5f);
    EXPECT_EQ(s.z, 0.0f);
  }
  Vec3 corner = playfieldToScreen(Vec3{0, 90, 0});
  EXPECT_EQ(corner.x, 0.0f);
  EXPECT_EQ(corner.y, 0.0f);
}

}  // namespace
}  // namespace trevox
