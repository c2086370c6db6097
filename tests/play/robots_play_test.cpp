// Whole games on a level with all four robot kinds, played headless by the built executable and read back
// from the trace: robots move, shoot and bomb, fall to the autopilot and score; a paddle that stays put is hit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/run_game.h"
#include "support/trace_lines.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;
using test::TraceEvents;
using test::TraceField;
using test::TraceNumber;

// Two rows of bricks under a bomb robot near the top, a plain, a fire and a turning robot in between; fire and
// bomb robots attack often. Level 2 lets the game go on after a win.
constexpr const char* kMission =
    "LEVEL (1)\n{\n"
    "Brick (2, 19) - (13, 19) Usual\n"
    "Brick (2, 18) - (13, 18) Usual\n"
    "Robots s 0.15 1 (2,15)-(13,15)\n"
    "RobotFires s 0.12 3 (13,13)-(3,13) 25\n"
    "RobotOkrs s 0.12 1 (3,11)-(12,11)-(7,14)\n"
    "RobotBombs s 0.2 1 (4,21)-(5,21) 40\n"
    "}\n"
    "LEVEL (2)\n{\nBrick (5, 18) - (9, 18) Usual\n}\n";

class RobotsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TREVOX_TEST_TMP) / ("robots_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Levels");
    for (const char* entry : {"Graphics", "Sound", "language.ini"})
      fs::create_symlink(fs::path(TREVOX_GAME_DIR) / entry, folder_ / entry);
    std::ofstream(folder_ / "Levels" / "mission1.txt") << kMission;
  }
  test::GameRun Play(const std::string& args) {
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 7 --trace trace.jsonl --play 1 1 1 " + args, 600);
  }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }

  fs::path folder_;
};

TEST_F(RobotsPlayTest, RobotsMoveShootAndBombAndTheAutopilotDestroysThemForTheirPoints) {
  test::GameRun run = Play("--autopilot --frames 6000");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();

  std::set<std::string> bulletXs, bombXs;
  for (const std::string& shot : TraceEvents(trace, "shot")) {
    if (TraceField(shot, "by") != "robot") continue;
    if (TraceField(shot, "class") == "EnemyBullet") bulletXs.insert(TraceField(shot, "x"));
    if (TraceField(shot, "class") == "Bomb") bombXs.insert(TraceField(shot, "x"));
  }
  // Shots leave from under their robot: many places mean the robots travel. The bomber's path is short and the
  // autopilot may bring it down early.
  EXPECT_GE(bulletXs.size(), 5u) << "the fire robot shot from too few places";
  EXPECT_GE(bombXs.size(), 4u) << "the bomb robot bombed from too few places";

  std::vector<std::string> destroyed = TraceEvents(trace, "robotDestroyed");
  ASSERT_GE(destroyed.size(), 2u) << "the autopilot destroyed too few robots";
  for (const std::string& line : destroyed) {
    std::string cls = TraceField(line, "class");
    int points = static_cast<int>(TraceNumber(line, "points"));
    EXPECT_EQ(points, cls == "CRobotFire" || cls == "CRobotBomb" ? 30 : 20) << line;
    // The points reach the score in the same frame.
    std::string frame = "\"frame\":" + TraceField(line, "frame") + ",";
    bool scored = false;
    for (const std::string& score : TraceEvents(trace, "score"))
      scored |= score.find(frame) != std::string::npos && TraceNumber(score, "points") == points;
    EXPECT_TRUE(scored) << line;
  }
  EXPECT_GE(TraceEvents(trace, "levelComplete").size(), 1u) << "robots never hold up a level";
}

TEST_F(RobotsPlayTest, AStillPaddleUnderTheBombsExplodesAndLosesALifeEachTime) {
  test::GameRun run = Play("--frames 1500");  // no input: the ball stays on the paddle, the paddle stays put
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  std::vector<std::string> hits = TraceEvents(trace, "paddleHit");
  ASSERT_GE(hits.size(), 1u) << "no enemy shot reached the paddle";
  std::vector<std::string> lives = TraceEvents(trace, "lives");
  ASSERT_GE(lives.size(), 2u);
  EXPECT_EQ(TraceField(lives[0], "lives"), "5");
  for (const std::string& hit : hits) {
    EXPECT_EQ(TraceField(hit, "shielded"), "false") << hit;
    // Each hit costs a life in its frame and the paddle explodes with its sound.
    std::string frame = "\"frame\":" + TraceField(hit, "frame") + ",";
    bool lifeLost = false, exploded = false;
    for (const std::string& l : lives) lifeLost |= l.find(frame) != std::string::npos;
    for (const std::string& s : TraceEvents(trace, "sound"))
      exploded |= s.find(frame) != std::string::npos && TraceField(s, "file") == "deviceexplode.wav";
    EXPECT_TRUE(lifeLost) << hit;
    EXPECT_TRUE(exploded) << hit;
  }
  EXPECT_EQ(TraceField(lives.back(), "lives"), std::to_string(5 - static_cast<int>(hits.size())));
  EXPECT_TRUE(TraceEvents(trace, "ballLost").empty()) << "the ball was blown up with the paddle, not lost";
}

}  // namespace
}  // namespace trevox
