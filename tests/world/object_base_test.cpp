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

// The box test in front of the triangles may only save time: every ray, near or far, in the plane of the balls
// (z = 0, as the paddle and robot tests cast them) or not, gets the answer and distance of the triangles alone.
TEST(IntersectMesh, TheBoundingBoxNeverChangesAnAnswer) {
  MeshGeometry mesh;  // a slanted paddle-like hull: a wedge of 15 x 3 x 3 with a sloped top
  mesh.positions = {{-7.5f, -1.5f, -1.5f}, {7.5f, -1.5f, -1.5f}, {6.0f, 1.5f, -1.5f}, {-6.0f, 1.5f, -1.5f},
                    {-7.5f, -1.5f, 1.5f},  {7.5f, -1.5f, 1.5f},  {6.0f, 1.5f, 1.5f},  {-6.0f, 1.5f, 1.5f}};
  mesh.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  MeshGeometry bounded = mesh;
  bounded.Bound();
  ASSERT_TRUE(bounded.bounded);
  EXPECT_FLOAT_EQ(bounded.low.x, -7.5f);
  EXPECT_FLOAT_EQ(bounded.high.y, 1.5f);
  uint32_t seed = 99;
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f) * range;
  };
  int hits = 0;
  for (int i = 0; i < 200000; ++i) {
    // Mostly the rays of the rim tests: from a point near the paddle along its offset from the paddle's centre.
    Vec3 origin{next(12.0f), next(5.0f), i % 4 ? 0.0f : next(3.0f)};
    Vec3 direction = i % 3 ? Vec3{origin.x, origin.y, 0} : Vec3{next(20.0f), next(20.0f), next(1.0f)};
    if (i % 97 == 0) direction = Vec3{0, 0, 0};
    float plain = -1, boxed = -1;
    bool a = intersectMesh(&mesh, direction, origin, &plain);
    bool b = intersectMesh(&bounded, direction, origin, &boxed);
    ASSERT_EQ(a, b) << "ray " << i;
    ASSERT_EQ(plain, boxed) << "ray " << i;
    hits += a;
  }
  EXPECT_GT(hits, 10000) << "the rays must reach the mesh often enough to mean something";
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
