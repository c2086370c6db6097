// Robots: path travel and corners, turning, the bomb robot's sweep and re-entry, attack odds, hit squares,
// strikes by every striker, scoring, the level-end vanish, and the two roads into play.
#include <cmath>

#include "objects/ball.h"
#include "objects/brick.h"
#include "objects/effects.h"
#include "objects/robot.h"
#include "shots_fixture.h"
#include "world/level_reader.h"

namespace trevox {
namespace {

// A full turn in radians, the amount taken off a robot's angle when it passes it.
constexpr float kTwoPi = 6.2831853f;
const std::vector<float> kNoPath;

using RobotTest = ShotsTest;

// One robot of each kind at (x, y) with the small box of its kind and the given hits and odds.
CRobot* makeRobot(const std::string& cls, float x, float y, int hits, int odds = 200, float speed = 0.0f,
                  const std::vector<float>& px = kNoPath, const std::vector<float>& py = kNoPath) {
  // The odds reach only the fire and bomb constructors; the other two kinds take none and keep
  // 200. A name that matches no line ends in the last return and gives a bomb robot. The caller
  // owns the robot until enter() hands it to a world, so tests that skip enter() delete it.
  if (cls == "CRobot") return new CRobot(x, y, deviceDepth, px, py, speed, "s", 7, 4, hits);
  if (cls == "CRobotFire") return new CRobotFire(x, y, deviceDepth, px, py, speed, "s", 7, 4, hits, odds);
  if (cls == "CRobotOkr") return new CRobotOkr(x, y, deviceDepth, px, py, speed, "s", 7, 3.7f, hits);
  return new CRobotBomb(x, y, deviceDepth, px, py, speed, "s", 7, 3.7f, hits, odds);
}

// Puts the robot where its kind plays: plain and fire robots among the bricks, the others in `robots`.
CRobot* enter(GameWorld& world, CRobot* robot) {
  // For a bomb robot to take this branch its class has to derive from CRobotOkr. Both calls are
  // needed: addObject makes it part of the world, and the robots list is where shots and balls
  // look for it. The checks are EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  if (dynamic_cast<CRobotOkr*>(robot)) {
    EXPECT_TRUE(world.addObject(robot));
    world.robots.push_back(robot);
  } else {
    EXPECT_TRUE(world.addBrick(robot));
  }
  return robot;
}

const char* const kClasses[] = {"CRobot", "CRobotFire", "CRobotOkr", "CRobotBomb"};

// The start point joins the two given ones, so the path is (10,20), (20,20), (20,30) and back. Its
// sides of 10, 10 and about 14.1 take about 20, 20 and 29 steps of 0.5, so 200 frames give more
// than the two rounds, six corners, checked at the end.
TEST_F(RobotTest, APlainRobotTravelsItsClosedPathAndStandsOnEveryCorner) {
  CRobot* robot = enter(*world_, makeRobot("CRobot", 10, 20, 1, 200, 0.5f, {20, 20}, {20, 30}));
  std::vector<unsigned> corners;
  for (int frame = 0; frame < 200; ++frame) {
    unsigned before = robot->pathIndex;
    playFrame(0.02f);  // one step of 0.5 a frame
    // The step always follows the segment from the last point reached.
    if (robot->pathIndex == before) {
      // pathIndex names the last point reached, so it also tells the side being travelled: 0 keeps
      // y at 20, 1 keeps x at 20, and 2 is the slanted way home, where y - x stays 10 from (20,30)
      // to (10,20).
      if (before == 0) {
        EXPECT_FLOAT_EQ(robot->y, 20.0f) << frame;
      }
      if (before == 1) {
        EXPECT_FLOAT_EQ(robot->x, 20.0f) << frame;
      }
      if (before == 2) {
        EXPECT_NEAR(robot->y - robot->x, 10.0f, 1e-3f) << frame;
      }
      continue;
    }
    corners.push_back(robot->pathIndex);
    // The comparison is exact on purpose: the robot has to be set onto the corner, not left up to
    // a step beyond it, or it would drift off its path round by round.
    EXPECT_EQ(robot->x, robot->pathX[robot->pathIndex]) << frame;
    EXPECT_EQ(robot->y, robot->pathY[robot->pathIndex]) << frame;
  }
  ASSERT_GE(corners.size(), 6u);
  // The order wraps through the start point: 1, 2, 0, 1, 2, 0.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(corners[i], (i + 1) % 3) << i;
  EXPECT_EQ(robot->pathX, (std::vector<float>{10, 20, 20}));
}

TEST_F(RobotTest, ARepeatedPointOrNoPathLeavesTheRobotStandingInsteadOfLost) {
  CRobot* alone = enter(*world_, makeRobot("CRobot", 10, 20, 1, 200, 0.5f));
  // The first given point equals the start, so the points are 30, 30, 40 and the first side has no
  // length. Dividing by that length would turn the position into NaN, which the finite check below
  // would catch.
  CRobot* repeated = enter(*world_, makeRobot("CRobotOkr", 30, 20, 1, 200, 0.5f, {30, 40}, {20, 20}));
  for (int i = 0; i < 100; ++i) playFrame(0.02f);
  EXPECT_EQ(alone->x, 10.0f);
  EXPECT_EQ(alone->y, 20.0f);
  EXPECT_TRUE(std::isfinite(repeated->x) && std::isfinite(repeated->y));
  EXPECT_GE(repeated->x, 30.0f);
  EXPECT_LE(repeated->x, 40.0f);
  EXPECT_EQ(repeated->y, 20.0f);
}

TEST_F(RobotTest, PathListsOfDifferentLengthsAreLoggedAndOnlyWholePointsKept) {
  CRobot robot(10, 20, deviceDepth, {15, 25, 35}, {30}, 0.3f, "s", 7, 4, 1);
  EXPECT_EQ(count(readLog(), "CRobot coordinate lengths are not the same"), 1);
  // Three x values meet one y value, so one whole point (15,30) remains, behind the start point
  // that the constructor puts first.
  EXPECT_EQ(robot.pathX, (std::vector<float>{10, 15}));
  EXPECT_EQ(robot.pathY, (std::vector<float>{20, 30}));
  CRobot even(10, 20, deviceDepth, {15}, {30}, 0.3f, "s", 7, 4, 1);
  // The log keeps its earlier lines, so a count that is still 1 shows that lists of equal length
  // add none.
  EXPECT_EQ(count(readLog(), "CRobot coordinate lengths are not the same"), 1);
}

TEST_F(RobotTest, ConstructionGivesEachKindItsModelScoreOddsAndBox) {
  struct Case {
    const char* cls;
    const char* model;
    int score, odds;
  };
  const Case cases[] = {{"CRobot", "robots.x", 20, 200},
                        {"CRobotFire", "robot-fires.x", 30, 50},
                        {"CRobotOkr", "robot-okrs.x", 20, 200},
                        {"CRobotBomb", "robot-bombs.x", 30, 50}};
  for (const Case& c : cases) {
    // Odds of 50 are offered to each kind, but the table expects 200 for the plain and okr robots,
    // whose constructors have no odds to take.
    CRobot* robot = makeRobot(c.cls, 30, 40, 2, 50);
    EXPECT_STREQ(robot->className(), c.cls);
    EXPECT_EQ(robot->modelName, c.model);
    EXPECT_EQ(robot->scoreValue, c.score) << c.cls;
    EXPECT_EQ(robot->attackOdds, c.odds) << c.cls;
    EXPECT_EQ(robot->period, 0.03f);
    EXPECT_EQ(robot->halfWidth, 3.5f);
    EXPECT_EQ(robot->z, deviceDepth);
    EXPECT_EQ(robot->angle, 0.0f);
    delete robot;
  }
  // A missing model is logged once, under the kind's own name only.
  EXPECT_EQ(count(readLog(), "robot-fires.x doesn't exist."), 1);
  // No line is expected here because the folder does hold the okr model "s"; the ball test further
  // down depends on its mesh.
  EXPECT_EQ(count(readLog(), "robot-okrs.x doesn't exist."), 0);
  EXPECT_EQ(count(readLog(), "robots.x doesn't"), 1) << "no second line for a base model the kind does not use";
}

// Both kinds turn by 2 radians a second: 0.03 s gives 0.06, a further 0.06 s gives 0.18 in all.
// What differs is the call that turns them, onTick for okr robots and update for bomb robots. Past
// a full turn, 6.25 + 0.06 = 6.31 becomes about 0.027.
TEST_F(RobotTest, OkrRobotsTurnAtTheirTickAndBombRobotsEveryFrame) {
  CRobot* okr = makeRobot("CRobotOkr", 30, 40, 1, 200, 0.0f);
  okr->onTick(0.03f);
  EXPECT_NEAR(okr->angle, 0.06f, 1e-6f);
  okr->onTick(0.06f);  // a long frame turns further
  EXPECT_NEAR(okr->angle, 0.18f, 1e-6f);
  okr->angle = 6.25f;
  okr->onTick(0.03f);
  EXPECT_NEAR(okr->angle, 6.31f - kTwoPi, 1e-5f) << "2 pi is taken off past a full turn";
  // Odds of one in 2^30 make an attack as good as impossible, so it cannot disturb the turning.
  CRobot* bomb = makeRobot("CRobotBomb", 30, 40, 1, 1 << 30, 0.0f);
  bomb->update(0.01f);
  bomb->update(0.01f);
  EXPECT_NEAR(bomb->angle, 0.04f, 1e-6f);
  CRobot* plain = makeRobot("CRobot", 30, 40, 1, 200, 0.0f);
  plain->onTick(0.03f);
  plain->update(0.03f);
  EXPECT_EQ(plain->angle, 0.0f);
  delete okr;
  delete bomb;
  delete plain;
}

// The given point only sets the direction here: the robot flies on past x 90. It stops one and a
// half widths of 7, so 10.5, beyond the right wall at 84.5, which is 95. With steps of 0.5 it must
// come to rest between 95 and 95.5.
TEST_F(RobotTest, ABombRobotWaitsBeyondTheWallUntilARollBringsItBackHeadingInwards) {
  CRobot* bomb = enter(*world_, makeRobot("CRobotBomb", 80, 70, 3, 1 << 30, 0.5f, {90}, {70}));
  int frames = 0;
  while (static_cast<CRobotBomb*>(bomb)->inRange() && frames < 500) {
    playFrame(0.02f);
    ++frames;
    EXPECT_EQ(bomb->y, 70.0f) << "it never leaves its start height";
  }
  EXPECT_GE(bomb->x, 84.5f + 10.5f);
  EXPECT_LT(bomb->x, 95.5f) << "stops as soon as it is one and a half widths out";
  float waiting = bomb->x;
  for (int i = 0; i < 50; ++i) playFrame(0.02f);
  EXPECT_EQ(bomb->x, waiting);
  // Certain re-entry: the next tick puts it half a width behind one of the walls.
  bomb->attackOdds = 1;
  world_->gameMode = ModeIntermission;  // no bombs meanwhile
  while (bomb->x == waiting && frames < 1000) {
    playFrame(0.02f);
    ++frames;
  }
  float entry = bomb->x;
  // Half a width behind the walls is -0.5 or 88. The slack of 0.6 covers one step of 0.5 taken
  // before the position is read.
  EXPECT_TRUE(std::fabs(entry - (3.0f - 3.5f)) < 0.6f || std::fabs(entry - (84.5f + 3.5f)) < 0.6f) << entry;
  // Long odds again, so that no further roll interferes while it crosses. Sixty steps of 0.5 are
  // 30 units, which end near 29.5 from the left or 58 from the right, both between the walls.
  bomb->attackOdds = 1 << 30;
  for (int i = 0; i < 60; ++i) playFrame(0.02f);
  EXPECT_GT(bomb->x, 3.0f);
  EXPECT_LT(bomb->x, 84.5f) << "it heads inwards from either side";
}

TEST_F(RobotTest, WithOddsOfOneAFireRobotShootsAtEveryTickButNotInTheIntermission) {
  CRobot* fire = enter(*world_, makeRobot("CRobotFire", 40, 60, 2, 1));
  // A frame of 0.03 s is as long as the robot's period, so ten frames are ten ticks and ten shots.
  for (int i = 0; i < 10; ++i) playFrame(0.03f);
  ASSERT_EQ(world_->projectiles.size(), 10u);
  EXPECT_EQ(played("enemybullet.wav"), 10);
  const Projectile* bullet = world_->projectiles.front();
  EXPECT_STREQ(bullet->className(), "EnemyBullet");
  EXPECT_FLOAT_EQ(bullet->x, 40.0f);
  EXPECT_EQ(bullet->z, deviceDepth - 4.0f);
  EXPECT_EQ(events_.lines.front(), "shot EnemyBullet robot");
  world_->gameMode = ModeIntermission;
  for (int i = 0; i < 10; ++i) playFrame(0.03f);
  // From a height of 60 the bullets cannot have reached the bottom in these twenty frames, so an
  // unchanged count means that none was added, not that losses were made up.
  EXPECT_EQ(world_->projectiles.size(), 10u);
  EXPECT_EQ(fire->dead, 0);
}

TEST_F(RobotTest, AttackOddsAreOneInTheirNumberPerTick) {
  struct Case {
    const char* cls;
    int odds;
    int low, high;  // shots in 4000 ticks
  };
  // The bounds lie around 4000 divided by the odds: 20, 200 and 100 shots. They are wide because
  // the rolls are random; a mean of 20 alone has a spread of about 4.5. Plain and okr robots must
  // stay at zero even when odds of 1 are passed.
  const Case cases[] = {{"CRobotFire", 200, 8, 35}, {"CRobotFire", 20, 150, 260}, {"CRobotBomb", 40, 70, 140},
                        {"CRobot", 1, 0, 0},         {"CRobotOkr", 1, 0, 0}};
  for (const Case& c : cases) {
    CRobot* robot = enter(*world_, makeRobot(c.cls, 40, 60, 2, c.odds));
    int shots = 0;
    for (int i = 0; i < 4000; ++i) {
      robot->onTick(0.03f);
      shots += static_cast<int>(world_->projectiles.size());
      // Clearing after each tick means the size added above is this tick's shots alone. It takes
      // the robot away too, so a new one is entered for the next roll.
      world_->clearLevel();
      robot = enter(*world_, makeRobot(c.cls, 40, 60, 2, c.odds));
    }
    EXPECT_GE(shots, c.low) << c.cls << " " << c.odds;
    EXPECT_LE(shots, c.high) << c.cls << " " << c.odds;
    world_->clearLevel();
  }
}

TEST_F(RobotTest, UsualStrikesTakeOneHitEachAndTheSquaresShrinkUntilTheRobotScores) {
  for (const char* cls : kClasses) {
    CRobot* robot = enter(*world_, makeRobot(cls, 40, 60, 3));
    Texture* square = FindTexture("redrect.bmp");
    ASSERT_NE(square, nullptr);
    // Points are compared as a difference, so those from the kinds before do not matter.
    int score = world_->score;
    for (int left = 3; left >= 1; --left) {
      device_.calls.clear();
      robot->render(&device_);
      int squares = 0;
      // Squares are told from the robot's own drawing by their texture: each draw call that uses
      // it counts as one square.
      for (const RecordedCall* d : device_.Draws()) squares += d->state->textures[0] == square;
      EXPECT_EQ(squares, left) << cls;
      EXPECT_EQ(robot->dead, 0) << cls;
      // The strike comes after the count, so the squares go 3, 2, 1 and the last strike destroys
      // the robot. That strike rings like the others, which is why three hit sounds are expected
      // next to one explosion.
      robot->ballHit(kUsualBall, kBottomSide, 1.0f);
    }
    EXPECT_NE(robot->dead, 0) << cls;
    int points = robot->scoreValue;
    EXPECT_EQ(world_->score - score, points) << cls;
    EXPECT_EQ(points, std::string(cls) == "CRobotFire" || std::string(cls) == "CRobotBomb" ? 30 : 20);
    EXPECT_EQ(events_.lines.back(), std::string("robotDestroyed ") + cls + " " + std::to_string(points));
    EXPECT_EQ(played("ballrobot.wav"), 3);
    EXPECT_EQ(played("robotexplode.wav"), 1);
    ASSERT_FALSE(world_->effects.empty());
    auto* blast = dynamic_cast<ExplosionEffect*>(world_->effects.back());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->textureName, "explosionr.bmp");
    // The blast is twice the robot's width of 7.
    EXPECT_FLOAT_EQ(blast->size, 14.0f);
    EXPECT_FLOAT_EQ(blast->period, 0.05f);
    world_->clearLevel();
    clearSounds();
    events_.lines.clear();
  }
}

TEST_F(RobotTest, AHugeHitCountDrawsARowOfThirtySquaresAtMost) {
  // Without a limit the drawing would run through two billion squares in one frame, as the count
  // comes straight from the constructor.
  CRobot* robot = enter(*world_, makeRobot("CRobot", 40, 60, 2000000000));
  device_.calls.clear();
  robot->render(&device_);
  Texture* square = FindTexture("redrect.bmp");
  int squares = 0;
  for (const RecordedCall* d : device_.Draws()) squares += d->state->textures[0] == square;
  EXPECT_EQ(squares, 30);
}

TEST_F(RobotTest, ARobotWithNoHitsShowsNoSquaresAndFallsToAnyStrike) {
  CRobot* robot = enter(*world_, makeRobot("CRobotOkr", 40, 60, 0));
  device_.calls.clear();
  robot->render(&device_);
  Texture* square = FindTexture("redrect.bmp");
  for (const RecordedCall* d : device_.Draws()) EXPECT_NE(d->state->textures[0], square);
  // There is no hit left to take, so the robot must fall here although its count never passes from
  // 1 to 0.
  robot->ballHit(kUsualBall, kNoSide, 0.0f);
  EXPECT_NE(robot->dead, 0);
}

TEST_F(RobotTest, AMissileOrFireStrikeTakesTwoHitsFromEveryKind) {
  struct Case {
    int hits, left;  // left -1: destroyed
  };
  // Two hits come off at once: 4 leaves 2, 2 leaves nothing, and 1 must also destroy although
  // there is less to take than the strike is worth.
  const Case cases[] = {{2, -1}, {1, -1}, {4, 2}};
  for (const char* cls : kClasses) {
    for (const Case& c : cases) {
      CRobot* robot = enter(*world_, makeRobot(cls, 40, 60, c.hits));
      addShot(new Missile(40, 50, 65, false));
      // The nose runs 5 ahead of the centre, so the missile touches the robot soon after leaving
      // 50. One that missed would be near 60 after these frames and still in the list.
      for (int i = 0; i < 100 && !world_->projectiles.empty(); ++i) playFrame(0.01f);
      EXPECT_TRUE(world_->projectiles.empty()) << cls << " the missile is spent";
      if (c.left < 0)
        EXPECT_NE(robot->dead, 0) << cls << " " << c.hits;
      else
        EXPECT_EQ(robot->hits, c.left) << cls << " " << c.hits;
      world_->clearLevel();
    }
  }
}

TEST_F(RobotTest, PlasmaAndSuperMissilesDestroyOutright) {
  for (const char* cls : kClasses) {
    CRobot* robot = enter(*world_, makeRobot(cls, 40, 60, 9));
    addShot(new SuperMissile(40, 50, 65));
    for (int i = 0; i < 100 && robot->dead == 0; ++i) playFrame(0.01f);
    EXPECT_NE(robot->dead, 0) << cls;
    // Unlike the plain missile, which is spent on a robot, this one stays in play after the kill.
    EXPECT_EQ(world_->projectiles.size(), 1u) << "the super missile flies on";
    world_->clearLevel();
    CRobot* other = makeRobot(cls, 40, 60, 9);
    // With no side given the slope comes back with its sign turned, even though the strike
    // destroys the robot.
    EXPECT_FLOAT_EQ(other->ballHit(kPlasmaBall, kNoSide, 0.5f), -0.5f);
    EXPECT_NE(other->dead, 0);
    delete other;
  }
}

TEST_F(RobotTest, ABombBrickExplodingBesideAPlainRobotDoesNoHarm) {
  CRobot* robot = enter(*world_, makeRobot("CRobot", 40, 60, 1));
  // The blast is close enough to mark the robot, which stands among the bricks, as ignited. For a
  // brick list member that mark could lead to destruction, so two seconds are played to show that
  // the robot keeps its one hit.
  world_->explodeAt(42, 61, false);
  EXPECT_NE(robot->ignited, 0);
  for (int i = 0; i < 100; ++i) playFrame(0.02f);
  EXPECT_EQ(robot->dead, 0);
  EXPECT_EQ(robot->hits, 1);
}

TEST_F(RobotTest, AtTheLevelEndRobotsInsideTheWallsVanishWithAFlashAndNoPoints) {
  CRobot* inside = enter(*world_, makeRobot("CRobot", 40, 60, 2));
  // At 95 this one is beyond the right wall at 84.5, in the place where bomb robots wait between
  // their sweeps.
  CRobot* waiting = enter(*world_, makeRobot("CRobotBomb", 95, 70, 2));
  size_t effects = world_->effects.size();
  inside->onLevelEnd();
  EXPECT_NE(inside->dead, 0);
  ASSERT_EQ(world_->effects.size(), effects + 1);
  EXPECT_NE(dynamic_cast<RobotAppearEffect*>(world_->effects.back()), nullptr);
  EXPECT_EQ(played("robotappear.wav"), 1);
  waiting->onLevelEnd();
  EXPECT_NE(waiting->dead, 0);
  EXPECT_EQ(world_->effects.size(), effects + 1) << "no flash beyond the wall";
  EXPECT_EQ(played("robotappear.wav"), 1);
  EXPECT_EQ(world_->score, 0);
  EXPECT_EQ(played("robotexplode.wav"), 0);
}

TEST_F(RobotTest, BounceSlopeFollowsTheSideOfTheRobot) {
  CRobot* robot = makeRobot("CRobot", 40, 60, 1);
  struct Case {
    float x, y, slope;
  };
  // The slope is the height difference over the sideways difference from the centre (40,60), held
  // between -10 and 10. For (42.5,55) it is -5 / 2.5 = -2; for (40.2,65) it is 5 / 0.2 = 25, cut
  // to 10. Straight below, the sideways difference is 0 and the answer is 10, without a division.
  const Case cases[] = {{40.2f, 65, 10}, {39.8f, 65, -10}, {40.2f, 55, -10}, {40, 55, 10},
                        {45, 65, 1},     {35, 65, -1},     {42.5f, 55, -2}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(robot->bounceSlope(c.x, c.y), c.slope) << c.x << " " << c.y;
  delete robot;
}

// Balls meet robots among the bricks by their box, robots in their own list by their mesh.
TEST_F(RobotTest, BallsFindRobotsByTheirRoad) {
  struct Case {
    const char* cls;
    const char* name;  // a model name the folder lacks leaves a robot of the mesh road untouchable by balls
    bool struck;
  };
  const Case cases[] = {{"CRobot", "zz", true}, {"CRobotOkr", "s", true}, {"CRobotOkr", "zz", false}};
  for (const Case& c : cases) {
    CRobot* robot = std::string(c.cls) == "CRobot"
                        ? new CRobot(40, 60, deviceDepth, kNoPath, kNoPath, 0, c.name, 7, 4, 3)
                        : new CRobotOkr(40, 60, deviceDepth, kNoPath, kNoPath, 0, c.name, 7, 3.7f, 3);
    enter(*world_, robot);
    // A steep upward path straight at the robot's middle.
    Ball* ball = addBall(new Ball(39.5f, 50.0f, 10.0f, 50.0f - 10.0f * 39.5f, 0.4f, 0, 0));
    for (int i = 0; i < 60; ++i) playFrame(0.01f);
    EXPECT_EQ(robot->hits, c.struck ? 2 : 3) << c.cls << " " << c.name;
    EXPECT_EQ(played("ballrobot.wav"), c.struck ? 1 : 0) << c.cls << " " << c.name;
    if (c.struck) {
      EXPECT_LT(ball->y, 60.0f) << "the ball came back down";
    }
    world_->clearLevel();
    clearSounds();
  }
}

TEST_F(RobotTest, PlainAndFireRobotsWaitForTheFirstBallOkrAndBombRobotsPlayFromTheLoad) {
  writeFile("Levels/mission1.txt",
            "LEVEL (1)\n{\nBrick (1, 20) - (1, 20) Usual\nRobots s 0.2 2 (3,15)-(8,15)\n"
            "RobotFires s 0.2 2 (4,14)-(8,14) 50\nRobotOkrs s 0.2 2 (5,13)-(8,13)\n"
            "RobotBombs s 0.2 2 (6,12)-(8,12) 60\n}\n");
  world_->mission = 1;
  world_->level = 1;
  world_->setGameMode(ModeStartLevel);
  frame();
  // The file lists two robots that wait and two that play at once. The waiting ones are in neither
  // allObjects nor bricks yet, so the brick count of 1 below is the level's own brick.
  ASSERT_EQ(world_->pendingRobots.size(), 2u);
  ASSERT_EQ(world_->robots.size(), 2u);
  EXPECT_STREQ(world_->pendingRobots[0]->className(), "CRobot");
  EXPECT_STREQ(world_->pendingRobots[1]->className(), "CRobotFire");
  EXPECT_STREQ(world_->robots[0]->className(), "CRobotOkr");
  EXPECT_STREQ(world_->robots[1]->className(), "CRobotBomb");
  auto inAll = [&](const GameObject* o) {
    return std::find(world_->allObjects.begin(), world_->allObjects.end(), o) != world_->allObjects.end();
  };
  EXPECT_FALSE(inAll(world_->pendingRobots[0]));
  EXPECT_TRUE(inAll(world_->robots[0]));
  EXPECT_EQ(world_->bricks.size(), 1u);
  EXPECT_FLOAT_EQ(world_->pendingRobots[0]->x, LevelToPlayfieldX(3));
  EXPECT_EQ(world_->robots[1]->attackOdds, 60);
  // The preparation shows every robot by its appearance, waiting ones first, and only then serves.
  std::vector<CRobot*> all = {world_->pendingRobots[0], world_->pendingRobots[1], world_->robots[0],
                              world_->robots[1]};
  std::vector<float> startX;
  for (CRobot* r : all) startX.push_back(r->x);
  while (world_->robotsShown == 0 && world_->gameMode == ModePrepare) frame();
  // One effect is already there at index 0, so the four appearances stand at 1 to 4.
  ASSERT_EQ(world_->effects.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NE(dynamic_cast<RobotAppearEffect*>(world_->effects[i + 1]), nullptr);
    EXPECT_EQ(world_->effects[i + 1]->x, all[i]->x);
  }
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(all[i]->x, startX[i]) << "robots stand still in the preparation";
  framesUntilModeLeaves(ModePrepare, 2000);
  framesUntilModeLeaves(ModeNewBall, 5);
  EXPECT_EQ(world_->gameMode, ModePlay);
  EXPECT_TRUE(world_->pendingRobots.empty());
  // The waiting robots are added behind the level's brick in their old order, which makes three
  // entries, while the number to destroy stays 1. If they counted, the level could not end before
  // they were shot.
  ASSERT_EQ(world_->bricks.size(), 3u);
  EXPECT_EQ(world_->bricks[1], all[0]);
  EXPECT_EQ(world_->bricks[2], all[1]);
  EXPECT_TRUE(inAll(all[0]) && inAll(all[1]));
  EXPECT_EQ(world_->bricksToDestroy, 1) << "robots never count towards the level";
  frames(20);
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(all[i]->x, startX[i]) << "robots move in play " << i;
}

}  // namespace
}  // namespace trevox
