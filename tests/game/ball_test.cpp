// The ball: holding, wall reflections, speed, frames of no length, loss, bricks, corners, kinds and the paddle.
#include <cmath>
#include <set>

#include "core/random.h"
#include "media/animated_model.h"
#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/brick.h"
#include "objects/device.h"
#include "world/level_reader.h"

namespace trevox {
namespace {

using BallTest = GameTest;

Ball* Through(float x, float y, float slope, float speed = 0.4f, int held = 0) {
  return new Ball(x, y, slope, y - slope * x, speed, held, 0);
}

// y = slope x + intercept holds for every ball, whatever moved it.
void ExpectOnPath(const Ball* b) { EXPECT_NEAR(b->y, b->slope * b->x + b->intercept, 1e-3f); }

TEST_F(BallTest, ReleaseOnlyBetweenTheWalls) {
  const struct {
    float x;
    int held;
  } cases[] = {{2.9f, 1}, {3.0f, 0}, {44.0f, 0}, {84.5f, 0}, {84.6f, 1}};
  for (const auto& c : cases) {
    Ball ball(c.x, 20.0f, 1.0f, 20.0f - c.x, 0.4f, 1, 0);
    ball.setHeld(0);
    EXPECT_EQ(ball.held, c.held) << c.x;
    ball.setHeld(1);
    EXPECT_EQ(ball.held, 1);
  }
}

// The random part of a plain reflection is 0, 0.1 or 0.2; over many draws each must appear and nothing else.
TEST_F(BallTest, TopWallReflectionAddsTheRandomPart) {
  struct Case {
    float slope, startY;
    std::set<int> expected;  // slopes x 100
  };
  const Case cases[] = {{0.05f, 86.99f, {-5, -15, -25}}, {12.0f, 86.8f, {-1200, -1190, -1180}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
      clearSounds();
      Ball* ball = addBall(Through(40.0f, c.startY, c.slope));
      ball->update(0.01f);
      EXPECT_LE(ball->y, 87.0f);
      EXPECT_EQ(played("ballwall.wav"), 1) << c.slope;
      ExpectOnPath(ball);
      seen.insert(static_cast<int>(std::lround(ball->slope * 100.0f)));
      world_->clearLevel();
    }
    EXPECT_EQ(seen, c.expected) << c.slope;
  }
}

TEST_F(BallTest, SideWallsTurnTheBallBack) {
  const struct {
    float x, slope;
    int direction, after;
  } cases[] = {{84.3f, 1.0f, 1, -1}, {3.2f, 1.0f, -1, 1}};
  for (const auto& c : cases) {
    Ball* ball = addBall(Through(c.x, 40.0f, c.slope));
    ball->direction = c.direction;
    ball->update(0.01f);
    EXPECT_EQ(ball->direction, c.after) << c.x;
    EXPECT_GE(ball->x, 3.0f);
    EXPECT_LE(ball->x, 84.5f);
    EXPECT_LT(ball->slope, -0.9f);
    ExpectOnPath(ball);
    world_->clearLevel();
  }
}

TEST_F(BallTest, BottomWallHoldsTheBallWhileItLasts) {
  world_->addBottomWall();
  Ball* ball = addBall(Through(40.0f, 4.5f, -1.0f));
  ball->update(0.01f);
  EXPECT_GT(ball->y, 5.0f);
  EXPECT_GT(ball->slope, 0.0f);  // heading up again
  EXPECT_EQ(played("ballwall.wav"), 1);
}

TEST_F(BallTest, SpeedNeverExceedsTheMaximum) {
  const float maximum = world_->params.MaxBallSpeed;
  for (float start : {0.4f, 1.19f, 5.0f}) {
    Ball* ball = addBall(Through(40.0f, 40.0f, 1.3f, start));
    for (int i = 0; i < 2000; ++i) {
      ball->update(0.05f);
      ASSERT_LE(ball->currentSpeed(), maximum) << start;
      ASSERT_LE(ball->speed.lastStep(), maximum * 5.0f + 1e-4f) << start;
    }
    EXPECT_EQ(ball->currentSpeed(), maximum);
    world_->clearLevel();
  }
}

TEST_F(BallTest, FrameOfNoLengthDoesNotMove) {
  Ball* ball = addBall(Through(40.0f, 40.0f, 1.3f));
  for (float dt : {0.0f, -0.01f}) {
    ball->update(dt);
    EXPECT_EQ(ball->x, 40.0f);
    EXPECT_EQ(ball->y, 40.0f);
    EXPECT_EQ(ball->currentSpeed(), 0.4f);
  }
  stepAll(0.0f);
  EXPECT_EQ(ball->x, 40.0f);
  EXPECT_EQ(ball->y, 40.0f);
}

// A start speed of no number ("nan" in config.ini reads as one) must not keep the frame's movement going forever.
TEST_F(BallTest, SpeedOfNoNumberDoesNotHang) {
  Ball* ball = addBall(Through(40.0f, 40.0f, 1.0f, std::nanf("")));
  ball->update(0.01f);
  EXPECT_EQ(ball->x, 40.0f);
  Ball* other = addBall(Through(50.0f, 40.0f, 1.0f));
  other->update(std::nanf(""));
  EXPECT_EQ(other->x, 50.0f);
}

TEST_F(BallTest, LostAtTheNextTickBelowTheView) {
  world_->lives = 2;
  world_->setGameMode(ModePlay);
  Ball* ball = addBall(Through(40.0f, -5.1f, 1.0f));
  ball->setFrozen(1);  // it stays below -5 without moving
  stepAll(0.004f);
  ASSERT_EQ(world_->balls.size(), 1u);
  EXPECT_EQ(world_->gameMode, ModePlay);
  stepAll(0.007f);
  EXPECT_TRUE(world_->balls.empty());
  EXPECT_EQ(world_->lives, 1);
  EXPECT_EQ(world_->gameMode, ModeNewBall);
}

TEST_F(BallTest, NotLostAboveTheLine) {
  world_->setGameMode(ModePlay);
  Ball* ball = addBall(Through(40.0f, -4.9f, 1.0f));
  ball->setFrozen(1);
  for (int i = 0; i < 10; ++i) stepAll(0.01f);
  EXPECT_EQ(world_->balls.size(), 1u);
}

// Bricks for the corner test: the ball strikes A's left face and is then near B's corner in the same pass.
TEST_F(BallTest, CornerIgnoredWhileAStrikeIsPending) {
  const float bx = 45.9f - 3.7f - 0.1f, by = 50.5f - 2.7f - 0.1f;
  {
    // Alone at that corner point, the ball does bounce off B.
    Brick* b = addBrick("Usual", bx, by);
    Ball* ball = addBall(Through(45.9f, 50.5f, 0.5f));
    EXPECT_EQ(ball->bounceOffTarget(b), 1);
    EXPECT_EQ(b->dead, 1);
    world_->clearLevel();
  }
  Brick* a = addBrick("Usual", 50.0f, 50.0f);
  Brick* b = addBrick("Usual", bx, by);
  Ball* ball = addBall(Through(46.2f, 50.5f, 0.5f));
  ball->collideBricks(world_->bricks);
  EXPECT_EQ(a->dead, 1);
  EXPECT_EQ(b->dead, 0);
  EXPECT_EQ(b->hits, 1);
  EXPECT_EQ(ball->direction, -1);  // off A's left face
  EXPECT_EQ(ball->pendingSide, -1);
}

TEST_F(BallTest, FaceStrikesLeaveTheFaceStruck) {
  struct Case {
    float x, y, slope;
    int direction;
    bool upwardsAfter;
    int directionAfter;
  };
  const Case cases[] = {
      {50.0f, 47.2f, 2.0f, 1, false, 1},   // bottom face from below: down again
      {50.0f, 52.8f, 2.0f, -1, true, -1},  // top face from above: up again
      {46.2f, 50.0f, 0.5f, 1, true, -1},   // left face, rising: rises on to the left
      {53.8f, 50.0f, 0.5f, -1, false, 1},  // right face, falling: falls on to the right
  };
  for (const Case& c : cases) {
    Brick* brick = addBrick("Hard", 50.0f, 50.0f);
    Ball* ball = addBall(Through(c.x, c.y, c.slope));
    ball->direction = c.direction;
    ball->collideBricks(world_->bricks);
    EXPECT_EQ(brick->hits, 1) << c.x << "," << c.y;
    EXPECT_EQ(ball->direction, c.directionAfter) << c.x << "," << c.y;
    EXPECT_EQ(ball->slope * static_cast<float>(ball->direction) > 0.0f, c.upwardsAfter) << c.x << "," << c.y;
    EXPECT_EQ(played("ballrect.wav"), 1);
    clearSounds();
    world_->clearLevel();
  }
}

// A 5 x 5 grid of bricks with a channel up to the middle one: a fire ball from the channel strikes it.
TEST_F(BallTest, FireBallBlastsTheBlockAroundTheBrickStruck) {
  Brick* grid[5][5] = {};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      if (col == 2 && row < 2) continue;
      grid[row][col] = addBrick("Hard", LevelToPlayfieldX(7.0f + col), LevelToPlayfieldY(8.0f + row));  // row 0 lowest
    }
  Brick* struck = grid[2][2];
  float startY = struck->y - 1.5f - 1.2f - 0.1f;
  auto* ball = new FireBall(struck->x, startY, deviceDepth - 4, 5.0f, startY - 5.0f * struck->x, 1, 0.4f, 0, 0);
  addBall(ball);
  ball->collideBricks(world_->bricks);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      if (!grid[row][col]) continue;
      bool inBlock = row >= 1 && row <= 3 && col >= 1 && col <= 3;
      EXPECT_EQ(grid[row][col]->dead, inBlock ? 1 : 0) << row << "," << col;
    }
  EXPECT_LT(ball->slope * static_cast<float>(ball->direction), 0.0f);  // bounced back down
  EXPECT_GE(played("explode.wav"), 1);
}

// A plasma ball crossing a row of bricks along a flat path, frame by frame through the playing step.
TEST_F(BallTest, PlasmaBallPassesARowDestroyingEach) {
  std::vector<Brick*> row;
  for (int i = 0; i < 6; ++i) row.push_back(addBrick("Usual", 30.0f + 5.61f * static_cast<float>(i), 50.0f));
  addBrick("Usual", 70.0f, 80.0f);  // out of the way: the level goes on after the row
  const float slope = 0.02f, intercept = 50.0f - slope * 20.0f;
  auto* ball = new PlasmaBall(20.0f, 50.0f, deviceDepth - 4, slope, intercept, 1, 1.2f, 0, 0);
  addBall(ball);
  world_->setGameMode(ModePlay);
  world_->score = 0;
  for (int i = 0; i < 200 && ball->x < 65.0f; ++i) {
    frame();
    EXPECT_EQ(ball->slope, slope);
    EXPECT_EQ(ball->intercept, intercept);
    EXPECT_EQ(ball->direction, 1);
  }
  EXPECT_GE(ball->x, 65.0f);
  for (Brick* brick : row) EXPECT_EQ(brick->dead, 1);
  EXPECT_EQ(world_->score, 5 * 6);  // each brick once
  EXPECT_EQ(world_->bricksToDestroy, 1);
}

TEST_F(BallTest, UsualBallScoresABrickOnce) {
  Brick* brick = addBrick("Usual", 50.0f, 50.0f);
  Ball* ball = addBall(Through(50.0f, 46.0f, 3.0f, 1.2f));
  world_->setGameMode(ModePlay);
  world_->score = 0;
  for (int i = 0; i < 10 && !brick->dead; ++i) frame();
  EXPECT_EQ(brick->dead, 1);
  EXPECT_EQ(world_->score, 5);
  EXPECT_LT(ball->slope * static_cast<float>(ball->direction), 0.0f);
}

class PaddleContactTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    paddle_ = makePaddle(44.0f);
    ASSERT_NE(paddle_->top->model, nullptr);
    ASSERT_NE(paddle_->top->model->FirstMesh(), nullptr);
  }
  Device* paddle_ = nullptr;
};

TEST_F(PaddleContactTest, LeavesUpwardsByItsOffsetFromTheCentre) {
  const struct {
    float offset, slope;
    int direction;
  } cases[] = {{7.5f, 1.0f, 1}, {-0.5f, -10.0f, -1}, {0.5f, 10.0f, 1}, {-3.0f, -2.5f, -1}};
  for (const auto& c : cases) {
    clearSounds();
    paddle_->bounced = 0;
    Ball* ball = addBall(Through(44.0f + c.offset, 13.0f, 1.0f));
    ball->respondToDevice();
    EXPECT_FLOAT_EQ(ball->slope, c.slope) << c.offset;
    EXPECT_EQ(ball->direction, c.direction) << c.offset;
    EXPECT_EQ(paddle_->bounced, 1);
    EXPECT_EQ(played("balldevice.wav"), 1);
    ExpectOnPath(ball);
  }
}

TEST_F(PaddleContactTest, BallLandingOnTopBouncesUp) {
  Ball* ball = addBall(Through(49.0f, 13.3f, -1.0f));  // falling towards larger x
  for (int i = 0; i < 5 && played("balldevice.wav") == 0; ++i) ball->update(0.01f);
  EXPECT_EQ(played("balldevice.wav"), 1);
  EXPECT_GT(ball->slope * static_cast<float>(ball->direction), 0.0f);
  EXPECT_GE(ball->y, 11.8f);
  EXPECT_EQ(paddle_->bounced, 1);
  EXPECT_EQ(ball->touchesDevice(), 0);
}

TEST_F(PaddleContactTest, UndersideReflects) {
  Ball* ball = addBall(Through(35.6f, 8.8f, 1.0f));  // rising into the paddle's lower left corner
  ball->update(0.01f);
  EXPECT_EQ(played("balldevicebottom.wav"), 1);
  EXPECT_EQ(played("balldevice.wav"), 0);
  EXPECT_LT(ball->slope, -0.9f);  // reflected: now falling
  EXPECT_EQ(ball->direction, 1);
  EXPECT_EQ(ball->touchesDevice(), 0);
  EXPECT_EQ(paddle_->bounced, 0);
}

TEST_F(PaddleContactTest, FarBallDoesNotTouch) {
  for (Ball* ball : {Through(44.0f, 30.0f, 1.0f), Through(70.0f, 11.0f, 1.0f), Through(44.0f, 5.0f, 1.0f)}) {
    addBall(ball);
    EXPECT_EQ(ball->touchesDevice(), 0) << ball->x << "," << ball->y;
  }
  Ball* touching = addBall(Through(44.0f, 12.5f, 1.0f));
  EXPECT_EQ(touching->touchesDevice(), 1);
}

TEST_F(PaddleContactTest, MagnetHoldsALandingBallWhichThenFollows) {
  paddle_->setMagnet(1);
  Ball* ball = addBall(Through(49.0f, 13.3f, -1.0f));
  for (int i = 0; i < 5 && !ball->held; ++i) ball->update(0.01f);
  ASSERT_EQ(ball->held, 1);
  EXPECT_EQ(played("balldevicemagnet.wav"), 1);
  EXPECT_EQ(played("balldevice.wav"), 0);
  float x = ball->x, y = ball->y;
  ball->update(0.05f);  // held: does not move on its own
  EXPECT_EQ(ball->x, x);
  EXPECT_EQ(ball->y, y);
  paddle_->move(2.0f);
  EXPECT_FLOAT_EQ(ball->x, x + 2.0f);
  EXPECT_FLOAT_EQ(ball->y, y);
  ExpectOnPath(ball);
  world_->releaseBalls();
  EXPECT_EQ(ball->held, 0);
}

}  // namespace
}  // namespace trevox
