// What caught bonuses do to the game: splits, waiting splits, the bottom wall, paddle sizes, lives, ball kinds.
#include <cmath>

#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/brick.h"
#include "objects/device.h"
#include "objects/effects.h"

namespace trevox {
namespace {

// The tests place balls, bricks and a paddle straight into the world and call the world methods
// that carry out a bonus, without dropping or catching one. A split acts at once on a free ball;
// on a held one it is kept in pendingBallSplit, and a frame of play carries it out after the
// release. Tests that run through several cases empty the world with clearLevel, because splits,
// size changes and kind changes act on whatever is in it.
constexpr float kPi = 3.14159265358979f;

using BonusEffectsTest = GameTest;

// Slope alone does not tell which way a ball flies along its line, so direction supplies the other
// half turn. Slope 1 with direction 1 gives 45, with direction -1 it gives 45 + 180 = 225; slope
// -1 with direction 1 gives -45, which is turned into 315.
float Degrees(const Ball* b) {
  float a = std::atan2(b->slope, 1.0f);
  if (b->direction < 0) a += kPi;
  if (a < 0) a += 2 * kPi;
  return a * 180.0f / kPi;
}

TEST_F(BonusEffectsTest, SplitSpreadsTheBallsEvenly) {
  struct Case {
    float slope;
    int direction, n;
    std::vector<float> degrees;  // of the new balls, in order
    std::vector<int> directions;
  };
  // The step is 360 / n, counted from the first ball's angle. A 3-split from 45 gives 165 and 285;
  // from 225 it gives 345 and 465, which is 105. The 2-split of slope 0.5 adds 180 to 26.565. A
  // split into one adds nothing.
  const Case cases[] = {
      {1.0f, 1, 3, {165, 285}, {-1, 1}},  // 45 degrees
      {1.0f, -1, 3, {345, 105}, {1, -1}},  // 225 degrees
      {0.5f, 1, 2, {206.565f}, {-1}},
      {0.2f, 1, 1, {}, {}},
  };
  for (const Case& c : cases) {
    // The intercept is y - slope * x, so the ball starts on its own path.
    Ball* b = addBall(new Ball(40.0f, 40.0f, c.slope, 40.0f - 40.0f * c.slope, 0.55f, 0, 0));
    b->direction = c.direction;
    world_->splitBall(c.n);
    ASSERT_EQ(world_->balls.size(), c.degrees.size() + 1) << c.slope << "/" << c.n;
    EXPECT_EQ(world_->balls.front(), b);
    EXPECT_EQ(b->slope, c.slope);
    for (size_t i = 0; i < c.degrees.size(); ++i) {
      // Index 0 is the original ball, which keeps its place and its slope; the new ones follow it.
      const Ball* nb = world_->balls[i + 1];
      EXPECT_NEAR(Degrees(nb), c.degrees[i], 0.01f) << i;
      EXPECT_EQ(nb->direction, c.directions[i]) << i;
      EXPECT_NEAR(nb->slope * nb->x + nb->intercept, 40.0f, 1e-3f);  // leaves the first ball's point
      EXPECT_EQ(nb->x, 40.0f);
      EXPECT_EQ(nb->currentSpeed(), 0.55f);
      EXPECT_EQ(nb->held, 0);
    }
    world_->clearLevel();
  }
}

TEST_F(BonusEffectsTest, NearlyVerticalSplitsAreCappedAtTen) {
  // From 0 degrees a 4-split goes straight up, back and straight down.
  Ball* b = addBall(new Ball(40.0f, 40.0f, 0.0f, 40.0f, 0.4f, 0, 0));
  // The steps are 90 degrees, so balls 1 and 3 would be vertical. A vertical path has no finite
  // slope for y = slope x + intercept, hence the limits 10 and -10.
  world_->splitBall(4);
  ASSERT_EQ(world_->balls.size(), 4u);
  EXPECT_EQ(world_->balls[1]->slope, 10.0f);
  EXPECT_EQ(world_->balls[3]->slope, -10.0f);
  EXPECT_EQ(b->slope, 0.0f);
}

TEST_F(BonusEffectsTest, SplitsUseTheCurrentKind) {
  // The ball added next is a plain one, so the test shows that new balls take their kind from
  // ballKind and not from the ball that is split.
  world_->ballKind = kFireBall;
  addBall(new Ball(40.0f, 40.0f, 1.0f, 0.0f, 0.4f, 0, 0));
  world_->splitBall(3);
  ASSERT_EQ(world_->balls.size(), 3u);
  EXPECT_NE(dynamic_cast<FireBall*>(world_->balls[1]), nullptr);
  EXPECT_NE(dynamic_cast<FireBall*>(world_->balls[2]), nullptr);
}

TEST_F(BonusEffectsTest, NoSplitWithoutBallsOrOfAFrozenBall) {
  world_->splitBall(3);
  EXPECT_TRUE(world_->balls.empty());
  // The last two arguments make the ball both held and frozen. Frozen decides: a ball that is only
  // held would leave a split waiting, this one leaves none.
  Ball* b = addBall(new Ball(40.0f, 40.0f, 1.0f, 0.0f, 0.4f, 1, 1));
  world_->splitBall(3);
  EXPECT_EQ(world_->balls.size(), 1u);
  EXPECT_EQ(world_->pendingBallSplit, 0);
  EXPECT_EQ(b->frozen, 1);
}

TEST_F(BonusEffectsTest, SplitOfAHeldBallWaitsForTheLaunch) {
  makePaddle(44.0f);
  addBrick("Usual", 40.0f, 70.0f);  // the level goes on
  Ball* b = addBall(new Ball(46.0f, 16.7f, 3.75f, 16.7f - 3.75f * 46.0f, 0.4f, 1, 0));
  world_->splitBall(3);
  world_->splitBall(3);
  EXPECT_EQ(world_->balls.size(), 1u);
  // Each split adds n - 1 balls to the number already waited for: 1 + 2 = 3, then 3 + 2 = 5.
  // Multiplying would give 9.
  EXPECT_EQ(world_->pendingBallSplit, 5);  // two waiting 3-splits make 5 balls
  world_->setGameMode(ModePlay);
  frames(3);
  EXPECT_EQ(world_->balls.size(), 1u);  // still held: still waiting
  EXPECT_EQ(world_->pendingBallSplit, 5);
  b->setHeld(0);
  // The waiting split is carried out by the frame after the release, not by setHeld itself.
  frame();
  EXPECT_EQ(world_->balls.size(), 5u);
  EXPECT_EQ(world_->pendingBallSplit, 0);
  // More frames must not split again; the waiting number has to be cleared once it is used.
  frames(3);
  EXPECT_EQ(world_->balls.size(), 5u);
}

// The paddle is destroyed while it holds a ball that waits for a 7-split: the next ball served is one ball.
TEST_F(BonusEffectsTest, WaitingSplitDoesNotOutliveItsBall) {
  makePaddle(44.0f);
  addBrick("Usual", 40.0f, 70.0f);
  // A life must be left after the loss, otherwise no new ball would be served.
  world_->lives = 3;
  addBall(new Ball(46.0f, 16.7f, 3.75f, 16.7f - 3.75f * 46.0f, 0.4f, 1, 0));
  world_->splitBall(7);
  ASSERT_EQ(world_->pendingBallSplit, 7);
  world_->setGameMode(ModePlay);
  frame();
  world_->device->takeHit(0);
  // The limit of 400 frames ends the loop if play never resumes, and the ASSERT below then stops
  // the test.
  for (int i = 0; i < 400 && world_->gameMode != ModePlay; ++i) frame();
  ASSERT_EQ(world_->gameMode, ModePlay);
  ASSERT_EQ(world_->balls.size(), 1u);
  // A split waits for as long as the ball is held, so one left over from the lost ball would show
  // only after this release, as seven balls.
  world_->releaseBalls();
  frames(3);
  EXPECT_EQ(world_->balls.size(), 1u);
  EXPECT_EQ(world_->pendingBallSplit, 0);
}

TEST_F(BonusEffectsTest, OneBottomWallAtMost) {
  world_->addBottomWall();
  world_->addBottomWall();
  ASSERT_EQ(world_->walls.size(), 4u);
  EXPECT_EQ(world_->walls[3], 5.0f);
  // Wall 3 is the bottom one, added after the three that are always there. One removal undoes both
  // calls above, so the additions are not counted.
  world_->removeBottomWall();
  EXPECT_EQ(world_->walls.size(), 3u);
}

TEST_F(BonusEffectsTest, SizeChangesReleaseHeldBallsOnlyWhenTheSizeChanged) {
  struct Case {
    const char* model;
    bool grow;
    int heldAfter;
    float width;
  };
  // Growing the big paddle or shrinking the small one changes nothing, and the ball stays held.
  // From the middle size either change goes through, to width 20 or 11, and releases the ball.
  const Case cases[] = {{"top-big.x", true, 1, 20},  {"top.x", true, 0, 20}, {"top-small.x", false, 1, 11},
                        {"top.x", false, 0, 11}};
  for (const Case& c : cases) {
    Device* d = makePaddle(44.0f);
    d->top->setModel(c.model);
    // The model is swapped by hand, so the width has to be set to match it. The std::string on one
    // side makes this a comparison of text and not of pointers.
    d->width = c.model == std::string("top-big.x") ? 20.0f : c.model == std::string("top.x") ? 15.0f : 11.0f;
    Ball* b = addBall(new Ball(46.0f, 16.7f, 3.75f, 16.7f - 3.75f * 46.0f, 0.4f, 1, 0));
    if (c.grow)
      world_->growPaddle();
    else
      world_->shrinkPaddle();
    EXPECT_EQ(b->held, c.heldAfter) << c.model << " " << c.grow;
    EXPECT_EQ(d->width, c.width) << c.model << " " << c.grow;
    world_->clearLevel();
  }
}

TEST_F(BonusEffectsTest, LivesWithoutUpperLimit) {
  world_->lives = 7;
  world_->addLife();
  EXPECT_EQ(world_->lives, 8);
  // From 8, a hundred more make 108, so no cap comes into play on the way.
  for (int i = 0; i < 100; ++i) world_->addLife();
  EXPECT_EQ(world_->lives, 108);
}

TEST_F(BonusEffectsTest, SlowAndFastStayWithinTheLimits) {
  Ball* a = addBall(new Ball(40.0f, 40.0f, 1.0f, 0.0f, 0.15f, 0, 0));
  Ball* b = addBall(new Ball(50.0f, 40.0f, 1.0f, -10.0f, 1.15f, 0, 0));
  world_->slowBalls();
  // One call takes 0.1 off, as ball b shows with 1.15 to 1.05. Ball a would drop from 0.15 to 0.05
  // and is stopped at the minimum.
  EXPECT_FLOAT_EQ(a->currentSpeed(), world_->params.MinBallSpeed);
  EXPECT_FLOAT_EQ(b->currentSpeed(), 1.05f);
  world_->speedBalls();
  world_->speedBalls();
  // Speeding up starts from the limited value, not from the 0.15 that the ball had before it was
  // slowed.
  EXPECT_FLOAT_EQ(a->currentSpeed(), 0.3f);
  EXPECT_FLOAT_EQ(b->currentSpeed(), world_->params.MaxBallSpeed);
}

TEST_F(BonusEffectsTest, WeaponMagnetAndShieldGoToThePaddle) {
  Device* d = makePaddle(44.0f);
  const struct {
    int weapon;
    const char* model;
  } cases[] = {{kMissiles, "bottom-missile.x"}, {kGuns, "bottom-fire.x"}, {kSuperMissiles, "bottom-supermissile.x"}};
  // The same paddle is armed three times without being reset, so each weapon must replace the one
  // before, together with the lower model.
  for (const auto& c : cases) {
    world_->armPaddle(c.weapon);
    EXPECT_EQ(d->weapon, c.weapon);
    EXPECT_EQ(d->bottom->modelName, c.model);
  }
  world_->giveMagnet();
  world_->giveShield();
  EXPECT_EQ(d->magnet, 1);
  EXPECT_EQ(d->shield, 1);
}

TEST_F(BonusEffectsTest, ChangeBallKindReplacesEveryBall) {
  Ball* a = addBall(new Ball(40.0f, 40.0f, 1.5f, 40.0f - 60.0f, 0.5f, 0, 0));
  Ball* b = addBall(new Ball(50.0f, 16.7f, 3.0f, 16.7f - 150.0f, 0.7f, 1, 0));
  a->direction = -1;
  struct Kept {
    float x, y, z, slope, intercept, speed;
    int direction, held;
  };
  // Copies of the values, because the first change of kind removes the balls that a and b point
  // to; neither pointer may be used after it.
  const Kept kept[2] = {{a->x, a->y, a->z, a->slope, a->intercept, a->currentSpeed(), a->direction, a->held},
                        {b->x, b->y, b->z, b->slope, b->intercept, b->currentSpeed(), b->direction, b->held}};
  // Fire comes twice to cover a change to the kind already in play, and the last step goes back to
  // balls that are neither fire nor plasma.
  for (int kind : {kPlasmaBall, kFireBall, kFireBall, kUsualBall}) {
    world_->changeBallKind(kind);
    EXPECT_EQ(world_->ballKind, kind);
    ASSERT_EQ(world_->balls.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const Ball* n = world_->balls[static_cast<size_t>(i)];
      EXPECT_EQ(dynamic_cast<const FireBall*>(n) != nullptr, kind == kFireBall);
      EXPECT_EQ(dynamic_cast<const PlasmaBall*>(n) != nullptr, kind == kPlasmaBall);
      EXPECT_EQ(n->x, kept[i].x);
      EXPECT_EQ(n->y, kept[i].y);
      EXPECT_EQ(n->z, kept[i].z);
      EXPECT_EQ(n->slope, kept[i].slope);
      EXPECT_EQ(n->intercept, kept[i].intercept);
      EXPECT_EQ(n->direction, kept[i].direction);
      EXPECT_EQ(n->held, kept[i].held);
      EXPECT_EQ(n->currentSpeed(), kept[i].speed);
    }
    EXPECT_EQ(world_->allObjects.size(), 2u);  // the old balls are gone
  }
}

// With the object list full, a ball whose replacement cannot be added stays in play as it was.
TEST_F(BonusEffectsTest, ChangeBallKindWithAFullListKeepsTheBall) {
  Ball* ball = addBall(new Ball(40.0f, 40.0f, 1.0f, 0.0f, 0.4f, 0, 0));
  // Bricks fill the list as far as they may; effects take the rest of it.
  while (world_->allObjects.size() + kRoomForPlay < kListLimit) addBrick("Always", 40.0f, 80.0f);
  while (world_->allObjects.size() < kListLimit) ASSERT_TRUE(world_->addObject(new BannerEffect(0)));
  // The old ball still holds its place in the full list, so its replacement finds no room. If the
  // old one were removed before the new one had been added, a failure could leave the player
  // without a ball.
  world_->changeBallKind(kFireBall);
  ASSERT_EQ(world_->balls.size(), 1u);
  // Compares pointers: it must be the same object, not a copy with the same values.
  EXPECT_EQ(world_->balls.front(), ball);
  EXPECT_EQ(world_->allObjects.size(), kListLimit);
  EXPECT_EQ(world_->balls.front()->x, 40.0f);
}

}  // namespace
}  // namespace trevox
