// How play feels in the built game: the keyboard's paddle speed at two frame rates, taps shorter than a frame,
// the time from a level won to the next serve, and a busy level's sound that never reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/trace_lines.h"
#include "support/wave_samples.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// The number after "name": in a trace line; NaN when it is not there.
double Number(const std::string& line, const std::string& name) {
  size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return std::nan("");
  return std::strtod(line.c_str() + at + name.size() + 3, nullptr);
}

class PlayFeelPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("feel_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // A run with a script; frames are given in seconds of play at the step and turned into frame numbers.
  test::GameRun Play(double step, const std::string& script, const std::string& args) {
    std::ofstream(folder_ / "script.txt") << script;
    char stepText[32];
    std::snprintf(stepText, sizeof stepText, "%g", step);
    return test::RunGame(folder_, std::string("--headless --fixed-step ") + stepText +
                                      " --seed 5 --trace trace.jsonl --script script.txt " + args,
                         600);
  }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }
  // Replaces the linked levels with a mission file of our own.
  void UseMission(const std::string& text) {
    fs::remove(folder_ / "Levels");
    fs::create_directories(folder_ / "Levels");
    std::ofstream(folder_ / "Levels/mission1.txt") << text;
  }

  fs::path folder_;
};

int FrameAt(double seconds, double step) { return static_cast<int>(std::lround(seconds / step)); }

// Level 1 plays from about 9.4 s; by 12 s a held Left has taken the paddle to the left limit. Right is then held
// and a tap of Space serves after `window` seconds; the serve says where the paddle was.
TEST_F(PlayFeelPlayTest, TheKeyboardMovesThePaddleAsFarPerSecondAtEveryFrameRate) {
  double speed[2] = {0, 0};
  const double steps[2] = {0.025, 0.01};
  for (int s = 0; s < 2; ++s) {
    const double step = steps[s];
    double x[2] = {0, 0}, t[2] = {0, 0};
    const double windows[2] = {0.5, 2.0};
    for (int w = 0; w < 2; ++w) {
      const int turn = FrameAt(12.0, step), tap = FrameAt(12.0 + windows[w], step);
      std::string script = "0 key down VK_LEFT\n" + std::to_string(turn) + " key up VK_LEFT\n" + std::to_string(turn) +
                           " key down VK_RIGHT\n" + std::to_string(tap) + " key down VK_SPACE\n" + std::to_string(tap) +
                           " key up VK_SPACE\n" + std::to_string(tap + 2) + " quit\n";
      test::GameRun run = Play(step, script, "--play 1 1 1");
      ASSERT_EQ(run.exitCode, 0) << run.output;
      std::vector<std::string> serves = test::TraceEvents(Trace(), "serve");
      ASSERT_EQ(serves.size(), 1u) << "step " << step << ": the one-frame tap of Space serves";
      x[w] = Number(serves[0], "x");
      t[w] = Number(serves[0], "time");
    }
    speed[s] = (x[1] - x[0]) / (t[1] - t[0]);
    EXPECT_NEAR(speed[s], 30.0, 0.3) << "units per second of play at a step of " << step;
  }
  EXPECT_NEAR(speed[0] / speed[1], 1.0, 0.01) << speed[0] << " against " << speed[1];
  // From one limit to the other: the ends of the paddle 15 wide stop at the walls' faces, 1.65 and 86.35.
  for (double v : speed) EXPECT_LT((86.35 - 1.65 - 15.0) / v, 2.5);
}

TEST_F(PlayFeelPlayTest, OneFrameTapsPauseAndServe) {
  struct Case {
    const char* tap;
    bool pauses;
  };
  // Level 1 plays from frame 376 at 0.025 s a frame; keys count 0.5 s later.
  const Case cases[] = {{"key down VK_ESCAPE\n430 key up VK_ESCAPE", true},
                        {"key down VK_SPACE\n430 key up VK_SPACE", false},
                        {"mouse down left\n430 mouse up left", false}};
  for (const Case& c : cases) {
    test::GameRun run = Play(0.025, std::string("430 ") + c.tap + "\n440 quit\n", "--play 1 1 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string log = test::ReadFile(folder_ / "app.log");
    EXPECT_EQ(log.find("Pause mode: ON") != std::string::npos, c.pauses) << c.tap;
    EXPECT_EQ(test::TraceEvents(Trace(), "serve").size(), c.pauses ? 0u : 1u) << c.tap;
  }
}

// Level 1 holds only an indestructible brick, so it is won as play begins; level 2 is the game's own.
class BetweenLevelsPlayTest : public PlayFeelPlayTest {
 protected:
  void SetUp() override {
    PlayFeelPlayTest::SetUp();
    std::string mission = test::ReadFile(fs::path(TREVOX_GAME_DIR) / "Levels/mission1.txt");
    size_t from = mission.find("LEVEL (2)"), to = mission.find("LEVEL (3)");
    ASSERT_NE(from, std::string::npos);
    UseMission("LEVEL (1)\n{\nBrick (1, 20) - (1, 20) Always\n}\n" + mission.substr(from, to - from));
  }
  // Seconds from the level won to the next level's first serve (pressing) or first moment a serve counts.
  double wonAt(const std::string& trace) {
    std::vector<std::string> won = test::TraceEvents(trace, "levelComplete");
    return won.empty() ? std::nan("") : Number(won[0], "time");
  }
};

TEST_F(BetweenLevelsPlayTest, PressingServeGoesOnToTheNextLevelWithinSixSeconds) {
  // A player tapping Space five times a second from the start.
  std::string script;
  for (int frame = 0; frame < 1500; frame += 10)
    script += std::to_string(frame) + " key down VK_SPACE\n" + std::to_string(frame + 1) + " key up VK_SPACE\n";
  test::GameRun run = Play(0.02, script, "--play 1 1 1 --frames 1500");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  std::vector<std::string> serves = test::TraceEvents(trace, "serve");
  ASSERT_FALSE(serves.empty()) << "no serve in level 2";
  EXPECT_LT(Number(serves[0], "time") - wonAt(trace), 6.0);
  EXPECT_NE(trace.find("\"text\":\"Level 2\""), std::string::npos);
}

TEST_F(BetweenLevelsPlayTest, DoingNothingTheNextLevelWaitsForItsServeWithinFourteenSeconds) {
  test::GameRun run = Play(0.02, "", "--play 1 1 1 --frames 1500");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  // The second playing mode is level 2's; a serve counts half a second into it.
  std::vector<std::string> plays;
  for (const std::string& mode : test::TraceEvents(trace, "mode"))
    if (mode.find("\"ModePlay\"") != std::string::npos) plays.push_back(mode);
  ASSERT_GE(plays.size(), 2u) << trace;
  const double firstServe = Number(plays[1], "time") + 0.5;
  EXPECT_LT(firstServe - wonAt(trace), 14.0);
  EXPECT_GT(firstServe - wonAt(trace), 2.0) << "the intermission and the fly-away still run";
}

// Seven balls (and more) from three surprise bricks, two bombers over a row of bomb bricks and three rows of
// bricks, played by the autopilot after a tap of Space cuts the preparation short: the recording of every sound
// of it never reaches full scale, and is no quiet one either. The audio runs in real time: some 20 s.
TEST_F(PlayFeelPlayTest, ABusyLevelNeverClips) {
  UseMission(
      "LEVEL (1)\n{\n"
      "RobotBombb b 0.15 3 (2,21)-(12,21) 120\n"
      "RobotBombs s 0.2 2 (12,19)-(2,19) 120\n"
      "Brick (5, 5) - (5, 5) 7Surprise\n"
      "Brick (7, 5) - (7, 5) 7Surprise\n"
      "Brick (9, 5) - (9, 5) 7Surprise\n"
      "Brick (1, 14) - (13, 14) Bomb\n"
      "Brick (1, 13) - (13, 13) Usual\n"
      "Brick (1, 12) - (13, 12) Usual\n"
      "Brick (1, 11) - (13, 11) Hard\n"
      "}\n");
  std::ofstream(folder_ / "config.ini") << "[SOUND]\nMusicVolume=0.000000\nSfxVolume=1.000000\n";
  test::GameRun run = Play(0.02, "30 key down VK_SPACE\n31 key up VK_SPACE\n",
                           "--play 1 1 1 --autopilot --frames 900 --audio-out busy.wav");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  bool sevenBalls = false;
  for (const std::string& caught : test::TraceEvents(trace, "bonusCaught")) sevenBalls |= Number(caught, "balls") >= 7;
  EXPECT_TRUE(sevenBalls) << "the seven balls were not caught";
  EXPECT_GE(test::TraceEvents(trace, "brickDestroyed").size(), 20u);
  std::vector<int16_t> samples = test::WaveSamples(folder_ / "busy.wav");
  ASSERT_GT(samples.size(), 44100u) << "no recording";
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LT(peak, 32767) << "a sample at full scale";
  EXPECT_GT(peak, 32767 / 4) << "the effects are lost in the limiting";
}

}  // namespace
}  // namespace trevox
