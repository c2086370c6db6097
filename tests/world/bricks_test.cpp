// Brick kinds: hit sequences, models shown, scores, counting, fuses and chain explosions, float and travel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/recording/recording_render_device.h"

#include "objects/brick_kinds.h"
#include "world/particle_system.h"
#include "world_fixture.h"

namespace trevox {
namespace {

using BricksTest = WorldTest;

// Builds bricks in a real world, strikes, lights or ticks them, and checks what that does to the
// brick and to the world's score, counters, effects and debris. A brick goes in through addBrick,
// is struck with ballHit and runs its timed behaviour through step. A destroyed brick is only
// marked dead and stays in the world until sweepDead or clearLevel, so a test can still read it
// after its last strike. Score and counters belong to the world and add up over all bricks of a
// test, so tests that loop over cases with fixed totals reset them first.
template <typename T, typename... Args>
T* add(GameWorld& world, Args... args) {
  auto* brick = new T(args...);
  EXPECT_TRUE(world.addBrick(brick));
  return brick;
}

// Steps by the brick's own period, so that one call of step is one tick. The period is read anew
// each time because makeMoving can change it.
void tick(Brick* brick, int n = 1) {
  for (int i = 0; i < n; ++i) brick->step(brick->period);
}

TEST_F(BricksTest, HardBrickTakesTwoUsualStrikes) {
  auto* b = add<HardBrick>(*world_, 20.f, 40.f, 65.f, std::string("3"), 2);
  EXPECT_EQ(b->modelName, "hardbrick3.x");
  // The strike returns its third argument negated, here 0.5 as -0.5. The first of two hits costs
  // the brick one hit and earns nothing; the 5 points come with its destruction.
  EXPECT_EQ(b->ballHit(kUsualBall, kTopSide, 0.5f), -0.5f);
  EXPECT_FALSE(b->dead);
  EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(world_->score, 0);
  b->ballHit(kUsualBall, kLeftSide, 0.5f);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 5);
  EXPECT_EQ(world_->particleSystems.size(), 1u);  // debris
}

// Both bricks have two hits, so a usual ball would leave them standing; these balls destroy them
// with one strike, even when no side is given.
TEST_F(BricksTest, FireAndPlasmaDestroyWhateverTheHits) {
  for (int kind : {kFireBall, kPlasmaBall}) {
    auto* b = add<HardBrick>(*world_, 20.f, 40.f, 65.f, std::string(), 2);
    b->ballHit(kind, kNoSide, 1.0f);
    EXPECT_TRUE(b->dead) << kind;
  }
}

// Neighbours are 5.61 apart in x. The blast of a at 20 reaches b at 25.61 but not c at 31.22,
// which is 11.22 away; c is lit only when b explodes. The far brick at 60 is out of reach of both
// blasts.
TEST_F(BricksTest, BombChainLightsTheBlockAndExplodesInTurn) {
  auto* a = add<BombBrick>(*world_, 20.f, 40.f, 65.f, std::string());
  auto* b = add<BombBrick>(*world_, 25.61f, 40.f, 65.f, std::string());
  auto* c = add<HardBrick>(*world_, 31.22f, 43.42f, 65.f, std::string(), 2);
  auto* far = add<HardBrick>(*world_, 60.f, 40.f, 65.f, std::string(), 1);
  a->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_TRUE(a->dead);
  EXPECT_EQ(world_->score, 10);
  EXPECT_TRUE(b->ignited);
  EXPECT_FALSE(c->ignited);
  // A lit brick needs three ticks to go: after two it must still stand, and the third destroys it.
  tick(b, 2);
  EXPECT_FALSE(b->dead) << "the fuse burns ExplosionDelay before the brick goes";
  tick(b);
  EXPECT_TRUE(b->dead);
  // A fuse that has burnt out reads -1 again, so it cannot set the brick off a second time.
  EXPECT_EQ(b->fuseTime, -1.0f);
  EXPECT_EQ(world_->score, 20);
  EXPECT_TRUE(c->ignited);
  tick(c, 3);
  EXPECT_TRUE(c->dead) << "a lit brick goes whatever its hits";
  EXPECT_FALSE(far->ignited);
  EXPECT_EQ(world_->effects.size(), 4u);  // each bomb shows its own blast and the explosion routine's
}

// A brick in a chain can be lit by several blasts. If each one restarted the fuse, the brick would
// go later with every explosion near it. The time is compared exactly because the second call must
// not touch it at all.
TEST_F(BricksTest, IgniteDoesNotRestartABurningFuse) {
  auto* b = add<HardBrick>(*world_, 20.f, 40.f, 65.f, std::string(), 1);
  b->ignite();
  tick(b, 2);
  float burning = b->fuseTime;
  b->ignite();
  EXPECT_EQ(b->fuseTime, burning);
}

TEST_F(BricksTest, AlwaysBrickSurvivesUsualStrikesAndGoesAtLevelEnd) {
  auto* b = add<AlwaysBrick>(*world_, 20.f, 40.f, 65.f, std::string("2"));
  // This kind is not counted among the bricks to destroy; otherwise a level holding one could not
  // be completed with usual balls.
  EXPECT_EQ(world_->bricksToDestroy, 0);
  for (int i = 0; i < 5; ++i) b->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_FALSE(b->dead);
  EXPECT_TRUE(world_->isLevelComplete());
  b->onLevelEnd();
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 10);
  EXPECT_EQ(world_->particleSystems.size(), 1u);
  world_->sweepDead();
  // The brick was not counted when it was added, so the sweep must not count it down either, or
  // the counter would fall to -1.
  EXPECT_EQ(world_->bricksToDestroy, 0);
}

TEST_F(BricksTest, SurpriseBrickReleasesOnceAndShowsItsEmptyModel) {
  auto* b = add<SurpriseBrick>(*world_, 20.f, 40.f, 65.f, std::string("5"), std::string("Life"));
  EXPECT_EQ(b->modelName, "surprisebrick5.x");
  // The first usual strike only swaps the model and earns nothing; the second destroys the emptied
  // brick for 10 points.
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_FALSE(b->dead);
  EXPECT_EQ(b->modelName, "emptysurprisebrick5.x");
  EXPECT_EQ(world_->score, 0);
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 10);
  auto* fresh = add<SurpriseBrick>(*world_, 30.f, 40.f, 65.f, std::string(), std::string("Nothing"));
  // A fire ball skips the emptied stage: one strike destroys the full brick, and the score rises
  // from 10 to 20.
  fresh->ballHit(kFireBall, kTopSide, 1.0f);
  EXPECT_TRUE(fresh->dead);
  EXPECT_EQ(world_->score, 20);
}

// One kind of brick with the models it passes through. The number of models is also the number of
// strikes it takes.
struct SwitchCase {
  const char* kind;
  std::vector<std::string> models;  // shown before each strike; the last strike destroys
};

TEST_F(BricksTest, SwitchKindsShowTheirModelsInOrder) {
  // The level's suffix "4" follows the stage number: stage 2 gives switchbrick24.x and stage 1
  // gives switchbrick14.x. The triple kind drops the suffix at its last stage and shows
  // switchbrick1.x. The transparent kind starts with no model at all.
  const SwitchCase cases[] = {
      {"Switch", {"switchbrick24.x", "switchbrick14.x"}},
      {"3Switch", {"switchbrick34.x", "switchbrick24.x", "switchbrick1.x"}},
      {"Transparent", {"", "transparentbrick4.x"}},
  };
  for (const SwitchCase& c : cases) {
    world_->clearLevel();
    world_->score = 0;
    Brick* b = nullptr;
    // The names here must match those in the table. A new case without its own branch would leave
    // b null and crash at the first check.
    if (std::string(c.kind) == "Switch") b = add<SwitchBrick>(*world_, 20.f, 40.f, 65.f, std::string("4"));
    if (std::string(c.kind) == "3Switch") b = add<TripleSwitchBrick>(*world_, 20.f, 40.f, 65.f, std::string("4"));
    if (std::string(c.kind) == "Transparent") b = add<TransparentBrick>(*world_, 20.f, 40.f, 65.f, std::string("4"));
    for (size_t i = 0; i < c.models.size(); ++i) {
      // Checked before the strike, so the last round still finds the brick standing and its strike
      // is the one that destroys it.
      EXPECT_EQ(b->modelName, c.models[i]) << c.kind << " strike " << i;
      EXPECT_FALSE(b->dead) << c.kind;
      b->ballHit(kUsualBall, kTopSide, 1.0f);
    }
    EXPECT_TRUE(b->dead) << c.kind;
    EXPECT_EQ(world_->score, 10) << c.kind;
  }
}

TEST_F(BricksTest, AnimatedBrickCyclesItsModelsAndGoesAtOneHit) {
  auto* b = add<AnimatedBrick>(*world_, 20.f, 40.f, 65.f, std::string());
  EXPECT_EQ(b->modelName, "animatedbrick1.x") << "the level preparation shows it before its first tick";
  // The comma ticks first and then copies the name, so each string keeps what was shown after its
  // own tick. The cycle has three steps: the fourth name equals the first.
  std::string first = (tick(b), b->modelName);
  std::string second = (tick(b), b->modelName);
  std::string third = (tick(b), b->modelName);
  std::string fourth = (tick(b), b->modelName);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(first, fourth);
  b->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 5);
}

// Three strikes from below destroy the brick. The first two halve its lower extent, 1.5 to 0.75 to
// 0.375, while the upper one stays at 1.5, so the collision box shrinks along with the model.
// Strikes on the top or left side change nothing.
TEST_F(BricksTest, PartialBrickIsDamagedFromBelowOnlyAndShrinks) {
  auto* b = add<PartialBrick>(*world_, 20.f, 40.f, 65.f, std::string());
  b->ballHit(kUsualBall, kTopSide, 1.0f);
  b->ballHit(kUsualBall, kLeftSide, 1.0f);
  EXPECT_EQ(b->modelName, "partialbrick1.x");
  EXPECT_EQ(b->extentDown, 1.5f);
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_EQ(b->modelName, "partialbrick2.x");
  EXPECT_EQ(b->extentDown, 0.75f);
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_EQ(b->modelName, "partialbrick3.x");
  EXPECT_EQ(b->extentDown, 0.375f);
  EXPECT_EQ(b->extentUp, 1.5f);
  EXPECT_FALSE(b->dead);
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 10);
}

// The sound depends on the face alone: ballrect.wav for the face that can be damaged,
// ballalwaysbrick.wav for the other. A fire ball on the top of a plain partial brick therefore
// destroys it with the sound of a strike that does no harm.
TEST_F(BricksTest, PartialStrikeSoundFollowsTheFaceWhateverTheBall) {
  listenToSounds({"ballrect.wav", "ballalwaysbrick.wav"});
  const struct {
    bool inverted;
    int kind, side;
    const char* sound;
    bool dead;
  } cases[] = {
      {false, kUsualBall, kTopSide, "ballalwaysbrick.wav", false},
      {false, kUsualBall, kBottomSide, "ballrect.wav", false},
      {false, kFireBall, kTopSide, "ballalwaysbrick.wav", true},
      {false, kPlasmaBall, kBottomSide, "ballrect.wav", true},
      {true, kUsualBall, kBottomSide, "ballalwaysbrick.wav", false},
      {true, kFireBall, kTopSide, "ballrect.wav", true},
  };
  for (const auto& c : cases) {
    sounds_.clear();
    Brick* b = c.inverted ? add<InvertedPartialBrick>(*world_, 20.f, 40.f, 65.f, std::string())
                          : add<PartialBrick>(*world_, 20.f, 40.f, 65.f, std::string());
    EXPECT_EQ(b->ballHit(c.kind, c.side, 0.5f), -0.5f);
    EXPECT_EQ(sounds_, std::vector<std::string>{c.sound}) << c.inverted << " " << c.kind << " " << c.side;
    EXPECT_EQ(b->dead != 0, c.dead) << c.inverted << " " << c.kind << " " << c.side;
  }
}

TEST_F(BricksTest, StrikeSoundsOfTheKinds) {
  listenToSounds({"ballrect.wav", "ballalwaysbrick.wav", "explode.wav"});
  const struct {
    const char* name;
    std::function<Brick*()> make;
    std::vector<std::string> sounds;
  } cases[] = {
      {"usual", [] { return new HardBrick(20, 40, 65, "", 1); }, {"ballrect.wav"}},
      {"always", [] { return new AlwaysBrick(20, 40, 65, ""); }, {"ballalwaysbrick.wav"}},
      // The bomb's own blast and the explosion routine's.
      {"bomb", [] { return new BombBrick(20, 40, 65, ""); }, {"ballrect.wav", "explode.wav", "explode.wav"}},
      {"switch", [] { return new SwitchBrick(20, 40, 65, ""); }, {"ballrect.wav"}},
  };
  for (const auto& c : cases) {
    Brick* b = c.make();
    ASSERT_TRUE(world_->addBrick(b));
    // Cleared after the brick is added, so that the list holds just what the strike plays. The
    // comparison covers order and number, which is how the bomb's two blasts are told from one.
    sounds_.clear();
    b->ballHit(kUsualBall, kTopSide, 1.0f);
    EXPECT_EQ(sounds_, c.sounds) << c.name;
  }
}

// The mirror image of the plain partial brick: a strike from above halves the upper extent, one
// from below does nothing.
TEST_F(BricksTest, InvertedPartialBrickIsDamagedFromAbove) {
  auto* b = add<InvertedPartialBrick>(*world_, 20.f, 40.f, 65.f, std::string());
  b->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_EQ(b->extentUp, 1.5f);
  b->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_EQ(b->extentUp, 0.75f);
  EXPECT_EQ(b->extentDown, 1.5f);
}

// A half turn about Z negates both the x and the y diagonal and leaves z alone. A mirroring in y
// would negate just one of them and turn the model's faces inside out.
TEST_F(BricksTest, InvertedPartialBrickIsDrawnTurnedAboutZ) {
  const struct {
    bool inverted;
    float diagonal;
  } cases[] = {{false, 1.0f}, {true, -1.0f}};
  for (const auto& c : cases) {
    // A new device for each case, so that a transform left by the previous brick cannot pass for
    // this one's.
    RecordingRenderDevice device;
    Brick* b = c.inverted ? add<InvertedPartialBrick>(*world_, 20.f, 40.f, 65.f, std::string())
                          : add<PartialBrick>(*world_, 20.f, 40.f, 65.f, std::string());
    b->render(&device);  // no model: the transform is still set
    Matrix m;
    ASSERT_EQ(device.GetTransform(World, &m), kOk);
    EXPECT_NEAR(m.m[0][0], c.diagonal, 1e-6) << c.inverted;
    EXPECT_NEAR(m.m[1][1], c.diagonal, 1e-6) << c.inverted;
    EXPECT_EQ(m.m[2][2], 1.0f) << c.inverted;
    EXPECT_EQ(m.m[3][0], b->x) << c.inverted;
    EXPECT_EQ(m.m[3][1], b->y) << c.inverted;
    EXPECT_EQ(m.m[3][2], 65.0f) << c.inverted;
  }
}

// A usual strike toggles a brother, so the count of unswitched ones goes 2, 1, 2, 1 over the
// strikes on a. The strike on b brings it to 0 and both go at once, for 10 points each.
TEST_F(BricksTest, BrothersGoTogetherOnceAllAreSwitched) {
  auto* a = add<BrotherBrick>(*world_, 20.f, 40.f, 65.f, std::string("2"));
  auto* b = add<BrotherBrick>(*world_, 30.f, 40.f, 65.f, std::string("2"));
  EXPECT_EQ(world_->unswitchedBrothers, 2);
  EXPECT_EQ(a->modelName, "brotherbrick12.x");
  a->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_EQ(a->modelName, "brotherbrick2.x");
  a->ballHit(kUsualBall, kTopSide, 1.0f);
  // Switching back does not restore the first look: the suffix "2" of brotherbrick12.x is gone
  // after the first strike.
  EXPECT_EQ(a->modelName, "brotherbrick1.x");
  EXPECT_EQ(world_->unswitchedBrothers, 2);
  a->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_FALSE(b->dead);
  b->ballHit(kUsualBall, kTopSide, 1.0f);
  EXPECT_TRUE(a->dead);
  EXPECT_TRUE(b->dead);
  EXPECT_EQ(world_->score, 20);
}

// With a switched and b destroyed, c is the only one left to switch. If b still counted as
// unswitched, the group could never go. The final 30 also shows that b is not paid for a second
// time when the others go.
TEST_F(BricksTest, BrotherGoneByFireOrBlastCountsAsSwitched) {
  for (bool byFire : {true, false}) {
    world_->clearLevel();
    world_->score = 0;
    auto* a = add<BrotherBrick>(*world_, 20.f, 40.f, 65.f, std::string());
    auto* b = add<BrotherBrick>(*world_, 30.f, 40.f, 65.f, std::string());
    auto* c = add<BrotherBrick>(*world_, 40.f, 40.f, 65.f, std::string());
    a->ballHit(kUsualBall, kTopSide, 1.0f);
    if (byFire)
      b->ballHit(kFireBall, kTopSide, 1.0f);
    else
      b->blast();
    EXPECT_EQ(world_->unswitchedBrothers, 1) << byFire;
    EXPECT_FALSE(a->dead) << byFire;
    c->ballHit(kUsualBall, kTopSide, 1.0f);
    EXPECT_TRUE(a->dead && b->dead && c->dead) << byFire;
    EXPECT_EQ(world_->score, 30) << byFire;
  }
}

// Both bricks are 1 away from the blast at 21. The dead one has not been swept, so it is still in
// the brick list when the explosion runs; striking it again would pay its 5 points and throw its
// debris twice.
TEST_F(BricksTest, ExplosionPassesOverBricksAlreadyGone) {
  auto* gone = add<HardBrick>(*world_, 20.f, 40.f, 65.f, std::string(), 1);
  auto* live = add<HardBrick>(*world_, 22.f, 40.f, 65.f, std::string(), 2);
  gone->ballHit(kUsualBall, kTopSide, 1.0f);
  ASSERT_TRUE(gone->dead);
  size_t debris = world_->particleSystems.size();
  // With true as the last argument the brick goes at once, whatever its hits, without a fuse to
  // wait for.
  world_->explodeAt(21.f, 40.f, true);
  EXPECT_TRUE(live->dead);
  EXPECT_EQ(world_->score, 10) << "5 for each brick, once";
  EXPECT_EQ(world_->particleSystems.size(), debris + 1);
  world_->sweepDead();
  EXPECT_EQ(world_->bricksToDestroy, 0);
  EXPECT_EQ(world_->removedObjects.size(), 2u);
}

TEST_F(BricksTest, MovingBrickSnapsOntoItsEndAndTravelsBack) {
  auto* b = add<HardBrick>(*world_, 10.f, 40.f, 65.f, std::string(), 1);
  b->makeMoving(1.5f, Vec3{14.f, 40.f, 65.f});
  EXPECT_EQ(b->period, 0.02f);
  tick(b);
  EXPECT_FLOAT_EQ(b->x, 11.5f);
  tick(b);  // 13 is within one step of 14: it snaps onto the end
  EXPECT_EQ(b->x, 14.0f);
  // The ends are swapped on arrival, so the way back uses the same code: 14 - 1.5 = 12.5 on the
  // next tick.
  EXPECT_EQ(b->pathEnd.x, 10.0f);
  tick(b);
  EXPECT_FLOAT_EQ(b->x, 12.5f);
  auto* still = add<HardBrick>(*world_, 10.f, 40.f, 65.f, std::string(), 1);
  // A path of no length has no direction; dividing by that length would turn the position into
  // NaN.
  still->makeMoving(1.5f, Vec3{10.f, 40.f, 65.f});  // both ends on one point
  tick(still, 3);
  EXPECT_EQ(still->x, 10.0f);
  EXPECT_EQ(still->y, 40.0f);
}

// A brick that does not travel still floats around its place. The steps must cancel out over the
// round of eight, or the brick would drift away during a long level.
TEST_F(BricksTest, StillBrickIsBackWhereItStartedEveryEightTicks) {
  auto* b = add<HardBrick>(*world_, 10.f, 40.f, 65.f, std::string(), 1);
  tick(b, 3);
  EXPECT_FALSE(b->x == 10.0f && b->y == 40.0f);
  tick(b, 5);
  EXPECT_NEAR(b->x, 10.0f, 1e-5);
  EXPECT_NEAR(b->y, 40.0f, 1e-5);
}

TEST_F(BricksTest, RefusedBrickTakesBackItsCount) {
  for (int i = 0; i < 600; ++i) world_->addBrick(new HardBrick(10, 10, 65, "", 1));
  auto* extra = new BrotherBrick(10, 10, 65, "");
  EXPECT_FALSE(world_->addBrick(extra));
  // After a refusal the caller still owns the brick and must call onRefused before deleting it.
  // The counters then read as if it had never been built: 600 bricks to destroy and no unswitched
  // brother.
  extra->onRefused();
  delete extra;
  EXPECT_EQ(world_->bricksToDestroy, 600);
  EXPECT_EQ(world_->unswitchedBrothers, 0);
}

}  // namespace
}  // namespace trevox
