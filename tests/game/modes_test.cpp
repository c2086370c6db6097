// The level cycle: starting a game, preparation, serving, losing balls, messages, the HUD time, the level
// and mission changes, the game-complete screen, pausing in the intermission and undefined modes.
#include <cmath>
#include <string>

#include "app/screen_state.h"
#include "game_fixture.h"
#include "objects/ball.h"
#include "objects/device.h"
#include "world/hud.h"

namespace trevox {
namespace {

// Every level of every mission holds one usual brick; level 7 of mission 1 holds only an indestructible one.
std::string MissionFile(int mission) {
  // Thirty levels a mission, which the game divides into stages starting at levels 1, 11 and 21.
  std::string text;
  for (int level = 1; level <= 30; ++level) {
    text += "LEVEL (" + std::to_string(level) + ")\n{\n";
    if (mission == 1 && level == 7)
      text += "Brick (5, 15) - (5, 15) Always\n";
    else
      text += "Brick (5, 15) - (5, 15) Usual\n";
    text += "}\n";
  }
  return text;
}

class ModesTest : public GameTest {
 protected:
  // The base SetUp has already built a world, but without these files. It is built again after
  // they are written so that the settings in config.ini take effect.
  void SetUp() override {
    GameTest::SetUp();
    for (int m = 1; m <= 3; ++m) writeFile("Levels/mission" + std::to_string(m) + ".txt", MissionFile(m));
    // A quick fly-away (100 units a second) keeps the won levels short.
    writeFile("config.ini", "[GAMEPLAY]\nDeviceFlyAway=1\n");
    makeWorld();
  }

  // From startGame to the first playing frame, skipping the preparation with Space.
  void playFrom(int mission, int stage) {
    world_->startGame(1, mission, stage);
    keys_.SetKey(vk::kSpace, true);
    // The cap turns a preparation that never ends into a failed check instead of an endless loop.
    for (int i = 0; i < 500 && world_->gameMode != ModePlay; ++i) frame();
    // Released here because a Space still held would launch the ball once the level's first half
    // second is over.
    keys_.SetKey(vk::kSpace, false);
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(world_->gameMode, ModePlay);
  }
};

// A stage starts at level (stage - 1) * 10 + 1, so stage 3 starts at 21. Difficulties 0, 1 and 2
// give 7, 5 and 3 lives, and an unknown one gets 3 as well.
TEST_F(ModesTest, StartGameSetsLivesLevelAndSpeed) {
  struct Case {
    int difficulty, stage, lives, level;
    float speed;
  };
  const GameplayParams& p = world_->params;
  const Case cases[] = {
      {2, 1, 3, 1, p.HardStartBallSpeed},   {2, 2, 3, 11, p.HardStartBallSpeed}, {2, 3, 3, 21, p.HardStartBallSpeed},
      {0, 1, 7, 1, p.EasyStartBallSpeed},   {1, 2, 5, 11, p.NormalStartBallSpeed},
      {5, 1, 3, 1, 0.4f},  // an unknown difficulty keeps the speed it had
  };
  for (const Case& c : cases) {
    // Speed, score and screen are set to other values first, so each check shows what startGame
    // itself changed or left alone.
    world_->startBallSpeed = 0.4f;
    world_->score = 99;
    SetScreen(MainMenu);
    world_->startGame(c.difficulty, 2, c.stage);
    EXPECT_EQ(world_->lives, c.lives) << c.difficulty << "/" << c.stage;
    EXPECT_EQ(world_->level, c.level);
    EXPECT_EQ(world_->mission, 2);
    EXPECT_EQ(world_->score, 0);
    EXPECT_EQ(world_->player.difficulty, c.difficulty);
    EXPECT_EQ(world_->startBallSpeed, c.speed);
    EXPECT_EQ(world_->gameMode, ModeStartLevel);
    EXPECT_EQ(ScreenState, Game);
  }
}

// A life is taken only when no other ball is left. The last life ends the game, a remaining one
// asks for a new ball, and a count already at 0 does not go negative.
TEST_F(ModesTest, LosingTheLastBall) {
  struct Case {
    int lives, others;
    int mode, livesAfter;
  };
  const Case cases[] = {{1, 0, ModeGameOver, 0}, {2, 0, ModeNewBall, 1}, {0, 0, ModeGameOver, 0}, {2, 1, ModePlay, 2}};
  for (const Case& c : cases) {
    world_->setGameMode(ModePlay);
    world_->lives = c.lives;
    auto* ball = new Ball(40, 20, 1, -20, 0.4f, 0, 0);
    world_->addObject(ball);
    world_->balls.push_back(ball);
    for (int i = 0; i < c.others; ++i) {
      auto* other = new Ball(40, 40, 1, 0, 0.4f, 0, 0);
      world_->addObject(other);
      world_->balls.push_back(other);
    }
    world_->ballLost(ball);
    EXPECT_EQ(world_->gameMode, c.mode) << c.lives << "/" << c.others;
    EXPECT_EQ(world_->lives, c.livesAfter) << c.lives << "/" << c.others;
    EXPECT_EQ(world_->balls.size(), static_cast<size_t>(c.others));
    world_->clearLevel();
  }
}

TEST_F(ModesTest, NewBallAfterALostOneIsServedHeld) {
  playFrom(1, 1);
  world_->lives = 2;
  Ball* ball = world_->balls.front();
  ball->held = 0;
  // The ball is freed and put below the playing field, so the loss comes from the normal frame and
  // not from a direct call. A few frames are allowed for it to be noticed.
  ball->setY(-6.0f);
  for (int i = 0; i < 5 && world_->gameMode == ModePlay; ++i) frame();
  EXPECT_EQ(world_->gameMode, ModeNewBall);
  EXPECT_EQ(world_->lives, 1);
  frame();
  EXPECT_EQ(world_->gameMode, ModePlay);
  ASSERT_EQ(world_->balls.size(), 1u);
  EXPECT_EQ(world_->balls.front()->held, 1);
  // A new ball rests 2 units to the right of the paddle's centre, and the same frame that serves
  // it switches back to play.
  EXPECT_FLOAT_EQ(world_->balls.front()->x, world_->device->x() + 2.0f);
  EXPECT_FLOAT_EQ(world_->device->y(), 10.3f);
}

TEST_F(ModesTest, SpaceDuringPreparationServesAfterHalfASecond) {
  world_->startGame(1, 1, 1);
  frame();
  ASSERT_EQ(world_->gameMode, ModePrepare);
  // The key stays down through the whole test, which separates two waits of half a second: one
  // before preparation can be skipped, one before the ball can be launched.
  keys_.SetKey(vk::kSpace, true);
  int prepared = framesUntilModeLeaves(ModePrepare, 500);
  EXPECT_EQ(world_->gameMode, ModeNewBall);
  EXPECT_GT(world_->prepareTime, 0.5f);
  EXPECT_LE(prepared, 53);  // 0.5 s of frames of 0.01 s, the first of which has no length
  EXPECT_GE(prepared, 50);
  frame();  // the ball is served
  ASSERT_EQ(world_->gameMode, ModePlay);
  ASSERT_EQ(world_->balls.size(), 1u);
  EXPECT_EQ(played("ballappear.wav"), 1);
  ASSERT_FALSE(world_->messages.empty());
  EXPECT_EQ(world_->messages.back(), "Begin!");
  // Still held down, Space launches the ball only after the first 0.5 s of the level.
  int held = 0;
  // The cap of 200 frames is far above the expected 50 or so and only stops a ball that is never
  // released.
  while (world_->balls.front()->held && held < 200) {
    frame();
    ++held;
  }
  EXPECT_GE(held, 50);
  EXPECT_LE(held, 53);
  EXPECT_EQ(world_->balls.front()->held, 0);
}

// Without a key the paddle has to fly in first, 10 units at 0.03 a step or about 333 steps, and
// then the level's single brick appears with a single sound.
TEST_F(ModesTest, PreparationEndsByItselfOnceTheBricksHaveAppeared) {
  world_->startGame(1, 1, 1);
  frame();
  int prepared = framesUntilModeLeaves(ModePrepare, 2000);
  EXPECT_EQ(world_->gameMode, ModeNewBall);
  EXPECT_EQ(world_->bricksShown, 0);  // resetPhase when it ends
  EXPECT_EQ(played("brickappear.wav"), 1);
  EXPECT_GT(prepared, 300);  // the paddle flew in first
  EXPECT_FLOAT_EQ(world_->device->y(), 10.3f);
}

// The list holds four messages at most, the newest at the back.
TEST_F(ModesTest, FifthMessageDropsTheOldest) {
  for (const char* m : {"one", "two", "three", "four", "five"}) world_->showMessage(m);
  const std::deque<std::string> expected = {"two", "three", "four", "five"};
  EXPECT_EQ(world_->messages, expected);
}

// The editor's test play runs as mission 0; it shows as an own mission does, not as a mission numbered 0.
TEST_F(ModesTest, TheMissionFigureIsADashForALevelOfThePlayersOwn) {
  const struct {
    int mission;
    bool own;
    const char* text;
  } cases[] = {{1, false, "1"}, {3, false, "3"}, {1, true, "-"}, {0, false, "-"}};
  for (const auto& c : cases) EXPECT_EQ(MissionFigure(c.mission, c.own), c.text) << c.mission << " " << c.own;
}

// The time is rounded to whole seconds before it is split: 59.6 becomes 60 and shows as 01:00.
// Rounding after the split would show 00:60.
TEST_F(ModesTest, LevelTimeShowsWholeMinutesAndSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{75.4f, "01:15"}, {0.0f, "00:00"}, {59.4f, "00:59"}, {59.6f, "01:00"}, {600.0f, "10:00"},
               {3599.4f, "59:59"}};
  for (const auto& c : cases) EXPECT_EQ(FormatLevelTime(c.seconds), c.text) << c.seconds;
}

// Fractions are cut towards zero, so -3.7 shows -3. Converting a float outside the range of int is
// undefined in C++, so large values are held at 2147483520, the largest float below 2^31, or at
// the smallest int, and NaN becomes 0.
TEST_F(ModesTest, PanelFiguresStayWholeNumbersWhateverTheValue) {
  const struct {
    float value;
    int shown;
  } cases[] = {{40.0f, 40}, {-3.7f, -3}, {119.99f, 119}, {1e32f, 2147483520}, {-1e32f, -2147483647 - 1},
               {INFINITY, 2147483520}, {-INFINITY, -2147483647 - 1}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(ShownNumber(c.value), c.shown) << c.value;
}

// Finishing level 10 opens stage 2 and level 20 opens stage 3, but only in the furthest mission
// reached. A stage already reached stays, so replaying level 10 with stage 3 open leaves it at 3.
TEST_F(ModesTest, NextLevelOpensStages) {
  struct Case {
    int reachedMission, mission, level, reachedStage, stageAfter;
  };
  const Case cases[] = {
      {1, 1, 10, 1, 2}, {1, 1, 20, 2, 3}, {1, 1, 5, 1, 1}, {1, 1, 10, 3, 3},  // never lowered
      {2, 1, 10, 1, 1},                                                      // an older mission opens nothing
  };
  for (const Case& c : cases) {
    world_->player.reachedMission = c.reachedMission;
    world_->player.reachedStage = c.reachedStage;
    world_->mission = c.mission;
    world_->level = c.level;
    world_->setGameMode(ModeNextLevel);
    frame();
    EXPECT_EQ(world_->player.reachedStage, c.stageAfter) << c.level;
    EXPECT_EQ(world_->level, c.level + 1);
    EXPECT_EQ(world_->gameMode, ModeStartLevel);
    ASSERT_FALSE(world_->messages.empty());
    EXPECT_EQ(world_->messages.back(), "Level " + std::to_string(c.level + 1));
  }
}

// Level 30 leads to level 1 of the next mission, and the reached stage goes back to 1 because it
// counts within the newly reached mission.
TEST_F(ModesTest, LastLevelOfAMissionOpensTheNext) {
  world_->player.reachedMission = 1;
  world_->player.reachedStage = 3;
  world_->mission = 1;
  world_->level = 30;
  world_->setGameMode(ModeNextLevel);
  frame();
  EXPECT_EQ(world_->player.reachedMission, 2);
  EXPECT_EQ(world_->player.reachedStage, 1);
  EXPECT_EQ(world_->mission, 2);
  EXPECT_EQ(world_->level, 1);
  EXPECT_EQ(world_->gameMode, ModeStartLevel);
  ASSERT_FALSE(world_->messages.empty());
  EXPECT_EQ(world_->messages.back(), "Level 1");
  frame();  // level 1 of mission 2 is loaded
  EXPECT_EQ(world_->gameMode, ModePrepare);
  EXPECT_EQ(world_->levelFile, "Levels\\mission2.txt");
  EXPECT_EQ(world_->bricks.size(), 1u);
}

// With no fourth mission to open, mission, level and progress stay as they are. The result is
// handed on when a key is pressed, not when the screen appears.
TEST_F(ModesTest, GameCompleteAfterTheLastLevelOfTheLastMission) {
  int recorded = 0;
  world_->resultRecorder = [&recorded] { ++recorded; };
  world_->player.reachedMission = 3;
  world_->mission = 3;
  world_->level = 30;
  world_->setGameMode(ModeNextLevel);
  frame();
  EXPECT_EQ(world_->gameMode, ModeGameComplete);
  EXPECT_EQ(played("gamecomplete.wav"), 1);
  EXPECT_EQ(world_->mission, 3);
  EXPECT_EQ(world_->level, 30);
  EXPECT_EQ(world_->player.reachedMission, 3);
  frames(3);
  EXPECT_EQ(recorded, 0);  // waits for a key
  keys_.SetKey(vk::kReturn, true);
  frame();
  EXPECT_EQ(recorded, 1);
  EXPECT_EQ(played("choose.wav"), 1);
}

TEST_F(ModesTest, ContinueButtonSoundsOnceWhenTheCursorArrives) {
  world_->resultRecorder = [] {};
  world_->setGameMode(ModeGameComplete);
  uint32_t width = 0, height = 0;
  Input().ClientSize(&width, &height);
  // A point at half the width and 0.65 of the height lies on the button; (10, 10) lies outside it.
  const int inX = static_cast<int>(width * 0.5f), inY = static_cast<int>(height * 0.65f);
  const struct {
    int x, y, changes;
  } steps[] = {{10, 10, 0}, {inX, inY, 1}, {inX + 5, inY, 1}, {10, 10, 1}, {inX, inY, 2}};
  // The expected counts are running totals, since the sounds are not cleared between steps. Moving
  // within the button or leaving it adds nothing, and coming back adds one.
  for (const auto& s : steps) {
    world_->mouseX = s.x;
    world_->mouseY = s.y;
    frame();
    EXPECT_EQ(played("change.wav"), s.changes) << s.x << "," << s.y;
  }
  EXPECT_EQ(played("choose.wav"), 0);
}

TEST_F(ModesTest, LevelWithoutCountedBricksIsCompleteAtOnce) {
  playFrom(1, 1);
  world_->clearLevel();  // level 7 holds only an indestructible brick
  world_->level = 7;
  // The level is loaded by way of the start mode, so the changed number has to be in place before
  // this.
  world_->setGameMode(ModeStartLevel);
  keys_.SetKey(vk::kSpace, true);
  for (int i = 0; i < 500 && world_->gameMode != ModePlay; ++i) frame();
  keys_.SetKey(vk::kSpace, false);
  ASSERT_EQ(world_->gameMode, ModePlay);
  // The score is taken before the deciding frame: completing the level adds 100 there, and the
  // remaining brick's end adds 10 later, 110 in all.
  int score = world_->score;
  clearSounds();
  frame();  // the first playing frame
  EXPECT_EQ(world_->gameMode, ModeIntermission);
  EXPECT_EQ(world_->score, score + 100);
  EXPECT_EQ(played("levelcomplete.wav"), 1);
  // Two messages must exist before the next line indexes the last but one; with fewer, the
  // unsigned subtraction would wrap around.
  ASSERT_GE(world_->messages.size(), 2u);
  EXPECT_EQ(world_->messages[world_->messages.size() - 2], "Level");
  EXPECT_EQ(world_->messages.back(), "Complete");
  for (Ball* ball : world_->balls) EXPECT_EQ(ball->frozen, 1);
  // The intermission, the always-brick's end (10 points), the fly-away, then level 8.
  for (int i = 0; i < 1000 && world_->gameMode == ModeIntermission; ++i) frame();
  EXPECT_EQ(world_->gameMode, ModeNextLevel);
  EXPECT_EQ(world_->score, score + 110);
  EXPECT_TRUE(world_->balls.empty());
  frame();
  EXPECT_EQ(world_->level, 8);
  EXPECT_EQ(world_->gameMode, ModeStartLevel);
}

// The number of game frames the intermission after a lost paddle lasts, with or without a pause within it.
class IntermissionPauseTest : public ModesTest {
 protected:
  // Plays up to a lost paddle and counts the frames until a new ball is due. Log lines and sounds
  // are expected exactly once, so a test can ask for the pause only once.
  int intermissionFrames(bool pauseWithin) {
    playFrom(1, 1);
    frames(60);  // past the first 0.5 s of the level: keys count
    world_->paddleDestroyed();
    EXPECT_EQ(world_->gameMode, ModeIntermission);
    // Eighty frames are 0.8 s of the 2 s intermission, so the pause falls well inside it.
    int n = framesUntilModeLeaves(ModeIntermission, 80);
    if (pauseWithin) {
      EXPECT_EQ(world_->gameMode, ModeIntermission);
      keys_.SetKey(vk::kEscape, true);
      frame();
      // The frame that reads Escape is still a game frame and counts; the paused ones below do
      // not.
      ++n;
      EXPECT_EQ(ScreenState, PauseMenu);
      EXPECT_EQ(count(readLog(), "Pause mode: ON"), 1);
      EXPECT_EQ(played("pause.wav"), 1);
      // The pause menu shows the level behind it for three seconds; the game screen is not ticked.
      for (int i = 0; i < 300; ++i) {
        clock_.BeginFrame();
        world_->pausedTick(&device_);
        device_.calls.clear();
      }
      // Escape is released before play goes on, so that the next frame does not read it as a new
      // pause.
      keys_.SetKey(vk::kEscape, false);
      world_->pause(false);
      EXPECT_EQ(ScreenState, Game);
      EXPECT_EQ(count(readLog(), "Pause mode: OFF"), 1);
      EXPECT_EQ(world_->gameMode, ModeIntermission);
    }
    n += framesUntilModeLeaves(ModeIntermission, 1000);
    EXPECT_EQ(world_->gameMode, ModeNewBall);
    return n;
  }
};

TEST_F(IntermissionPauseTest, EscapePausesAndTheIntermissionContinuesWhereItStopped) {
  int plain = intermissionFrames(false);
  EXPECT_NEAR(plain, 200, 3);  // the Intermission parameter, 2 s
  // The second run uses the same world, so the first run's objects have to go before another game
  // starts.
  world_->clearLevel();
  SetScreen(Game);
  int paused = intermissionFrames(true);
  EXPECT_NEAR(paused, plain, 2);
}

TEST_F(ModesTest, UndefinedModeLogsAndDoesNothing) {
  playFrom(1, 1);
  world_->setGameMode(42);
  float x = world_->balls.front()->x;
  // Ticks by hand because frame() clears the recorded drawing that the next check needs. An
  // unknown mode must draw nothing, move nothing and keep its number.
  clock_.BeginFrame();
  device_.calls.clear();
  world_->tick(&device_);
  EXPECT_TRUE(device_.calls.empty());
  EXPECT_EQ(count(readLog(), "GameMode not defined"), 1);
  EXPECT_EQ(world_->balls.front()->x, x);
  EXPECT_EQ(world_->gameMode, 42);
}

TEST_F(ModesTest, GameOverHandsTheResultOnAfterThreeSeconds) {
  int recorded = 0;
  world_->resultRecorder = [&recorded] { ++recorded; };
  playFrom(1, 1);
  frame();  // a playing frame first: the game ends in play, never right after a new ball
  world_->setGameMode(ModeGameOver);
  frame();
  EXPECT_EQ(played("gameover.wav"), 1);
  // Starts at 1 for the frame already run. Three seconds are 300 frames of 0.01 s, and one more is
  // needed to pass the mark.
  int n = 1;
  while (recorded == 0 && n < 1000) {
    frame();
    ++n;
  }
  EXPECT_EQ(recorded, 1);
  EXPECT_NEAR(n, 301, 2);
  // Still one: the sound belongs to entering the mode and must not start again on each of the
  // frames in between.
  EXPECT_EQ(played("gameover.wav"), 1);
  EXPECT_TRUE(world_->allObjects.empty());
}

TEST_F(ModesTest, KeysMoveThePaddleInPlayOnly) {
  playFrom(1, 1);
  // Keys count only after the level's first half second, which is 50 frames.
  frames(60);
  float x = world_->device->x();
  keys_.SetKey(vk::kLeft, true);
  frame();
  EXPECT_FLOAT_EQ(world_->device->x(), x - 0.3f);
  EXPECT_FLOAT_EQ(world_->balls.front()->x, x - 0.3f + 2.0f);  // the held ball rides along
  // Left is released before right is pressed, so the second frame holds one direction and brings
  // the paddle back to where it began.
  keys_.SetKey(vk::kLeft, false);
  keys_.SetKey(vk::kRight, true);
  frame();
  EXPECT_FLOAT_EQ(world_->device->x(), x);
}

// A mouse sensitivity of 1 divides the frame's mouse offset by 0.
TEST_F(ModesTest, MouseSensitivityOfOneKeepsThePaddle) {
  playFrom(1, 1);
  world_->setMouseSensitivity(1.0f);
  const float x = world_->device->x();
  // A resting mouse gives 0 / 0, which is NaN.
  frames(3);
  EXPECT_FLOAT_EQ(world_->device->x(), x);
  // A moved mouse gives 10 / 0, which is infinity. This takes a different way to the same refusal,
  // so both are tried.
  world_->mouseDeltaX = 10.0f;
  frame();
  EXPECT_FLOAT_EQ(world_->device->x(), x);
}

}  // namespace
}  // namespace trevox
