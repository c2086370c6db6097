// GameWorld: tunables, list limits, the sweep, clearing, the player and safe removal during a pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "frame/frame_timer.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/brick_kinds.h"
#include "objects/device.h"
#include "objects/effects.h"
#include "objects/projectile.h"
#include "objects/robot.h"
#include "platform/clock.h"
#include "world/camera.h"
#include "world/particle_system.h"
#include "world_fixture.h"

namespace trevox {
namespace {

using GameWorldTest = WorldTest;

// MinBallSpeed is compared with a default-constructed GameplayParams and so follows a change of
// that default. The other expectations are literals and must be edited along with the defaults
// they pin.
TEST_F(GameWorldTest, MissingGameplaySectionGivesEveryDefault) {
  GameplayParams defaults;
  const GameplayParams& p = world_->params;
  EXPECT_EQ(p.MinBallSpeed, defaults.MinBallSpeed);
  EXPECT_EQ(p.Intermission, 2.0f);
  EXPECT_EQ(p.DDeviceAngle, 32.0f);
  EXPECT_EQ(p.BrickParticlesNum, 20.0f);
  EXPECT_EQ(world_->videoQuality, 0);
  EXPECT_EQ(world_->mouseSensitivity, 0.5f);
}

TEST_F(GameWorldTest, GameplayValuesAreParsedAndJunkReadsZero) {
  // The file has to be in place before makeWorld(), because the checks below read the settings
  // from the world it builds. Blanks around a number do no harm: " 0.25 " still gives 0.25.
  writeFile("config.ini",
            "[GAMEPLAY]\nDDeviceAngle=abc\nIntermission=3.5\nBonusSpeed= 0.25 \nPrepareLevel=\n"
            "[MOUSE]\nMouseSensitivity=0.8\n");
  makeWorld();
  // Text that is no number gives 0, not the default of 32. Only a missing or empty value falls
  // back to the default, as PrepareLevel shows below.
  EXPECT_EQ(world_->params.DDeviceAngle, 0.0f);
  EXPECT_EQ(world_->params.Intermission, 3.5f);
  EXPECT_EQ(world_->params.BonusSpeed, 0.25f);
  EXPECT_EQ(world_->params.PrepareLevel, 0.07f);  // empty value: the default
  EXPECT_FLOAT_EQ(world_->mouseSensitivity, 0.8f);
}

TEST_F(GameWorldTest, AbsurdGameplayValuesKeepTheirDefaultWithALogLine) {
  // Each row is one config line, the field it feeds, the value expected there and whether a log
  // line is due. The limits differ by field: -0.5 is accepted for BonusSpeed but -4 is refused for
  // BrickParticlesNum. MaxBallSpeed accepts exactly 100 and refuses 100.5, which leaves its
  // default of 1.2.
  const struct {
    const char* line;
    // A pointer to member lets one loop check a different field for each row, through
    // params.*c.field.
    float GameplayParams::*field;
    float expected;
    bool logged;
  } cases[] = {
      {"BrickParticlesNum=1e12", &GameplayParams::BrickParticlesNum, 20, true},
      {"BrickParticlesNum=-4", &GameplayParams::BrickParticlesNum, 20, true},
      {"BrickParticlesNum=nan", &GameplayParams::BrickParticlesNum, 20, true},
      {"BrickParticlesNum=1000", &GameplayParams::BrickParticlesNum, 1000, false},
      {"Intermission=inf", &GameplayParams::Intermission, 2, true},
      {"BonusSpeed=1e300", &GameplayParams::BonusSpeed, 0.4f, true},
      {"BonusSpeed=-0.5", &GameplayParams::BonusSpeed, -0.5f, false},
      // Ball speeds beyond anything playable would overflow the HUD's speed figure.
      {"NormalStartBallSpeed=1e30", &GameplayParams::NormalStartBallSpeed, 0.4f, true},
      {"MaxBallSpeed=100.5", &GameplayParams::MaxBallSpeed, 1.2f, true},
      {"MaxBallSpeed=100", &GameplayParams::MaxBallSpeed, 100, false},
      {"MinBallSpeed=-0.1", &GameplayParams::MinBallSpeed, 0.1f, true},
      {"EasyStartBallSpeed=0", &GameplayParams::EasyStartBallSpeed, 0, false},
      {"HardStartBallSpeed=-1e30", &GameplayParams::HardStartBallSpeed, 0.6f, true},
  };
  for (const auto& c : cases) {
    // The old log goes before each new world is made, so the count of 0 or 1 belongs to this row
    // alone.
    std::remove("app.log");
    writeFile("config.ini", std::string("[GAMEPLAY]\n") + c.line + "\n");
    makeWorld();
    EXPECT_EQ(world_->params.*c.field, c.expected) << c.line;
    EXPECT_EQ(countLines(readLog(), "is out of range"), c.logged ? 1 : 0) << c.line;
  }
}

TEST_F(GameWorldTest, AMouseSensitivityOutsideTheSlidersRangeKeepsTheDefaultWithALogLine) {
  // Both ends of the range, 0 and 1, are accepted without a log line. "abc" reads as 0, which lies
  // in the range, so it gives 0 silently and not the default of 0.5. 1e39 is more than a float can
  // hold and must be refused like any other large number.
  const struct {
    const char* value;
    float expected;
    bool logged;
  } cases[] = {{"0", 0, false}, {"1", 1, false}, {"0.25", 0.25f, false}, {"-1e30", 0.5f, true},
               {"-0.01", 0.5f, true}, {"1.5", 0.5f, true}, {"1e39", 0.5f, true}, {"abc", 0, false}};
  for (const auto& c : cases) {
    std::remove("app.log");
    writeFile("config.ini", std::string("[MOUSE]\nMouseSensitivity=") + c.value + "\n");
    makeWorld();
    EXPECT_EQ(world_->mouseSensitivity, c.expected) << c.value;
    // The message has to quote the value as it stands in the file, so "-1e30" must not be
    // reformatted as a number on its way to the log.
    EXPECT_EQ(countLines(readLog(), "MOUSE MouseSensitivity=" + std::string(c.value) + " is out of range; 0.5 is used."),
              c.logged ? 1 : 0)
        << c.value;
  }
}

// The comparison is case-sensitive: "high quality" differs from an accepted text only in its
// capitals and still gives 0, the same as an unknown word or no setting.
TEST_F(GameWorldTest, OnlyTheExactMultisamplingTextsCount) {
  const struct {
    const char* value;
    int quality;
  } cases[] = {{"Normal Quality", 2}, {"High Quality", 4}, {"high quality", 0}, {"Ultra", 0}};
  for (const auto& c : cases) {
    writeFile("config.ini", std::string("[VIDEO]\nMultisampling=") + c.value + "\n");
    makeWorld();
    EXPECT_EQ(world_->videoQuality, c.quality) << c.value;
  }
}

TEST_F(GameWorldTest, ConstructionSetsWallsModeAndGuest) {
  // An ASSERT, because the lines below index the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(world_->walls.size(), 3u);
  EXPECT_EQ(world_->walls[0], 3.0f);
  EXPECT_EQ(world_->walls[1], 87.0f);
  EXPECT_EQ(world_->walls[2], 84.5f);
  EXPECT_EQ(world_->gameMode, 3);
  EXPECT_EQ(world_->player.name, "Guest");
  EXPECT_EQ(world_->player.difficulty, 1);
  // This equals the default of NormalStartBallSpeed, so a changed default for that speed has to be
  // carried over here.
  EXPECT_EQ(world_->startBallSpeed, 0.4f);
  EXPECT_EQ(world_->mission, 1);
  EXPECT_EQ(world_->level, 1);
  EXPECT_EQ(world_->lives, 0);
  EXPECT_EQ(world_->score, 0);
  EXPECT_EQ(world_->previousTime, -1.0);
  EXPECT_TRUE(world_->levelFile.empty());
  EXPECT_EQ(world_->camera->eye.z, 44.0f);
  EXPECT_EQ(world_->camera->target.z, 55.0f);
  EXPECT_NE(world_->models, nullptr);
  EXPECT_EQ(world_->device, nullptr);
}

// The place in hudLabels decides which label is meant, so the order of the six is part of the
// contract. Each key gets a text of its own, so two swapped labels cannot pass unnoticed.
TEST_F(GameWorldTest, HudLabelsAreLookedUpInTheirOrder) {
  writeFile("language.ini",
            "[ENGLISH]\nstats_LEVEL=Lv\nstats_MISSION=Mi\nstats_SPEED=Sp\nstats_SCORE=Sc\nstats_TIME=Ti\n"
            "stats_LIVES=Li\n");
  makeWorld();
  const char* expected[6] = {"Lv", "Mi", "Sp", "Sc", "Ti", "Li"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(world_->hudLabels[i], expected[i]) << i;
}

// However many bricks a level asks for, the paddle, its balls and what play brings still find room.
TEST_F(GameWorldTest, TheLastBrickThatLeavesRoomForPlayIsAcceptedAndTheNextRefusedWithOneLogLine) {
  // addBrick stops kRoomForPlay short of the full list, while addObject may use the rest. That is
  // why the last loop can add exactly kRoomForPlay bonuses after a brick has been refused.
  const size_t bricks = kListLimit - kRoomForPlay;
  for (size_t i = 0; i < bricks; ++i) ASSERT_TRUE(world_->addBrick(new HardBrick(10, 10, 65, "", 1))) << i;
  auto* extra = new HardBrick(10, 10, 65, "", 1);
  EXPECT_FALSE(world_->addBrick(extra));
  EXPECT_EQ(world_->bricks.size(), bricks);
  EXPECT_EQ(world_->allObjects.size(), bricks);
  EXPECT_EQ(countLines(readLog(), "Level error: too many objects."), 1);
  // A refused brick still belongs to the caller, who must call onRefused() and then delete it.
  // Only after that is bricksToDestroy compared with the number of accepted bricks; one brick too
  // many in that count would be one that can never be destroyed.
  extra->onRefused();
  delete extra;
  EXPECT_EQ(world_->bricksToDestroy, static_cast<int>(bricks));
  for (size_t i = 0; i < kRoomForPlay; ++i) EXPECT_TRUE(world_->addObject(MakeBonus("Life", 0, 0))) << i;
}

TEST_F(GameWorldTest, SweepMovesDeadBricksInOrderAndCountsThemDown) {
  Brick* b[5];
  for (int i = 0; i < 5; ++i) {
    b[i] = new HardBrick(10.0f + i, 10, 65, "", 1);
    world_->addBrick(b[i]);
  }
  EXPECT_EQ(world_->bricksToDestroy, 5);
  // Three neighbours die at once, because a sweep that erased an entry and then stepped on would
  // pass over the next one. The order in removedObjects must match the order in the level, and the
  // count falls from 5 to 2.
  b[1]->dead = b[2]->dead = b[3]->dead = 1;
  world_->sweepDead();
  ASSERT_EQ(world_->removedObjects.size(), 3u);
  EXPECT_EQ(world_->removedObjects[0], b[1]);
  EXPECT_EQ(world_->removedObjects[1], b[2]);
  EXPECT_EQ(world_->removedObjects[2], b[3]);
  // A removed brick is parked at x = 200, beyond all the wall values (3, 87 and 84.5), since it
  // stays in allObjects and must be out of the way of play.
  EXPECT_EQ(b[2]->x, 200.0f);
  ASSERT_EQ(world_->bricks.size(), 2u);
  EXPECT_EQ(world_->bricks[0], b[0]);
  EXPECT_EQ(world_->bricks[1], b[4]);
  EXPECT_EQ(world_->bricksToDestroy, 2);
  EXPECT_EQ(world_->allObjects.size(), 5u);  // removed bricks are still drawn until the level is cleared
}

TEST_F(GameWorldTest, SweepDeletesDeadParticleSystems) {
  const float colour[4] = {1, 1, 1, 0};
  // The two systems differ only in the fifth argument, 0 against 3. One short step is enough to
  // finish the first; the sweep then deletes it, so `spent` must not be used afterwards.
  auto* spent = new ParticleSystem(Vec3{}, 1, 0, 1, 0, colour, colour, "particle.bmp");
  auto* live = new ParticleSystem(Vec3{}, 1, 0, 1, 3, colour, colour, "particle.bmp");
  world_->particleSystems = {spent, live};
  spent->step(0.01f);
  world_->sweepDead();
  ASSERT_EQ(world_->particleSystems.size(), 1u);
  EXPECT_EQ(world_->particleSystems[0], live);
}

TEST_F(GameWorldTest, ClearLevelEmptiesEverything) {
  // Clearing a world that holds no level must work as well, and leaves it empty and without a
  // paddle.
  world_->clearLevel();
  EXPECT_TRUE(world_->allObjects.empty());
  EXPECT_EQ(world_->device, nullptr);
  // A BrotherBrick is also tracked by unswitchedBrothers and by Brothers(), which is reached
  // without the world. Both must be emptied too, or the next level would start with bricks that
  // are gone.
  world_->addBrick(new BrotherBrick(10, 10, 65, ""));
  world_->addEffect(new BannerEffect(0));
  world_->messages.push_back("hello");
  world_->clearLevel();
  EXPECT_TRUE(world_->allObjects.empty());
  EXPECT_TRUE(world_->bricks.empty());
  EXPECT_TRUE(world_->effects.empty());
  EXPECT_TRUE(world_->messages.empty());
  EXPECT_EQ(world_->bricksToDestroy, 0);
  EXPECT_EQ(world_->unswitchedBrothers, 0);
  EXPECT_TRUE(Brothers().empty());
}

TEST_F(GameWorldTest, PlayerStageIsLimitedToThreeAndNameResetsProgress) {
  // The stage of 4 is cut to 3, while the difficulty of 2 is kept. Setting just a name afterwards
  // starts that player afresh, with difficulty, mission and stage all back at 1.
  world_->setPlayer(PlayerProfile{"Ann", 2, 3, 4});
  EXPECT_EQ(world_->player.reachedStage, 3);
  EXPECT_EQ(world_->player.difficulty, 2);
  world_->setPlayerName("Bob");
  EXPECT_EQ(world_->player.difficulty, 1);
  EXPECT_EQ(world_->player.reachedMission, 1);
  EXPECT_EQ(world_->player.reachedStage, 1);
}

TEST_F(GameWorldTest, FirstTickAfterResetHasNoDelta) {
  FixedStepClock clock(0.25);
  // The clock is bound before the timer is reset, so that the timer starts from the fixed clock
  // and not from the one used before. Four frames of 0.25 s then make the 1.0 s expected as
  // currentTime.
  BindClock(&clock);
  ResetFrameTimer();
  FrameTimer(TimerReset);
  for (int i = 0; i < 4; ++i) clock.BeginFrame();
  // Without this reset the first tick could count the whole second that has passed as one frame.
  // The reset drops only the delta: currentTime still reads 1.0, and the next frame gives the
  // normal 0.25.
  world_->resetClock();
  world_->tickClock();
  EXPECT_EQ(world_->frameDelta, 0.0);
  EXPECT_NEAR(world_->currentTime, 1.0, 1e-6);
  clock.BeginFrame();
  world_->tickClock();
  EXPECT_NEAR(world_->frameDelta, 0.25, 1e-6);
  // The clock is a local variable, so it must be unbound before it goes out of scope; the timer is
  // then reset so that no time from it is carried into later tests.
  BindClock(nullptr);
  ResetFrameTimer();
}

// An effect that asks the world to remove it from inside its own tick, as animations do at their last cell.
class SelfRemovingEffect : public SpriteEffect {
 public:
  SelfRemovingEffect(int id, std::vector<std::string>* events)
      : SpriteEffect(0, 0, 0, 1, "x.tga", 1, 0), id_(id), events_(events) {}
  // The destructor writes to the event list, so the list must outlive the effect. The tests
  // declare it first for that reason.
  ~SelfRemovingEffect() override { events_->push_back("delete" + std::to_string(id_)); }
  void onTick(float dt) override {
    events_->push_back("tick" + std::to_string(id_));
    SpriteEffect::onTick(dt);  // frame 1 of 1: removes itself
    frame = 0;                 // touching itself after the request must still be safe
  }

 private:
  int id_;
  std::vector<std::string>* events_;
};

TEST_F(GameWorldTest, EffectsRemovingThemselvesDuringAPassSkipNothing) {
  std::vector<std::string> events;
  for (int i = 0; i < 3; ++i) world_->addEffect(new SelfRemovingEffect(i, &events));
  world_->forEach(world_->effects, [&](GameObject* effect) { effect->step(0.01f); });
  // Every tick comes before the first deletion: a removal asked for during a pass is held back
  // until the pass ends, then carried out in the order of the requests. Erasing at once would
  // shift the list and skip the effect after the removed one.
  EXPECT_EQ(events, (std::vector<std::string>{"tick0", "tick1", "tick2", "delete0", "delete1", "delete2"}));
  EXPECT_TRUE(world_->effects.empty());
  EXPECT_TRUE(world_->allObjects.empty());
}

TEST_F(GameWorldTest, DestroyObjectLeavesForeignObjectsAlone) {
  std::vector<std::string> events;
  {
    // The outsider lives on the stack, so a world that deleted it would free memory that was never
    // allocated with new. The single "delete7" must come from the end of this block.
    SelfRemovingEffect outsider(7, &events);
    world_->destroyObject(&outsider);
    world_->removeEffect(&outsider);
    EXPECT_TRUE(events.empty());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"delete7"}));
}

// An object that records its deletion and, when stepped, can run a callback (remove another object, start a pass).
class Probe : public ModelObject {
 public:
  Probe(int id, std::vector<std::string>* events) : id_(id), events_(events) {}
  ~Probe() override { events_->push_back("delete" + std::to_string(id_)); }
  void onTick(float) override {
    // The tick is recorded before the callback runs, so "tick0" stands ahead of everything the
    // callback sets off.
    events_->push_back("tick" + std::to_string(id_));
    if (onStep) onStep();
  }
  // Left empty, it makes the probe merely record its ticks and its deletion.
  std::function<void()> onStep;

 private:
  int id_;
  std::vector<std::string>* events_;
};

TEST_F(GameWorldTest, ObjectRemovedByAnotherDuringAPassIsNeitherSteppedNorDeletedBeforeTheOuterPassEnds) {
  std::vector<std::string> events;
  Probe* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = new Probe(i, &events);
    ASSERT_TRUE(world_->addObject(p[i]));
  }
  // This callback is a member of p[0], and the nested pass asks for p[0] to be removed while it is
  // still running. Deleting p[0] when the nested pass ends would destroy the function being
  // executed, so deletion has to wait for the outermost pass.
  p[0]->onStep = [&] {
    world_->destroyObject(p[2]);
    world_->destroyObject(p[2]);  // asked twice: still one deletion
    // A nested pass (a ball sweeping bricks, say) must not delete anything yet either.
    world_->forEach(world_->allObjects, [&](GameObject* o) {
      if (o == p[3]) world_->destroyObject(p[0]);  // the object whose tick is running
    });
    events.push_back("nested pass over");
  };
  world_->forEach(world_->allObjects, [](GameObject* o) { o->step(0.01f); });
  // p[2] is skipped by the outer pass because it was removed before its turn, so there is no
  // "tick2". The deletions follow the order of the requests, 2 before 0, not the order in the
  // list.
  EXPECT_EQ(events, (std::vector<std::string>{"tick0", "nested pass over", "tick1", "tick3", "delete2", "delete0"}));
  EXPECT_EQ(world_->allObjects, (std::vector<GameObject*>{p[1], p[3]}));
  world_->clearLevel();  // before `events` goes
  EXPECT_EQ(events.back(), "delete3");
}

TEST_F(GameWorldTest, RemovalOutsideAPassIsImmediateAndForeignPointersAreIgnored) {
  std::vector<std::string> events;
  auto* bonus = new Probe(1, &events);
  world_->addObject(bonus);
  Bonus stranger(*FindBonusKind("Life"), 0, 0);  // in no list at all
  // The stranger is on the stack and in no list, so the world must neither delete it nor log an
  // event; a null pointer is accepted in the same way.
  world_->removeBonus(&stranger);
  world_->removeBall(nullptr);
  EXPECT_TRUE(events.empty());
  world_->removeEffect(bonus);  // not an effect, but the world owns it: it goes
  EXPECT_EQ(events, std::vector<std::string>{"delete1"});
  EXPECT_TRUE(world_->allObjects.empty());
}

TEST_F(GameWorldTest, ClearLevelWithAPaddleDeletesItsPartsOnce) {
  world_->device = new Device(40, 10, 65);
  // Constructing the paddle alone brings three objects into the world; no add call is needed for
  // them.
  ASSERT_EQ(world_->allObjects.size(), 3u);
  world_->addBrick(new HardBrick(10, 10, 65, "", 1));
  // The paddle's shutdown asks for its parts again after the first step deleted them; under the address
  // sanitizer any use of those pointers beyond comparing them is caught here.
  world_->clearLevel();
  EXPECT_EQ(world_->device, nullptr);
  EXPECT_TRUE(world_->allObjects.empty());
}

TEST_F(GameWorldTest, EveryAddIsRefusedOnceAllObjectsIsFullAndThenLogsOnce) {
  // Bonuses added through addObject fill allObjects to its limit of 600 while the lists for each
  // kind stay empty. The checks at the end can therefore tell whether a refused add left something
  // behind in one of them.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(world_->addObject(MakeBonus("Life", 0, 0)));
  const struct {
    const char* name;
    // Each function returns the world's answer and deletes the object if it was refused, since
    // ownership passes only on success.
    std::function<bool(GameWorld&)> add;
  } adds[] = {
      {"object", [](GameWorld& w) { auto* o = MakeBonus("Life", 0, 0); bool ok = w.addObject(o); if (!ok) delete o; return ok; }},
      {"brick", [](GameWorld& w) { auto* o = new HardBrick(1, 1, 65, "", 1); bool ok = w.addBrick(o); if (!ok) { o->onRefused(); delete o; } return ok; }},
      {"projectile", [](GameWorld& w) { auto* o = new Projectile(); bool ok = w.addProjectile(o); if (!ok) delete o; return ok; }},
      {"effect", [](GameWorld& w) { auto* o = new BannerEffect(0); bool ok = w.addEffect(o); if (!ok) delete o; return ok; }},
      {"bonus", [](GameWorld& w) { auto* o = MakeBonus("Life", 0, 0); bool ok = w.addBonus(o); if (!ok) delete o; return ok; }},
  };
  int expectedLines = 0;
  for (const auto& a : adds) {
    EXPECT_FALSE(a.add(*world_)) << a.name;
    // The log is not removed between the rows, so the expected count grows by one with each
    // refused add.
    EXPECT_EQ(countLines(readLog(), "Level error: too many objects."), ++expectedLines) << a.name;
  }
  EXPECT_EQ(world_->allObjects.size(), 600u);
  EXPECT_TRUE(world_->bricks.empty());
  EXPECT_TRUE(world_->projectiles.empty());
  EXPECT_TRUE(world_->effects.empty());
  EXPECT_TRUE(world_->bonuses.empty());
  EXPECT_EQ(world_->bricksToDestroy, 0);
}

TEST_F(GameWorldTest, FullEffectsListRefusesAnEffectButNotOtherObjects) {
  // The effects go straight into their own list, bypassing addEffect, so that this list is full
  // while allObjects is still empty.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(world_->effects.emplace_back(new BannerEffect(0)));
  auto* extra = new BannerEffect(0);
  EXPECT_FALSE(world_->addEffect(extra));
  delete extra;
  EXPECT_TRUE(world_->allObjects.empty()) << "its own list is checked first: nothing was inserted";
  EXPECT_TRUE(world_->addBonus(MakeBonus("Life", 0, 0)));
  // These effects never entered allObjects, so the test deletes them itself and then clears the
  // list, leaving no dangling pointers for the world to find.
  for (GameObject* e : world_->effects) delete e;
  world_->effects.clear();
}

TEST_F(GameWorldTest, SweepRetiresDeadRobotsAndDestroysDeadProjectiles) {
  auto* robot = new CRobot(30, 60, 65, {}, {}, 0.2f, "s", 7, 4, 1);
  auto* liveRobot = new CRobot(40, 60, 65, {}, {}, 0.2f, "s", 7, 4, 1);
  for (CRobot* r : {robot, liveRobot}) {
    world_->addObject(r);
    // A robot has to be in both lists: allObjects owns it, and the sweep looks for dead ones in
    // robots.
    world_->robots.push_back(r);
  }
  auto* shot = new Projectile();
  auto* otherShot = new Projectile();
  world_->addProjectile(shot);
  world_->addProjectile(otherShot);
  robot->dead = 1;
  world_->killProjectile(shot);
  Projectile stranger;
  world_->killProjectile(&stranger);
  // killProjectile marks only a shot that the world holds, so the stranger stays alive.
  EXPECT_EQ(stranger.dead, 0);
  world_->sweepDead();
  EXPECT_EQ(world_->robots, std::vector<CRobot*>{liveRobot});
  EXPECT_EQ(world_->removedObjects, std::vector<GameObject*>{robot});
  EXPECT_EQ(robot->x, 200.0f);
  EXPECT_EQ(world_->projectiles, std::vector<Projectile*>{otherShot});
  // The dead robot is only retired: it moves to removedObjects but stays in allObjects. The dead
  // shot is gone from both lists and its pointer must not be used again.
  EXPECT_EQ(world_->allObjects, (std::vector<GameObject*>{robot, liveRobot, otherShot}));
}

TEST_F(GameWorldTest, BrickNeighbourLooksInTheSameColumnOnly) {
  auto* middle = new HardBrick(20, 40, 65, "", 1);
  // This brick is 0.3 aside and 3.4 lower, near enough to count as the same column. The third is 3
  // higher than the middle one but 5 aside, so it does not count.
  auto* below = new HardBrick(20.3f, 36.6f, 65, "", 1);
  auto* aside = new HardBrick(25, 43, 65, "", 1);
  for (Brick* b : {middle, below, aside}) world_->addBrick(b);
  // With true the search goes towards smaller y, with false towards larger y. The middle brick
  // therefore finds `below` only with true, and `below` finds the middle one only with false.
  EXPECT_TRUE(world_->brickNeighbour(middle, true));
  EXPECT_FALSE(world_->brickNeighbour(middle, false));
  EXPECT_FALSE(world_->brickNeighbour(below, true));
  EXPECT_TRUE(world_->brickNeighbour(below, false));
}

}  // namespace
}  // namespace trevox
