// The falling capsules: release by surprise bricks, the fall and its end, the swing and glow, the catch by any
// paddle part, the points, sound, message and effect of every kind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "game_fixture.h"
#include "media/sound_registry.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/bonus_factory.h"
#include "objects/brick_kinds.h"
#include "objects/device.h"
#include "support/tiny_wave.h"

namespace trevox {
namespace {

constexpr float kPi = 3.14159265358979f;

// Every game event as one short line, in the order they happen.
struct EventLog : GameObserver {
  std::vector<std::string> lines;
  // Records the points of this one event and leaves out the total, so the expected line does not
  // depend on the score before it.
  void onScore(int points, int total) override { lines.push_back("score " + std::to_string(points)); }
  void onLives(int lives) override { lines.push_back("lives " + std::to_string(lives)); }
  void onMessage(const std::string& text) override { lines.push_back("message " + text); }
  void onBonusReleased(const char* kind, float x, float y) override {
    char text[96];
    std::snprintf(text, sizeof text, "released %s %g %g", kind, x, y);
    lines.push_back(text);
  }
  void onBonusCaught(const char* kind) override { lines.push_back(std::string("caught ") + kind); }
};

// The world reports to events_, release() puts a capsule into play, and collideAll() lets the
// paddle catch it. Tests can then check the order of what happened as well as the final state.
class BonusTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Each kind's sound must exist as a file before the folder is loaded on the next line, or the
    // name would have nothing behind it when the catch plays it.
    for (const BonusKind& kind : BonusKinds()) writeFile(std::string("Sound/") + kind.sound, test::TinyWave());
    LoadSoundFolder("Sound\\");
    world_->observer = &events_;
  }
  void TearDown() override {
    // events_ belongs to this class and is destroyed before the members of GameTest, so the world
    // must not still point to it while the base cleans up.
    world_->observer = nullptr;
    GameTest::TearDown();
  }

  // The pointer returned is good to read while the capsule is in play; after a catch or the end of
  // the fall, pass it to inPlay() and nothing else.
  Bonus* release(const std::string& name, float x, float y) {
    Bonus* bonus = MakeBonus(name, x, y);
    EXPECT_NE(bonus, nullptr) << name;
    EXPECT_TRUE(world_->addBonus(bonus));
    return bonus;
  }
  // Compares addresses without reading through the pointer, so it can be asked about a capsule
  // that has already been removed.
  bool inPlay(const Bonus* bonus) const {
    return std::find(world_->bonuses.begin(), world_->bonuses.end(), bonus) != world_->bonuses.end();
  }
  // The paddle's test as the playing step makes it, for every object on the lists.
  void collideAll() {
    Device* paddle = world_->device;
    // A catch changes the lists in the middle of the pass: the capsule goes, and a split adds
    // balls. The world's own forEach is used for that reason instead of a plain loop over the
    // list.
    world_->forEach(world_->allObjects, [paddle](GameObject* o) {
      if (auto* m = dynamic_cast<ModelObject*>(o)) m->collideDevice(paddle);
    });
  }

  EventLog events_;
};

TEST_F(BonusTest, SurpriseBricksReleaseTheirKindAtTheirCentreOnce) {
  Brick* brick = addBrick("MissileSurprise", 7, 15);
  const float bx = brick->x, by = brick->y;
  brick->ballHit(kUsualBall, kBottomSide, 1.0f);
  ASSERT_EQ(world_->bonuses.size(), 1u);
  const Bonus* bonus = world_->bonuses.front();
  EXPECT_STREQ(bonus->kind().name, "Missile");
  EXPECT_EQ(bonus->modelName, "missilebonus.x");
  EXPECT_EQ(bonus->x, bx);
  EXPECT_EQ(bonus->y, by);
  EXPECT_EQ(bonus->z, deviceDepth - 8.0f);
  brick->ballHit(kUsualBall, kBottomSide, 1.0f);
  EXPECT_EQ(world_->bonuses.size(), 1u) << "the second strike releases nothing";
  // The same format as in onBonusReleased, so both sides round the coordinates alike and the texts
  // can be compared directly.
  char line[96];
  std::snprintf(line, sizeof line, "released Missile %g %g", bx, by);
  EXPECT_EQ(std::count(events_.lines.begin(), events_.lines.end(), line), 1);

  // Destroyed outright by a fire ball before any strike, it still releases its bonus.
  addBrick("WallSurprise", 3, 15)->ballHit(kFireBall, kBottomSide, 1.0f);
  ASSERT_EQ(world_->bonuses.size(), 2u);
  EXPECT_STREQ(world_->bonuses.back()->kind().name, "Wall");
}

TEST_F(BonusTest, EverySurpriseKeywordHasItsKindAndUnknownNamesReleaseNothing) {
  const char* const keywords[] = {"Life",   "Slow",     "Fast",   "3",       "7",           "Small",
                                  "Big",    "UsualBall", "Plasma", "FireBall", "Bullet",      "Missile",
                                  "SuperMissile", "Magnet", "Shield", "Wall"};
  // Ties the list above to the table of kinds: a kind added there fails here until its keyword is
  // listed too.
  ASSERT_EQ(BonusKinds().size(), 16u);
  for (const char* name : keywords) {
    Brick* brick = addBrick(std::string(name) + "Surprise", 7, 15);
    brick->ballHit(kUsualBall, kBottomSide, 1.0f);
    ASSERT_EQ(world_->bonuses.size(), 1u) << name;
    EXPECT_STREQ(world_->bonuses.front()->kind().name, name);
    world_->clearLevel();
  }
  // Names are matched exactly. A different case, a trailing blank, an empty name and the bare
  // suffix all give null.
  for (const char* name : {"life", "Lives", "", "3 ", "Surprise"}) EXPECT_EQ(MakeBonus(name, 0, 0), nullptr) << name;
}

// The fall covers 95 units in 4.75 s, which is 20 units a second, and must take the same time
// whatever the length of the frames.
TEST_F(BonusTest, ReleasedAtFiftyItFallsToMinusFortyFiveInAboutFourAndThreeQuarterSeconds) {
  for (float dt : {0.01f, 0.02f, 0.005f}) {
    Bonus* bonus = release("Life", 40.0f, 50.0f);
    float t = 0.0f, lastY = bonus->y;
    // The limit of 10 s ends the loop for a capsule that is never removed; the check after it then
    // fails.
    while (inPlay(bonus) && t < 10.0f) {
      stepAll(dt);
      t += dt;
      // Asked again after the step, since that step may have removed the capsule and its height
      // could then no longer be read.
      if (inPlay(bonus)) {
        EXPECT_LT(bonus->y, lastY);
        lastY = bonus->y;
      }
    }
    EXPECT_FALSE(inPlay(bonus)) << dt;
    EXPECT_NEAR(t, 4.75f, 0.05f) << "frame step " << dt;
    // With the longest frames, 0.02 s, the capsule drops 0.4 a frame, so the last height seen in
    // play is less than half a unit from -45.
    EXPECT_LT(lastY, -44.5f) << "not removed while still in reach";
    EXPECT_TRUE(world_->allObjects.empty());
  }
}

TEST_F(BonusTest, TheFallFollowsBonusSpeedAndSmoothsAFrameTimeJump) {
  world_->params.BonusSpeed = 0.8f;
  Bonus* bonus = release("Slow", 40.0f, 50.0f);
  bonus->update(0.02f);
  // BonusSpeed is the drop per 0.02 s, so this frame takes exactly 0.8 off 50. The first frame has
  // its full step at once, with nothing before it to smooth from.
  EXPECT_FLOAT_EQ(bonus->y, 49.2f);
  // A frame of 0.1 s would drop it 4 units at once; the step grows by 0.03 a frame instead.
  bonus->update(0.1f);
  // The previous step of 0.8 grows to 0.83, leaving the capsule at 48.37 where the unsmoothed 4
  // units would have put it at 45.2.
  EXPECT_FLOAT_EQ(bonus->y, 49.2f - 0.83f);
}

TEST_F(BonusTest, SwingAndGlowTurnAtTheirBoundsOnTheTickWhateverTheFrameRate) {
  for (float dt : {0.02f, 0.01f, 0.004f}) {
    // Released high enough to stay in play throughout: in 1.2 s it falls about 24 units, to 56, so
    // the pointer can be read after each step.
    Bonus* bonus = release("Big", 40.0f, 80.0f);
    // A time of -1 means the bound has not been reached. It also keeps the first arrival from
    // being overwritten, and makes the checks at the end fail if a bound is never met.
    float t = 0.0f, swingTop = -1.0f, glowTop = -1.0f, swingBottom = -1.0f, glowBottom = -1.0f;
    float widestSwing = 0.0f, smallestGlow = 10.0f, largestGlow = 0.0f;
    while (t < 1.2f) {
      stepAll(dt);
      t += dt;
      widestSwing = std::max(widestSwing, std::fabs(bonus->swingAngle));
      smallestGlow = std::min(smallestGlow, bonus->glowSize);
      largestGlow = std::max(largestGlow, bonus->glowSize);
      // Exact equality is right here because the angle is set to the bound when a tick would pass
      // it: 17 ticks of pi/100 come to 0.17 pi, a little over pi/6. The step has already changed
      // sign by the time the bound can be seen.
      if (swingTop < 0 && bonus->swingAngle == kPi / 6.0f) {
        swingTop = t;
        EXPECT_LT(bonus->swingStep, 0.0f);
      }
      if (swingBottom < 0 && bonus->swingAngle == -kPi / 6.0f) {
        swingBottom = t;
        EXPECT_GT(bonus->swingStep, 0.0f);
      }
      // The glow moves 0.1 a tick, from 6.5 at release up to 8 and then down to 6, and turns at
      // each bound in the same way.
      if (glowTop < 0 && bonus->glowSize == 8.0f) {
        glowTop = t;
        EXPECT_LT(bonus->glowStep, 0.0f);
      }
      if (glowBottom < 0 && bonus->glowSize == 6.0f) {
        glowBottom = t;
        EXPECT_GT(bonus->glowStep, 0.0f);
      }
    }
    // 17 ticks of pi/100 to pi/6, then 34 to -pi/6; the glow 15 ticks up to 8, then 20 down to 6.
    EXPECT_NEAR(swingTop, 17 * 0.02f, 0.045f) << dt;
    EXPECT_NEAR(swingBottom, (17 + 34) * 0.02f, 0.045f) << dt;
    EXPECT_NEAR(glowTop, 15 * 0.02f, 0.045f) << dt;
    EXPECT_NEAR(glowBottom, 35 * 0.02f, 0.045f) << dt;
    EXPECT_LE(widestSwing, kPi / 6.0f);
    EXPECT_GE(smallestGlow, 6.0f);
    EXPECT_LE(largestGlow, 8.0f);
    world_->clearLevel();
  }
}

TEST_F(BonusTest, AnyPartOfThePaddleCatchesTheBottomOneIncluded) {
  // The bottom part hangs lower than the other two: the capsule below them touches it alone.
  writeFile("Graphics/bottom.x", BoxModel(15, 3, 3, 4));
  // The world is made anew after the model file is written, so that the paddle gets the lower
  // bottom part. The new world has no observer yet, hence the next line.
  makeWorld();
  world_->observer = &events_;
  struct Case {
    float dy;  // of the capsule's centre from the paddle's
    bool caught;
  };
  const Case cases[] = {
      {-3.0f, true},   // rim inside the bottom part only
      {1.0f, true},    // rim inside the top and middle parts
      {-8.5f, false},  // below the bottom part by more than the radius
      {6.0f, false},   // the rim's lower half is above every part
  };
  for (const Case& c : cases) {
    Device* paddle = makePaddle(40.0f);
    // The capsule is 3 units to the side of the paddle's centre, well within its width, so the
    // height alone decides each case.
    Bonus* bonus = release("Life", 43.0f, paddle->y() + c.dy);
    EXPECT_EQ(bonus->collideDevice(paddle), c.caught ? 1 : 0) << c.dy;
    world_->clearLevel();
  }
  // The ball's own test looks at the top part only, so a ball where the first capsule was is not touched.
  Device* paddle = makePaddle(40.0f);
  // The same point as in the first case, 3 units below the paddle's centre, where a capsule is
  // caught by the bottom part.
  Ball* ball = addBall(new Ball(43.0f, paddle->y() - 3.0f, 0.5f, 0.0f, 0.4f, 0, 0));
  EXPECT_EQ(ball->touchesDevice(), 0);
}

TEST_F(BonusTest, EveryKindScoresFiveThenSoundsShowsItsLineAndTakesEffect) {
  // The entry names here are not always the kinds' names: "3" looks up 3balls and "Small" looks up
  // Smaller. Shield and Wall get foreign words so that their cases can tell a fixed text from a
  // looked-up one.
  writeFile("language.ini",
            "[ENGLISH]\nBegin=Begin!\nLife=Extra life\nSlow=Slower\nFast=Faster\n3balls=Three\n7balls=Seven\n"
            "Smaller=Smaller\nBigger=Bigger\nUsualBall=Usual\nPlasmaBall=Plasma\nFireBall=Fire\nBullet=Guns\n"
            "Missile=Missiles\nSuperMissile=Super\nMagnet=Magnet!\nShield=Schild\nWall=Wand\n");
  using Check = std::function<void(GameWorld&, Ball*)>;
  struct Case {
    const char* kind;
    const char* message;
    Check check;
  };
  const Case cases[] = {
      {"Life", "Extra life", [](GameWorld& w, Ball*) { EXPECT_EQ(w.lives, 4); }},
      {"Slow", "Slower", [](GameWorld& w, Ball* b) { EXPECT_NEAR(b->currentSpeed(), 0.4f, 1e-5f); }},
      {"Fast", "Faster", [](GameWorld& w, Ball* b) { EXPECT_NEAR(b->currentSpeed(), 0.6f, 1e-5f); }},
      {"3", "Three", [](GameWorld& w, Ball*) { EXPECT_EQ(w.balls.size(), 3u); }},
      {"7", "Seven", [](GameWorld& w, Ball*) { EXPECT_EQ(w.balls.size(), 7u); }},
      {"Small", "Smaller", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->width, 11.0f); }},
      {"Big", "Bigger", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->width, 20.0f); }},
      {"UsualBall", "Usual",
       [](GameWorld& w, Ball* b) {
         EXPECT_EQ(w.ballKind, kUsualBall);
         // Must stop the check on failure, since front() on an empty list would be undefined.
         ASSERT_EQ(w.balls.size(), 1u);
         // Compares addresses alone; b has left play by now and must not be read.
         EXPECT_NE(w.balls.front(), b) << "replaced even when already usual";
         EXPECT_EQ(dynamic_cast<FireBall*>(w.balls.front()), nullptr);
         EXPECT_EQ(dynamic_cast<PlasmaBall*>(w.balls.front()), nullptr);
       }},
      {"Plasma", "Plasma", [](GameWorld& w, Ball*) { EXPECT_NE(dynamic_cast<PlasmaBall*>(w.balls.front()), nullptr); }},
      {"FireBall", "Fire", [](GameWorld& w, Ball*) { EXPECT_NE(dynamic_cast<FireBall*>(w.balls.front()), nullptr); }},
      {"Bullet", "Guns", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->weapon, kGuns); }},
      {"Missile", "Missiles", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->weapon, kMissiles); }},
      {"SuperMissile", "Super", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->weapon, kSuperMissiles); }},
      {"Magnet", "Magnet!", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->magnet, 1); }},
      // These two show their own word whatever the language file says.
      {"Shield", "Shield", [](GameWorld& w, Ball*) { EXPECT_EQ(w.device->shield, 1); }},
      {"Wall", "Wall", [](GameWorld& w, Ball*) { EXPECT_EQ(w.walls.size(), 4u); }},
  };
  for (const Case& c : cases) {
    // All cases share one world, so lives and score are set again each time. The checks for 4
    // lives and 105 points rely on it.
    world_->lives = 3;
    world_->score = 100;
    Device* paddle = makePaddle(40.0f);
    // The ball is far above the paddle, so the capsule is the one thing caught in the pass. Its
    // speed of 0.5 leaves room for the 0.1 that Slow and Fast take off or add.
    Ball* ball = addBall(new Ball(20.0f, 50.0f, 1.0f, 30.0f, 0.5f, 0, 0));
    Bonus* bonus = release(c.kind, 40.0f, paddle->y() + 1.0f);
    // Cleared after the release, which logs a line of its own; the first line left is then the
    // score.
    events_.lines.clear();
    clearSounds();
    collideAll();
    EXPECT_FALSE(inPlay(bonus)) << c.kind << ": a caught capsule leaves play";
    EXPECT_EQ(world_->score, 105) << c.kind;
    // Three lines are the least a catch gives: score, message, caught. An effect may add its own
    // in between, as the extra life does, so the last one is looked up with back().
    ASSERT_GE(events_.lines.size(), 3u) << c.kind;
    EXPECT_EQ(events_.lines[0], "score 5") << c.kind << ": the points come before the effect";
    EXPECT_EQ(events_.lines[1], std::string("message ") + c.message) << c.kind;
    EXPECT_EQ(events_.lines.back(), std::string("caught ") + c.kind) << "reported after its effect";
    EXPECT_EQ(played(FindBonusKind(c.kind)->sound), 1) << c.kind;
    EXPECT_EQ(world_->messages.back(), c.message);
    c.check(*world_, ball);
    world_->clearLevel();
    // The bottom wall and the ball kind are put back by hand along with clearing the level, so
    // that the next case starts with three walls and usual balls.
    world_->removeBottomWall();
    world_->ballKind = kUsualBall;
  }
}

TEST_F(BonusTest, ACaughtCapsuleIsGoneAtOnceForTheRestOfThePass) {
  Device* paddle = makePaddle(40.0f);
  release("Life", 40.0f, paddle->y() + 1.0f);
  release("Life", 40.5f, paddle->y() + 1.0f);
  world_->lives = 2;
  collideAll();
  // The second pass must find nothing left to catch: two capsules make 2 + 2 lives and 2 x 5
  // points, however often the paddle is tested afterwards.
  collideAll();
  EXPECT_EQ(world_->lives, 4) << "each capsule is caught once";
  EXPECT_EQ(world_->score, 10);
  EXPECT_TRUE(world_->bonuses.empty());
  EXPECT_EQ(world_->allObjects.size(), 3u) << "only the paddle's parts are left";
}

}  // namespace
}  // namespace trevox
