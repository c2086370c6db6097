// The paddle: limits, keyboard moves, sizes, tilt, dip, bounce slopes, fly-in and fly-away, hits, firing, glow.
#include <cmath>

#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/device.h"
#include "objects/projectile.h"

namespace trevox {
namespace {

// Each test puts one paddle into the fixture's world, drives it by direct calls or by tickPaddle,
// and reads back the paddle, its top, middle and bottom parts, and the world's lists,
// score-keeping fields and sounds. Motion is checked as exact positions, because resting height
// 10.3 and the step of 0.3 are what the other game code builds on. Tests that loop over cases end
// each pass with clearLevel, so the next makePaddle starts from an empty level. The last two tests
// judge drawing from the calls that the recording render device collected, so they clear that list
// just before rendering.
constexpr float kPi = 3.14159265358979f;

using DeviceTest = GameTest;

// One paddle tick (0.07 s of paddle time have gathered).
void tickPaddle(Device* d) {
  // Gathered time of 0.08 is above the period of 0.07, so update ticks at once, and the zero
  // passed to it adds no time of its own.
  d->tickAccumulator = 0.08f;
  d->update(0.0f);
}

// The ends of a paddle 15 wide stop at the walls' inner faces, 1.65 and 86.35: its centre within [9.15, 78.85].
TEST_F(DeviceTest, MoveIsRefusedWholeAtTheLimits) {
  struct Case {
    float start, dx, expected;
    float width = 15.0f;
  };
  const Case cases[] = {
      {78.7f, 0.3f, 78.7f},  // would pass the right wall's face
      {78.5f, 0.3f, 78.8f},
      {9.3f, -0.3f, 9.3f},   // would pass the left wall's face
      {9.5f, -0.3f, 9.2f},
      {44.0f, 40.0f, 44.0f},  // a big jump is refused, not cut short
      {11.8f, -0.3f, 11.8f, 20.0f},  // a big paddle stops further in
      {7.2f, -0.3f, 7.2f, 11.0f},    // a small one further out
      {9.0f, 0.3f, 9.3f, 20.0f},     // grown beside the wall: it may still move back in
      {9.0f, -0.3f, 9.0f, 20.0f},    // but not further out
  };
  for (const Case& c : cases) {
    Device* d = makePaddle(c.start);
    d->width = c.width;
    d->move(c.dx);
    EXPECT_FLOAT_EQ(d->x(), c.expected) << c.start << " " << c.dx;
    EXPECT_FLOAT_EQ(d->middle->x, c.expected);
    EXPECT_FLOAT_EQ(d->bottom->x, c.expected);
    world_->clearLevel();
  }
}

TEST_F(DeviceTest, LimitsFollowTheWalls) {
  world_->walls[0] = 10.0f;
  world_->walls[2] = 50.0f;
  Device* d = makePaddle(16.2f);  // 10 - 1.35 + 7.5 = 16.15
  d->move(-0.3f);
  EXPECT_FLOAT_EQ(d->x(), 16.2f);
  d->setPosition(44.3f, 10.3f, deviceDepth);  // 50 + 1.85 - 7.5 = 44.35
  d->move(0.3f);
  EXPECT_FLOAT_EQ(d->x(), 44.3f);
  d->move(-0.3f);
  EXPECT_FLOAT_EQ(d->x(), 44.0f);
  d->width = 1.0f;  // however small, the centre stays 2 inside the wall lines
  d->setPosition(12.1f, 10.3f, deviceDepth);
  d->move(-0.3f);
  EXPECT_FLOAT_EQ(d->x(), 12.1f);
}

TEST_F(DeviceTest, MoveCarriesHeldBallsOnly) {
  Device* d = makePaddle(40.0f);
  // The ball's path is the line y = slope * x + intercept, here 2 * 42 - 67.3 = 16.7. Carrying it
  // to x = 43 without changing y needs the intercept to drop by slope * dx, to -69.3.
  Ball* held = addBall(new Ball(42.0f, 16.7f, 2.0f, 16.7f - 2.0f * 42.0f, 0.4f, 1, 0));
  Ball* free = addBall(new Ball(20.0f, 50.0f, 1.0f, 30.0f, 0.4f, 0, 0));
  d->move(1.0f);
  EXPECT_FLOAT_EQ(held->x, 43.0f);
  EXPECT_FLOAT_EQ(held->slope * held->x + held->intercept, 16.7f);  // still on its point
  EXPECT_FLOAT_EQ(free->x, 20.0f);
  // The accepted distance and its direction are remembered; 2 means right, as it does for
  // moveKeyboard.
  EXPECT_FLOAT_EQ(d->lastMove, 1.0f);
  EXPECT_EQ(d->moveDir, 2);
}

// A frame's mouse move is divided by (1 - sensitivity) x 20; a sensitivity of 1 must not lose the paddle.
TEST_F(DeviceTest, NotANumberMoveIsRefused) {
  Device* d = makePaddle(44.0f);
  // Comparisons with NaN are false, so a limit test that asks whether the new x is outside would
  // let it through, and x would stay NaN from then on. The move must be accepted only when x is
  // proven to be inside.
  d->move(std::nanf(""));
  EXPECT_FLOAT_EQ(d->x(), 44.0f);
  EXPECT_EQ(d->lastMove, 0.0f);
}

// Direction 1 steps 0.3 to the left and 2 steps 0.3 to the right. Other values give a failure
// code, leave x alone and write one log line each, hence three lines for the three bad values.
TEST_F(DeviceTest, KeyboardMovesAndRefusesOtherDirections) {
  Device* d = makePaddle(44.0f);
  EXPECT_EQ(d->moveKeyboard(1), kOk);
  EXPECT_FLOAT_EQ(d->x(), 43.7f);
  EXPECT_EQ(d->moveKeyboard(2), kOk);
  EXPECT_FLOAT_EQ(d->x(), 44.0f);
  for (int bad : {0, 3, -1}) {
    EXPECT_TRUE(Failed(d->moveKeyboard(bad))) << bad;
    EXPECT_FLOAT_EQ(d->x(), 44.0f);
  }
  EXPECT_EQ(count(readLog(), "Device::moveKeyboard incorrect direction."), 3);
}

// A held key moves 0.3 units per 0.01 s of play whatever the frame rate, and stops short of a wall as a
// single step does: a step that would pass the limit is refused.
TEST_F(DeviceTest, KeyboardMovesByPlayTimeAtEveryFrameRate) {
  for (float dt : {0.01f, 0.025f, 1.0f / 60.0f, 1.0f / 39.0f, 0.004f, 0.1f}) {
    Device* d = makePaddle(20.0f);
    const int frames = static_cast<int>(std::lround(1.0f / dt));
    for (int i = 0; i < frames; ++i) d->moveKeyboard(2, dt);
    EXPECT_NEAR(d->x() - 20.0f, 30.0f, 0.3f + 1e-3f) << "frame time " << dt;
    for (int i = 0; i < frames * 3; ++i) d->moveKeyboard(2, dt);
    EXPECT_LE(d->x(), d->highestX()) << dt;
    EXPECT_GT(d->x(), d->highestX() - 0.3f - 1e-3f) << "stopped short of the limit at frame time " << dt;
    for (int i = 0; i < frames * 3; ++i) d->moveKeyboard(1, dt);
    EXPECT_GE(d->x(), d->lowestX()) << dt;
    EXPECT_LT(d->x(), d->lowestX() + 0.3f + 1e-3f) << dt;
    world_->clearLevel();
  }
}

TEST_F(DeviceTest, KeyboardMoveIsOneMoveAFrame) {
  Device* d = makePaddle(44.0f);
  d->moveKeyboard(2, 0.025f);  // two whole steps, 0.005 s kept
  EXPECT_FLOAT_EQ(d->lastMove, 0.6f);
  d->lastMove = 0.0f;
  d->moveKeyboard(2, 0.005f);  // with the time kept, one more step
  EXPECT_FLOAT_EQ(d->lastMove, 0.3f);
  EXPECT_NEAR(d->x(), 44.9f, 1e-4f);
  d->lastMove = 0.0f;
  d->moveKeyboard(2, 0.004f);  // not yet a whole step
  EXPECT_EQ(d->lastMove, 0.0f);
}

// The sizes are small (11), normal (15) and big (20). A step returns 1 when the size changed and 0
// at either end, where model and width stay as they were.
TEST_F(DeviceTest, ShrinkAndGrowStepThroughThreeSizes) {
  struct Case {
    const char* start;
    bool grow;
    int result;
    const char* model;
    float width;
  };
  const Case cases[] = {
      {"top-big.x", false, 1, "top.x", 15},   {"top.x", false, 1, "top-small.x", 11},
      {"top-small.x", false, 0, "top-small.x", 11}, {"top-small.x", true, 1, "top.x", 15},
      {"top.x", true, 1, "top-big.x", 20},     {"top-big.x", true, 0, "top-big.x", 20},
  };
  // Runs parallel to cases by index, so a new case needs its starting width at the same place
  // here.
  const float startWidth[] = {20, 15, 11, 11, 15, 20};
  int i = 0;
  for (const Case& c : cases) {
    Device* d = makePaddle();
    d->top->setModel(c.start);
    d->width = startWidth[i++];
    EXPECT_EQ(c.grow ? d->grow() : d->shrink(), c.result) << c.start;
    EXPECT_EQ(d->top->modelName, c.model) << c.start;
    EXPECT_EQ(d->width, c.width) << c.start;
    EXPECT_NE(d->top->model, nullptr);
    world_->clearLevel();
  }
}

TEST_F(DeviceTest, TiltStopsAtTheLimitAndReturnsInSteps) {
  const float limit = kPi / 9.0f, step = kPi / 32.0f;
  for (int sense : {2, 1}) {
    Device* d = makePaddle(44.0f);
    float extreme = 0.0f;
    for (int i = 0; i < 12; ++i) {
      d->moveKeyboard(sense);
      tickPaddle(d);
      // Moving right (2) tilts to the negative side and moving left (1) to the positive one, so
      // the extreme is a minimum or a maximum.
      extreme = sense == 2 ? std::min(extreme, d->tilt) : std::max(extreme, d->tilt);
      EXPECT_LE(std::fabs(d->tilt), limit + 1e-6f) << "tick " << i;
      EXPECT_EQ(d->middle->tilt, d->tilt);
      EXPECT_EQ(d->bottom->tilt, d->tilt);
      EXPECT_EQ(d->top->tilt, 0.0f);
    }
    EXPECT_NEAR(extreme, sense == 2 ? -limit : limit, 1e-5f);
    float previous = d->tilt;
    int ticks = 0;
    // The cap of 20 ends the loop with a failed check if the tilt swings around 0 without hitting
    // it exactly.
    while (d->tilt != 0.0f && ticks < 20) {
      tickPaddle(d);
      ++ticks;
      EXPECT_LE(std::fabs(d->tilt), std::fabs(previous));
      // The tolerance is about as wide as a step because the last one may be shorter: from the
      // limit, three steps leave about 0.055 for the fourth.
      EXPECT_NEAR(std::fabs(previous) - std::fabs(d->tilt), step, 0.1f + 1e-5f);
      previous = d->tilt;
    }
    EXPECT_EQ(d->tilt, 0.0f);
    EXPECT_GE(ticks, 3);  // in steps, not at once
    EXPECT_EQ(d->middle->tilt, 0.0f);
    world_->clearLevel();
  }
}

// The period is compared with the time gathered by earlier calls, before the new time is added.
// Were it added first, the second call would already see 0.1 and tick. The move beforehand gives
// the tick a tilt to show.
TEST_F(DeviceTest, UpdateTicksOnceEveryPaddlePeriod) {
  Device* d = makePaddle(44.0f);
  d->moveKeyboard(2);
  d->update(0.05f);  // gathers time, no tick
  EXPECT_EQ(d->tilt, 0.0f);
  d->update(0.05f);  // 0.05 is not above 0.07: gathers
  EXPECT_EQ(d->tilt, 0.0f);
  d->update(0.05f);  // 0.1 gathered: ticks
  EXPECT_LT(d->tilt, 0.0f);
}

// The first tick lowers the paddle by 0.3 and squashes the middle, whose own y stays at 10.3. The
// second undoes both and clears bounced, and the third shows that the dip does not repeat.
TEST_F(DeviceTest, DipsForOneTickAfterABounce) {
  Device* d = makePaddle(44.0f);
  d->bounced = 1;
  tickPaddle(d);
  EXPECT_FLOAT_EQ(d->y(), 10.0f);
  EXPECT_EQ(d->middle->squashed, 1);
  EXPECT_FLOAT_EQ(d->middle->y, 10.3f);
  tickPaddle(d);
  EXPECT_FLOAT_EQ(d->y(), 10.3f);
  EXPECT_EQ(d->middle->squashed, 0);
  EXPECT_EQ(d->bounced, 0);
  tickPaddle(d);
  EXPECT_FLOAT_EQ(d->y(), 10.3f);
}

// A held ball keeps bounced set, so the return that normally comes on the second tick waits until
// the first tick after the release.
TEST_F(DeviceTest, StaysDownWhileABallIsHeld) {
  Device* d = makePaddle(44.0f);
  Ball* ball = addBall(new Ball(46.0f, 13.0f, 1.0f, -33.0f, 0.4f, 1, 0));
  d->bounced = 1;
  for (int i = 0; i < 4; ++i) {
    tickPaddle(d);
    EXPECT_FLOAT_EQ(d->y(), 10.0f) << i;
  }
  ball->setHeld(0);
  tickPaddle(d);
  EXPECT_FLOAT_EQ(d->y(), 10.3f);
  EXPECT_EQ(d->bounced, 0);
}

// The slopes follow 7.5 / offset, capped at 10 in size: 3 gives 2.5, while 0.5 would give 15 and
// is cut to 10. The exact centre counts as left and gives -10, with no division by zero.
TEST_F(DeviceTest, BounceSlopeFromTheCentre) {
  Device* d = makePaddle(44.0f);
  const struct {
    float offset, slope;
  } cases[] = {{7.5f, 1.0f}, {-7.5f, -1.0f}, {-0.5f, -10.0f}, {0.5f, 10.0f}, {0.0f, -10.0f}, {3.0f, 2.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(d->bounceSlope(44.0f + c.offset), c.slope) << c.offset;
}

// Starts 10 units below the resting height. Adding 0.03 some 333 times gathers rounding errors, so
// the exact comparisons hold only if the last step sets y to 10.3 itself.
TEST_F(DeviceTest, FlyInArrivesAtRestExactly) {
  auto* d = new Device(44.0f, 0.3f, deviceDepth);
  world_->device = d;
  int steps = 0;
  while (!d->flyIn() && steps < 1000) {
    ++steps;
    EXPECT_LT(d->y(), 10.3f);
  }
  EXPECT_EQ(d->y(), 10.3f);
  EXPECT_EQ(d->middle->y, 10.3f);
  EXPECT_EQ(d->z(), deviceDepth);
  // The call that reports the arrival is not counted, and rounding may shift the total, hence the
  // margin of 2.
  EXPECT_NEAR(steps, 10.0 / 0.03, 2);
  EXPECT_EQ(d->flyIn(), 1);  // resting: arrived at once
  EXPECT_EQ(d->y(), 10.3f);
}

// The fly-away speeds up like a rocket, leaves the view (the engine's foot above 90) within about 3 s and says so
// in the call that takes it out, at every frame rate alike.
TEST_F(DeviceTest, FlyAwayAcceleratesOutOfViewWithinThreeSeconds) {
  for (float dt : {0.01f, 0.025f, 0.1f}) {
    Device* d = makePaddle(44.0f);
    float time = 0.0f, last = d->y(), lastRise = 0.0f;
    int out = 0;
    while (!out && time < 10.0f) {
      out = d->flyAway(dt);
      time += dt;
      float rise = d->y() - last;
      EXPECT_GT(rise, lastRise - 1e-4f) << "slowed down at " << time << " s, frame time " << dt;
      lastRise = rise;
      last = d->y();
      if (!out) {
        EXPECT_LT(d->y() - 4.8f, 90.0f) << "out of view but not reported, frame time " << dt;
      }
    }
    EXPECT_EQ(out, 1);
    EXPECT_GT(d->y() - 4.8f, 90.0f);
    EXPECT_GT(time, 1.5f) << dt;
    EXPECT_LT(time, 3.0f) << dt;
    EXPECT_GT(lastRise / dt, 3.0f * 10.0f) << "no faster at the end than at the start";
    EXPECT_EQ(d->flyAway(dt), 1);  // gone: at once
    world_->clearLevel();
  }
}

// A hit is absorbed only when the paddle has its shield and the hit is one a shield can stop;
// lacking either, the paddle is destroyed.
TEST_F(DeviceTest, TakeHitWithAndWithoutShield) {
  struct Case {
    int shield, shieldable;
    bool destroyed;
  };
  const Case cases[] = {{1, 1, false}, {1, 0, true}, {0, 1, true}, {0, 0, true}};
  for (const Case& c : cases) {
    // A destroying case takes a life and changes the mode, so both are set again for each case.
    world_->lives = 3;
    world_->setGameMode(ModePlay);
    Device* d = makePaddle(44.0f);
    addBall(new Ball(50.0f, 40.0f, 1.0f, -10.0f, 0.4f, 0, 0));
    d->setShield(c.shield);
    clearSounds();
    d->takeHit(c.shieldable);
    EXPECT_EQ(played("bulletshield.wav"), c.destroyed ? 0 : 1);
    // A destroyed paddle stays an object and is moved 100 units up, out of view, from where
    // restore can bring it back.
    EXPECT_FLOAT_EQ(d->y(), c.destroyed ? 110.3f : 10.3f);
    EXPECT_EQ(world_->balls.size(), c.destroyed ? 0u : 1u);
    EXPECT_EQ(world_->lives, c.destroyed ? 2 : 3);
    EXPECT_EQ(world_->gameMode, c.destroyed ? ModeIntermission : ModePlay);
    // The paddle's blast and one explosion per ball.
    EXPECT_EQ(world_->effects.size(), c.destroyed ? 2u : 0u);
    world_->clearLevel();
  }
}

TEST_F(DeviceTest, RestoreBringsThePaddleBack) {
  Device* d = makePaddle(44.0f);
  d->takeHit(0);
  d->restore();
  EXPECT_FLOAT_EQ(d->y(), 10.3f);
}

// The shots themselves belong to the projectile family; the paddle's side is the timing of its pairs, seen in
// the fire accumulator (it restarts at 0 whenever a pair leaves).
TEST_F(DeviceTest, FireWithoutWeaponDoesNothing) {
  // Half a second of holding fire: without a weapon the accumulator must stay at its starting 0.9
  // and not gather time.
  Device* d = makePaddle(44.0f);
  for (int i = 0; i < 50; ++i) {
    clock_.BeginFrame();
    d->fire();
  }
  EXPECT_TRUE(world_->projectiles.empty());
  EXPECT_EQ(d->fireAccumulator, 0.9f);
  EXPECT_EQ(d->lastFireTime, 0.0f);
}

TEST_F(DeviceTest, FiresOncePerBulletPeriod) {
  Device* d = makePaddle(44.0f);
  d->armGuns();
  EXPECT_EQ(d->bottom->modelName, "bottom-fire.x");
  EXPECT_EQ(d->weapon, kGuns);
  // The accumulator starts at 0.9, well above the pair period of about 0.1, so no waiting time is
  // needed.
  d->fire();  // the first press fires at once
  EXPECT_EQ(d->fireAccumulator, 0.0f);
  std::vector<int> pairFrames;
  for (int i = 1; i <= 100; ++i) {  // one second of frames of 0.01 s
    clock_.BeginFrame();
    d->fire();
    // The exact comparison works because a shot sets the accumulator to 0 and does not subtract
    // the period from it.
    if (d->fireAccumulator == 0.0f) pairFrames.push_back(i);
  }
  // Just over 0.1 s between pairs, at frame granularity.
  ASSERT_GE(pairFrames.size(), 8u);
  for (size_t k = 1; k < pairFrames.size(); ++k) {
    // Ten float steps of 0.01 can land just below or just above 0.1, so a pair leaves on the tenth
    // or the eleventh frame.
    int gap = pairFrames[k] - pairFrames[k - 1];
    EXPECT_TRUE(gap == 10 || gap == 11) << gap;
  }
  d->armSuperMissiles();
  EXPECT_EQ(d->weapon, kSuperMissiles);
  EXPECT_EQ(d->bottom->modelName, "bottom-supermissile.x");
}

// Each feature is first moved off its default, so every check below depends on the reset. The
// accumulator back at 0.9 lets the next weapon fire at once.
TEST_F(DeviceTest, ResetDeviceDropsEveryBonusFeature) {
  Device* d = makePaddle(44.0f);
  d->grow();
  d->armMissiles();
  d->setMagnet(1);
  d->setShield(1);
  d->resetDevice();
  EXPECT_EQ(d->top->modelName, "top.x");
  EXPECT_EQ(d->bottom->modelName, "bottom.x");
  EXPECT_EQ(d->width, 15.0f);
  EXPECT_EQ(d->weapon, kNoWeapon);
  EXPECT_EQ(d->magnet, 0);
  EXPECT_EQ(d->shield, 0);
  EXPECT_EQ(d->fireAccumulator, 0.9f);
}

// The parts' world transforms: the middle squashes, the bottom never does, both tilt, the top never does.
TEST_F(DeviceTest, PartsDrawSquashedAndTilted) {
  Device* d = makePaddle(44.0f);
  // The flag is set on all three parts, so the scales show which of them heed it.
  d->top->squashed = 1;
  d->middle->squashed = 1;
  d->bottom->squashed = 1;
  d->middle->tilt = d->bottom->tilt = 0.2f;
  device_.calls.clear();
  d->render(&device_);
  std::vector<Matrix> worlds;
  for (const RecordedCall& call : device_.calls)
    if (call.kind == CallKind::SetTransform && call.a == static_cast<uint32_t>(World)) worlds.push_back(call.matrix);
  ASSERT_GE(worlds.size(), 3u);
  // In drawing order: top, middle, bottom. The tilt turns about the y axis, so it puts its cosine
  // into m[0][0] and leaves m[1][1] to the squash factor of 0.9; row 3 holds the position.
  const struct {
    float yScale, xx;
  } expected[3] = {{0.9f, 1.0f}, {0.9f, std::cos(0.2f)}, {1.0f, std::cos(0.2f)}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(worlds[static_cast<size_t>(i)].m[1][1], expected[i].yScale, 1e-6f) << i;
    EXPECT_NEAR(worlds[static_cast<size_t>(i)].m[0][0], expected[i].xx, 1e-6f) << i;
    EXPECT_FLOAT_EQ(worlds[static_cast<size_t>(i)].m[3][0], 44.0f) << i;
    EXPECT_FLOAT_EQ(worlds[static_cast<size_t>(i)].m[3][1], 10.3f) << i;
  }
}

// The screen sprites of one paddle drawing, in drawing order, as the left edge, width (pixels) and u0.
struct Band {
  float left, width, u0;
};
// Keeps the draws made in screen coordinates with six vertices, that is two triangles. It relies
// on vertex 0 lying on the left edge and vertex 1 on the right one.
std::vector<Band> ScreenBands(const RecordingRenderDevice& device) {
  std::vector<Band> out;
  for (const RecordedCall* call : device.Draws()) {
    if (call->state->layout != VertexLayout::Screen) continue;
    auto v = call->VerticesAs<ScreenVertex>();
    if (v.size() != 6) continue;
    out.push_back({v[0].x, v[1].x - v[0].x, v[0].u});
  }
  return out;
}

TEST_F(DeviceTest, GlowBandIsCutAtTheLeftScreenEdge) {
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  const float pw = static_cast<float>(width);
  struct Case {
    float x;
    bool cut;
  };
  for (const Case& c : {Case{5.0f, true}, Case{44.0f, false}}) {
    Device* d = makePaddle(c.x);
    d->setMagnet(1);
    device_.calls.clear();
    d->render(&device_);
    std::vector<Band> bands = ScreenBands(device_);
    ASSERT_EQ(bands.size(), 2u) << "glow and sparkle";
    const Band& glow = bands[0];
    // Both are fractions of the screen width. At x = 5 the centre is 0.045 and the band 0.176
    // wide, so e, the part beyond the left edge, is 0.088 - 0.045 = 0.043.
    float cx = c.x / 110.0f, w = 15.0f / 110.0f + 0.04f;
    if (c.cut) {
      float e = w / 2.0f - cx;
      EXPECT_NEAR(glow.left, 0.0f, 1.5f);
      // The texture must start at the share that was cut off, about 0.24 here; starting at 0 would
      // squeeze the whole glow into the shorter band.
      EXPECT_NEAR(glow.u0, e / w, 1e-5f);
      EXPECT_NEAR(glow.width, (w - e) * pw, 1.5f);
    } else {
      EXPECT_NEAR(glow.left, (cx - w / 2.0f) * pw, 1.5f);
      EXPECT_EQ(glow.u0, 0.0f);
      EXPECT_NEAR(glow.width, w * pw, 1.5f);
    }
    EXPECT_GE(glow.left, -1.0f);
    world_->clearLevel();
  }
}

}  // namespace
}  // namespace trevox
