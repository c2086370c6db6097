// The autopilot's choice between saving a ball and fetching a falling bonus.
#include <functional>

#include "app/autopilot.h"
#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/device.h"

namespace trevox {
namespace {

using AutopilotTest = GameTest;

// A ball falling steeply from (x, y) towards the left: it lands a few units left of x.
Ball* FallingBall(float x, float y) {
  // The path is the line y = 10x + (y0 - 10 * x0) through the given point. From (20, 85) the
  // offset is 85 - 200 = -115, so height 0 is reached at x = 11.5, 8.5 units to the left.
  auto* ball = new Ball(x, y, 10.0f, y - 10.0f * x, 0.4f, 0, 0);
  // The line rises to the right, so the ball has to move left to fall.
  ball->direction = -1;
  return ball;
}

// The ball comes down near x = 11.5 or 17.5 and the bonus lies at 70, so a target below 60 can
// only mean that the bonus was left alone.
TEST_F(AutopilotTest, FetchesAWantedBonusOnlyWhileTheBallIsFar) {
  struct Case {
    const char* bonus;
    float ballY;
    bool fetched;
  };
  // "Life" appears twice: with the ball at 85 there is time to fetch it, at 25 there is not.
  // "Small" and "Fast" are refused even with the ball far away.
  const Case cases[] = {
      {"Life", 85.0f, true},   {"3", 85.0f, true},     {"Big", 85.0f, true},   {"Shield", 85.0f, true},
      {"Missile", 85.0f, true}, {"Small", 85.0f, false}, {"Fast", 85.0f, false}, {"Life", 25.0f, false},
  };
  for (const Case& c : cases) {
    makePaddle(40.0f);
    addBall(FallingBall(20.0f, c.ballY));
    Bonus* bonus = MakeBonus(c.bonus, 70.0f, 30.0f);
    ASSERT_TRUE(world_->addBonus(bonus));
    AutopilotChoice choice = ChooseAutopilotMove(*world_);
    if (c.fetched)
      EXPECT_FLOAT_EQ(choice.targetX, 70.0f) << c.bonus << " ball at " << c.ballY;
    else
      EXPECT_LT(choice.targetX, 60.0f) << c.bonus << " ball at " << c.ballY << ": it should mind the ball";
    world_->clearLevel();
  }
}

// Each case first gives the game what the bonus would bring. The ball is as far away as in the
// cases where a bonus is fetched, so the refusal comes from that state.
TEST_F(AutopilotTest, LeavesWhatThePaddleOrBallsAlreadyHave) {
  struct Case {
    const char* bonus;
    std::function<void(GameWorld&)> before;
  };
  const Case cases[] = {
      {"Big", [](GameWorld& w) { w.device->grow(); }},
      {"Magnet", [](GameWorld& w) { w.device->setMagnet(1); }},
      {"Shield", [](GameWorld& w) { w.device->setShield(1); }},
      {"Wall", [](GameWorld& w) { w.addBottomWall(); }},
      {"Bullet", [](GameWorld& w) { w.device->armGuns(); }},
      {"UsualBall", [](GameWorld& w) { w.ballKind = kUsualBall; }},
      {"Plasma", [](GameWorld& w) { w.ballKind = kPlasmaBall; }},
  };
  for (const Case& c : cases) {
    makePaddle(40.0f);
    addBall(FallingBall(20.0f, 85.0f));
    ASSERT_TRUE(world_->addBonus(MakeBonus(c.bonus, 70.0f, 30.0f)));
    c.before(*world_);
    EXPECT_LT(ChooseAutopilotMove(*world_).targetX, 60.0f) << c.bonus;
    world_->clearLevel();
    // The wall and the ball kind are put back by hand, so that no case starts with what an earlier
    // one set.
    world_->removeBottomWall();
    world_->ballKind = kUsualBall;
  }
}

// Each bonus has its own x, so the target tells which one was picked. Heights 20 and 5 drop out as
// unwanted and too low, and of the remaining 50 and 40 the lower one at x = 30 wins.
TEST_F(AutopilotTest, GoesForTheLowestWantedBonusAndNotOnePastThePaddle) {
  makePaddle(40.0f);
  addBall(FallingBall(20.0f, 85.0f));
  ASSERT_TRUE(world_->addBonus(MakeBonus("Life", 20.0f, 50.0f)));
  ASSERT_TRUE(world_->addBonus(MakeBonus("Small", 60.0f, 20.0f)));  // lower, but unwanted
  ASSERT_TRUE(world_->addBonus(MakeBonus("7", 75.0f, 5.0f)));       // already below the paddle line
  ASSERT_TRUE(world_->addBonus(MakeBonus("3", 30.0f, 40.0f)));
  EXPECT_FLOAT_EQ(ChooseAutopilotMove(*world_).targetX, 30.0f);
}

}  // namespace
}  // namespace trevox
