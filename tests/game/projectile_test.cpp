// The shots: flight and its smoothing, leaving the field, the strikes of bullets, missiles and super missiles,
// the enemy shots against the paddle with and without the shield, the shot factory and the trace.
#include <cmath>

#include "objects/ball.h"
#include "objects/brick.h"
#include "objects/brick_kinds.h"
#include "objects/robot.h"
#include "objects/shot_factory.h"
#include "shots_fixture.h"
#include "world/level_reader.h"
#include "world/particle_system.h"

namespace trevox {
namespace {

using ProjectileTest = ShotsTest;

// Shots cover 10 units a second, so 0.1 in a frame of 0.01 s. The frame of 0.05 s would ask for
// 0.5, but the step may only grow from 0.1 to 0.13, so the two frames together take a bullet from
// 40 to 40.23.
TEST_F(ProjectileTest, ShotsFlyStraightAtBulletSpeedAndLeaveTheField) {
  struct Case {
    const char* what;
    Projectile* shot;
    float dy;       // per 0.01 s frame
    bool upwards;
  };
  Case cases[] = {
      {"bullet", new Projectile(30, 40, 65, false), 0.1f, true},
      {"missile", new Missile(30, 40, 65, false), 0.1f, true},
      {"super missile", new SuperMissile(30, 40, 65), 0.1f, true},
      {"enemy bullet", new EnemyBullet(30, 40, 61, false), -0.1f, false},
      {"bomb", new Bomb(30, 40, 61), -0.1f, false},
  };
  for (Case& c : cases) {
    addShot(c.shot);
    playFrame(0.01f);
    EXPECT_NEAR(c.shot->y, 40.0f + c.dy, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(c.shot->x, 30.0f) << c.what;
    // The fly regulator lets the step grow by at most 0.03 from one frame to the next.
    playFrame(0.05f);
    EXPECT_NEAR(c.shot->y, 40.0f + 2 * c.dy + (c.upwards ? 0.03f : -0.03f), 1e-4f) << c.what;
    // Above top wall + 10 (97) or below 0 the shot is removed, and not before.
    c.shot->y = c.upwards ? 96.75f : 0.25f;
    // From 96.75, steps of at most 0.13 and about 0.1 end near 96.98, still under 97. From 96.95 a
    // single step of 0.1 gives 97.05 and the shot goes. Downwards the same sums give about 0.02
    // and then -0.05.
    playFrame(0.01f);
    playFrame(0.01f);  // the step is still coming down to 0.1 from 0.13
    ASSERT_TRUE(inPlay(c.shot)) << c.what << " " << c.shot->y;
    c.shot->y = c.upwards ? 96.95f : 0.05f;
    playFrame(0.01f);
    EXPECT_FALSE(inPlay(c.shot)) << c.what;
  }
  EXPECT_TRUE(world_->projectiles.empty());
}

// A "Hard" brick starts with two hits, so a strike leaves 1 and a miss leaves 2. The x values
// bracket the edge of its reach on both sides: 2.4 off the centre still strikes, 2.6 passes.
TEST_F(ProjectileTest, ABulletStrikesABrickItPassesWithinTheHalfWidth) {
  struct Case {
    float x;
    bool strikes;
  };
  const Case cases[] = {{40.0f, true}, {42.4f, true}, {37.6f, true}, {42.6f, false}, {37.4f, false}};
  for (const Case& c : cases) {
    Brick* brick = addBrick("Hard", 40, 50);
    Projectile* bullet = addShot(new Projectile(c.x, 46.0f, 65, false));
    // Eighty steps of 0.1 would lift a bullet that misses from 46 to about 54, enough for the
    // check below that it got past 53.
    for (int i = 0; i < 80 && inPlay(bullet); ++i) playFrame(0.01f);
    EXPECT_EQ(brick->hits, c.strikes ? 1 : 2) << c.x;
    if (c.strikes) {
      EXPECT_FALSE(inPlay(bullet)) << c.x;
      EXPECT_EQ(played("ballrect.wav"), 1) << c.x;
    } else {
      EXPECT_TRUE(inPlay(bullet)) << "flew on past the brick " << c.x;
      EXPECT_GT(bullet->y, 53.0f);
    }
    // The next case puts its brick on the same spot and counts sounds from zero, so the field and
    // the sound record are both emptied here.
    world_->clearLevel();
    clearSounds();
  }
}

TEST_F(ProjectileTest, ABulletIsStoppedByAnAlwaysBrickThatOnlyRings) {
  Brick* always = addBrick("Always", 40, 50);
  Projectile* bullet = addShot(new Projectile(40, 47, 65, false));
  // Forty steps reach about 51, above the brick's centre at 50, so a bullet the brick failed to
  // stop would still be in play after the loop.
  for (int i = 0; i < 40 && inPlay(bullet); ++i) playFrame(0.01f);
  EXPECT_FALSE(inPlay(bullet));
  EXPECT_EQ(played("ballalwaysbrick.wav"), 1);
  EXPECT_FALSE(always->dead);
  EXPECT_EQ(world_->score, 0);
}

TEST_F(ProjectileTest, AMissileDestroysTheBlockAroundTheBrickItStrikesAndIsRemoved) {
  // A row of five bricks one level column apart; the missile rises under the middle one.
  std::vector<Brick*> row;
  for (int i = 0; i < 5; ++i) row.push_back(addBrick("Hard", LevelToPlayfieldX(static_cast<float>(3 + i)), 50));
  // The row stands at 50 rather than on a level row, so the offset between 50 and level row 10 is
  // added to row 11. That puts this brick exactly one row spacing above the middle one.
  Brick* above = addBrick("Hard", row[2]->x, LevelToPlayfieldY(11) + (50 - LevelToPlayfieldY(10)));
  Missile* missile = addShot(new Missile(row[2]->x, 40.0f, 65, true));
  EXPECT_EQ(played("missile.wav"), 1);
  for (int i = 0; i < 80 && inPlay(missile); ++i) playFrame(0.01f);
  EXPECT_FALSE(inPlay(missile));
  // The nose is 5 above the centre: the missile strikes with its centre 5 below the brick's bottom face.
  EXPECT_NEAR(missile->y, 50.0f - 1.5f - 5.0f, 0.11f);
  // The missile hits index 2 and takes one neighbour on each side, so 1 to 3 die while 0 and 4
  // stay.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(row[i]->dead != 0, i >= 1 && i <= 3) << i;
  EXPECT_NE(above->dead, 0) << "the block reaches one row up";
  EXPECT_EQ(played("explode.wav"), 1);
}

TEST_F(ProjectileTest, ASuperMissileDestroysAColumnOneBrickAFrameAndLeavesAtTheTop) {
  std::vector<Brick*> column;
  for (int i = 0; i < 4; ++i) column.push_back(addBrick("Hard", 40, 50 + 3.42f * static_cast<float>(i)));
  SuperMissile* missile = addShot(new SuperMissile(40, 30, 65));
  EXPECT_EQ(played("supermissile.wav"), 1);
  int frames = 0;
  size_t gone = 0;
  while (inPlay(missile) && frames < 1000) {
    playFrame(0.05f);  // steps of up to 0.5 a frame: several bricks are within one frame's reach
    ++frames;
    // The growth of this list during one frame is the number of bricks destroyed in it. The total
    // is compared with the four bricks after the missile has left, so the missile itself must not
    // be counted here.
    size_t now = world_->removedObjects.size();
    EXPECT_LE(now - gone, 1u) << "frame " << frames;
    gone = now;
  }
  EXPECT_EQ(gone, column.size());
  // Destroyed bricks are parked at x 200, far outside the walls. Reading them here relies on
  // removed bricks not being freed during play.
  for (Brick* b : column) EXPECT_EQ(b->x, 200.0f);
  EXPECT_FALSE(inPlay(missile));
  EXPECT_GT(missile->y, 97.0f) << "removed only once it left the field";
}

TEST_F(ProjectileTest, MissilesSmokeAtEveryTick) {
  Missile* missile = addShot(new Missile(30, 40, 65, false));
  size_t before = world_->particleSystems.size();
  playFrame(0.01f);
  ASSERT_EQ(world_->particleSystems.size(), before + 1);
  const ParticleSystem* smoke = world_->particleSystems.back();
  EXPECT_NE(dynamic_cast<const FlameParticleSystem*>(smoke), nullptr);
  EXPECT_FLOAT_EQ(smoke->origin.y, missile->y - 2.0f);
  Projectile* bullet = addShot(new Projectile(60, 40, 65, false));
  (void)bullet;
  playFrame(0.01f);
  // Two shots fly in this frame, but the count rises by one: the missile's second puff.
  EXPECT_EQ(world_->particleSystems.size(), before + 2) << "bullets leave no smoke";
}

TEST_F(ProjectileTest, AnEnemyBulletTakesALifeWithoutAShieldAndNoneWithIt) {
  for (bool shield : {false, true}) {
    // The pass without the shield costs a life and ends in the intermission, so lives and mode are
    // set again before the second pass.
    world_->lives = 3;
    world_->gameMode = ModePlay;
    Device* paddle = makePaddle(40);
    paddle->shield = shield ? 1 : 0;
    EnemyBullet* bullet = addShot(new EnemyBullet(41, 16, 61, true));
    EXPECT_EQ(played("enemybullet.wav"), 1);
    size_t sparksBefore = world_->particleSystems.size();
    int frames = 0;
    while (inPlay(bullet) && frames < 200) {
      playFrame(0.01f);
      ++frames;
    }
    EXPECT_FALSE(inPlay(bullet)) << shield;
    // The bullet is read after it has left play, so removal must keep the object alive for a
    // while. A height above 9 rules out the other way of leaving, falling below 0.
    EXPECT_GT(bullet->y, 9.0f) << "stopped at the paddle, not at the bottom " << shield;
    EXPECT_GT(world_->particleSystems.size(), sparksBefore) << "sparks";
    if (shield) {
      EXPECT_EQ(played("bulletshield.wav"), 1);
      EXPECT_EQ(world_->lives, 3);
      EXPECT_EQ(world_->gameMode, ModePlay);
      EXPECT_FLOAT_EQ(paddle->y(), 10.3f);
      EXPECT_EQ(events_.lines.back(), "paddleHit shielded");
    } else {
      EXPECT_EQ(played("deviceexplode.wav"), 1);
      EXPECT_EQ(world_->lives, 2);
      EXPECT_EQ(world_->gameMode, ModeIntermission);
      // A lost paddle is lifted by 100, from 10.3 to 110.3, above the top of the field.
      EXPECT_FLOAT_EQ(paddle->y(), 110.3f) << "the paddle left the view";
      // Losing the life adds one more line after the hit, so the hit is the last but one; with the
      // shield it is the last.
      EXPECT_EQ(events_.lines[events_.lines.size() - 2], "paddleHit");
    }
    world_->clearLevel();
    clearSounds();
  }
}

TEST_F(ProjectileTest, ABombDestroysEvenTheShieldedPaddle) {
  world_->lives = 2;
  Device* paddle = makePaddle(40);
  paddle->shield = 1;
  Bomb* bomb = addShot(new Bomb(38, 15, 61));
  EXPECT_EQ(played("enemybomb.wav"), 1);
  for (int i = 0; i < 200 && inPlay(bomb); ++i) playFrame(0.01f);
  EXPECT_FALSE(inPlay(bomb));
  EXPECT_EQ(played("bulletshield.wav"), 0);
  EXPECT_EQ(world_->lives, 1);
  EXPECT_EQ(world_->gameMode, ModeIntermission);
}

TEST_F(ProjectileTest, EnemyShotsBesideThePaddleFallPastIt) {
  makePaddle(40);
  world_->lives = 3;
  // Half the width of 15 is 7.5, so the paddle's top ends at 47.5 and the bullet falls at 48.6,
  // 1.1 beyond it.
  EnemyBullet* bullet = addShot(new EnemyBullet(40 + 7.6f + 1.0f, 14, 61, false));  // past the 15-wide top's end
  for (int i = 0; i < 300 && inPlay(bullet); ++i) playFrame(0.01f);
  EXPECT_FALSE(inPlay(bullet));
  EXPECT_LT(bullet->y, 0.0f);
  EXPECT_EQ(world_->lives, 3);
}

TEST_F(ProjectileTest, ThePaddlesWeaponsMakeTheirShotsWithTheirSounds) {
  struct Case {
    int weapon;
    const char* cls;
    const char* sound;
  };
  const Case cases[] = {{kGuns, "Projectile", "bullet.wav"},
                        {kMissiles, "Missile", "missile.wav"},
                        {kSuperMissiles, "SuperMissile", "supermissile.wav"}};
  for (const Case& c : cases) {
    // The factory hands over a shot that is in no list of the world, so the test deletes it
    // itself. It asks for the launch sound on its own, unlike a constructor called with false.
    Projectile* shot = MakeShot(c.weapon, 20, 11, 65);
    ASSERT_NE(shot, nullptr) << c.cls;
    EXPECT_STREQ(shot->className(), c.cls);
    EXPECT_FALSE(shot->hostile());
    EXPECT_EQ(played(c.sound), 1) << c.cls;
    delete shot;
    clearSounds();
  }
  EXPECT_EQ(MakeShot(kNoWeapon, 20, 11, 65), nullptr);
  EXPECT_TRUE(EnemyBullet(1, 2, 3, false).hostile());
  EXPECT_TRUE(sounds_.empty()) << "no launch sound unless asked for";
}

TEST_F(ProjectileTest, AFiringPaddleReportsEachShotToTheTrace) {
  Device* paddle = makePaddle(40);
  paddle->armMissiles();
  paddle->fire();
  ASSERT_EQ(world_->projectiles.size(), 2u);
  // The pair leaves 5 to either side of the paddle's centre at 40. No frame is played in between,
  // so these are the launch positions.
  EXPECT_FLOAT_EQ(world_->projectiles[0]->x, 35.0f);
  EXPECT_FLOAT_EQ(world_->projectiles[1]->x, 45.0f);
  EXPECT_EQ(events_.lines, (std::vector<std::string>{"shot Missile paddle", "shot Missile paddle"}));
}

// Plain and fire robots are found among the bricks, okr and bomb robots in their own list; waiting robots not at all.
TEST_F(ProjectileTest, ShotsFindRobotsByTheirRoad) {
  const std::vector<float> none;
  auto* plain = new CRobot(20, 50, 65, none, none, 0, "s", 7, 4, 3);
  ASSERT_TRUE(world_->addBrick(plain));
  auto* okr = new CRobotOkr(40, 50, 65, none, none, 0, "s", 7, 3.7f, 3);
  // This road takes two steps: the world's object list and the robots list that shots search. The
  // waiting robot below goes into neither.
  ASSERT_TRUE(world_->addObject(okr));
  world_->robots.push_back(okr);
  auto* waiting = new CRobotFire(60, 50, 65, none, none, 0, "s", 7, 4, 3, 200);
  world_->pendingRobots.push_back(waiting);
  Projectile* shots[3] = {addShot(new Projectile(20, 46, 65, false)), addShot(new Projectile(40, 46, 65, false)),
                          addShot(new Projectile(60, 46, 65, false))};
  // Sixty steps take a bullet from 46 to about 52, through the height of the robots at 50. The
  // third bullet does cross the waiting robot's place and still flies on.
  for (int i = 0; i < 60; ++i) playFrame(0.01f);
  EXPECT_EQ(plain->hits, 2);
  EXPECT_EQ(okr->hits, 2);
  EXPECT_EQ(waiting->hits, 3);
  EXPECT_FALSE(inPlay(shots[0]));
  EXPECT_FALSE(inPlay(shots[1]));
  EXPECT_TRUE(inPlay(shots[2]));
  EXPECT_EQ(played("ballrobot.wav"), 2);
}

TEST_F(ProjectileTest, TwoBulletsInOneFrameScoreADyingRobotOnce) {
  const std::vector<float> none;
  auto* okr = new CRobotOkr(40, 50, 65, none, none, 0, "s", 7, 3.7f, 1);
  ASSERT_TRUE(world_->addObject(okr));
  world_->robots.push_back(okr);
  addShot(new Projectile(39, 48.0f, 65, false));
  addShot(new Projectile(41, 48.0f, 65, false));
  // Both bullets come within reach in this one frame. The first takes the only hit and the 20
  // points; the second must skip the dead robot, or the points and the explosion would come twice.
  playFrame(0.01f);
  EXPECT_EQ(world_->score, 20);
  EXPECT_EQ(played("robotexplode.wav"), 1);
  EXPECT_EQ(world_->projectiles.size(), 1u) << "the second bullet found no live robot and flies on";
}

}  // namespace
}  // namespace trevox
