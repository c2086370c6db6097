// How play answers the player: taps shorter than a frame, the wait between levels and its cut, the serve hint
// and repeated messages.
#include <string>

#include "app/screen_state.h"
#include "core/settings.h"
#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/device.h"

namespace trevox {
namespace {

// Level 1 holds one usual brick; level 2 only an indestructible one, so it is won as play begins.
std::string MissionFile() {
  std::string text;
  for (int level = 1; level <= 30; ++level) {
    text += "LEVEL (" + std::to_string(level) + ")\n{\n";
    text += level == 2 ? "Brick (5, 15) - (5, 15) Always\n" : "Brick (5, 15) - (5, 15) Usual\n";
    text += "}\n";
  }
  return text;
}

class PlayFeelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (int m = 1; m <= 3; ++m) writeFile("Levels/mission" + std::to_string(m) + ".txt", MissionFile());
    makeWorld();
    world_->player.name = "Anna";
  }

  // From startGame to the first playing frame of level `level`, the preparation cut short with Space.
  void playLevel(int level) {
    world_->startGame(1, 1, 1);
    world_->level = level;
    keys_.SetKey(vk::kSpace, true);
    for (int i = 0; i < 500 && world_->gameMode != ModePlay; ++i) frame();
    keys_.SetKey(vk::kSpace, false);
    ASSERT_EQ(world_->gameMode, ModePlay);
  }
  // A key (or button) down and up again between two frames.
  void tap(int key) {
    keys_.SetKey(key, true);
    keys_.SetKey(key, false);
  }
  // Frames until the next level's first playing frame.
  int framesToNextPlay(int limit) {
    int n = 0;
    for (; n < limit && !(world_->gameMode == ModePlay && world_->level == 3); ++n) frame();
    return n;
  }
};

TEST_F(PlayFeelTest, OneFrameTapsPauseAndServe) {
  struct Case {
    int key;
    bool pauses, serves;
  };
  const Case cases[] = {{vk::kEscape, true, false},   {'P', true, false},         {vk::kRButton, true, false},
                        {vk::kSpace, false, true},    {vk::kLButton, false, true}};
  for (const Case& c : cases) {
    playLevel(1);
    frames(60);  // past the first 0.5 s of the level: keys count
    ASSERT_EQ(world_->balls.front()->held, 1);
    tap(c.key);
    frame();
    EXPECT_EQ(ScreenState == PauseMenu, c.pauses) << c.key;
    EXPECT_EQ(world_->balls.front()->held == 0, c.serves) << c.key;
    frames(3);  // a tap counts once
    EXPECT_EQ(count(readLog(), "Pause mode: ON"), c.pauses ? 1 : 0) << c.key;
    if (c.pauses) world_->pause(false);
    world_->clearLevel();
    writeFile("app.log", "");
  }
}

TEST_F(PlayFeelTest, TheWaitAfterAWonLevelEndsByItselfWithinAFewSeconds) {
  playLevel(2);
  frame();
  ASSERT_EQ(world_->gameMode, ModeIntermission);
  // 2 s of intermission, the fly-away out of view in under 3 s, then the next level's preparation.
  int toNextLevel = 0;
  while (world_->gameMode == ModeIntermission && toNextLevel < 2000) {
    frame();
    ++toNextLevel;
  }
  EXPECT_EQ(world_->gameMode, ModeNextLevel);
  EXPECT_GT(toNextLevel, 200);
  EXPECT_LT(toNextLevel, 200 + 300);
}

TEST_F(PlayFeelTest, AServePressAfterTheBannerCutsTheIntermissionAndTheNextPreparationShort) {
  for (bool inFlyAway : {false, true}) {
    playLevel(2);
    frame();
    ASSERT_EQ(world_->gameMode, ModeIntermission);
    const int score = world_->score;
    frames(20);
    tap(vk::kSpace);  // too early: the banner has not been up long enough
    frame();
    EXPECT_EQ(world_->gameMode, ModeIntermission);
    keys_.SetKey(vk::kSpace, true);  // held on from before counts for nothing either
    frames(inFlyAway ? 250 : 60);
    EXPECT_EQ(world_->gameMode, ModeIntermission);
    if (inFlyAway) {
      EXPECT_GT(world_->device->y(), 10.3f) << "the paddle is on its way";
    }
    keys_.SetKey(vk::kSpace, false);
    frame();
    tap(vk::kLButton);
    int frames = framesToNextPlay(20);
    EXPECT_LE(frames, 5) << (inFlyAway ? "during the fly-away" : "during the intermission");
    EXPECT_EQ(world_->score, score + 10) << "the level's end still scores its last brick";
    EXPECT_FLOAT_EQ(world_->device->y(), 10.3f);
    world_->clearLevel();
  }
}

TEST_F(PlayFeelTest, ACutDoesNotCarryIntoAFreshGame) {
  playLevel(2);
  frame();
  frames(60);
  tap(vk::kSpace);
  frame();
  world_->clearLevel();
  world_->startGame(1, 1, 1);
  frames(5);
  EXPECT_EQ(world_->gameMode, ModePrepare) << "a new game shows its first level's preparation";
}

TEST_F(PlayFeelTest, TheServeHintShowsUntilThePlayerHasServedAFewTimes) {
  auto hintWanted = [this] { return world_->serveHintWanted(); };
  for (int serve = 0; serve < 3; ++serve) {
    playLevel(1);
    EXPECT_TRUE(hintWanted()) << "serve " << serve;
    world_->serveHeldBalls();
    EXPECT_FALSE(hintWanted()) << "no ball waits";
    world_->serveHeldBalls();  // nothing held: not a serve
    world_->clearLevel();
  }
  EXPECT_EQ(world_->servesSeen(), 3);
  char stored[kSettingSize];
  ASSERT_TRUE(ReadSetting("SERVE HINT", "416E6E61", stored));  // "Anna"
  EXPECT_STREQ(stored, "3");
  playLevel(1);
  EXPECT_FALSE(hintWanted()) << "the player knows how by now";
  // Another player has not served yet; the first one's count is read back from config.ini.
  world_->player.name = "Bo";
  EXPECT_TRUE(hintWanted());
  makeWorld();
  world_->player.name = "Anna";
  EXPECT_EQ(world_->servesSeen(), 3);
}

TEST_F(PlayFeelTest, ARepeatedMessageTakesOneLine) {
  for (const char* m : {"Level 2", "Begin!", "Begin!", "Begin!", "Begin!"}) world_->showMessage(m);
  const std::deque<std::string> expected = {"Level 2", "Begin!"};
  EXPECT_EQ(world_->messages, expected);
  world_->showMessage("Extra life");
  world_->showMessage("Begin!");  // again after another line: shown
  EXPECT_EQ(world_->messages.size(), 4u);
}

}  // namespace
}  // namespace trevox
