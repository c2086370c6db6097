// The level checker: the shipped missions pass; a broken mission has each of its problems found at its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "levels/level_check.h"
#include "support/run_game.h"

namespace trevox::levels {
namespace {

// Tests the mission checker twice over: by calling CheckMission on text with a catalog of models,
// and by running the game with --check-levels and reading its exit code and output. Both ways use
// kBroken, and kExpected lists the problems it must give, so a changed line in the one means a
// changed row in the other, and a changed number of problems in the command line test. The shipped
// missions serve as the counterpart that must give no problem.
std::string ShippedPath(int mission) {
  return std::string(TREVOX_GAME_DIR) + "/Levels/mission" + std::to_string(mission) + ".txt";
}

// One problem of every kind the checker knows, each on a line of its own (the line numbers are the table's).
const char* const kBroken =
    "// A mission with one problem on each line that has one.\n"  // 1
    "stray words\n"                                               // 2
    "LEVEL (1)\n"                                                 // 3
    "{\n"                                                         // 4
    "DefaultTime (5)\n"                                           // 5
    "Brick (3, 19) - (5, 19) Usual\n"                             // 6
    "Brick (4, 19) - (4, 19) Hard\n"                              // 7
    "Brick (3, 19) - (5, 19) Stone\n"                             // 8
    "Brick (3, 18)\n"                                             // 9
    "brick (3, 17) - (4, 17) Usual\n"                             // 10
    "Brick (0, 10) - (0, 10) Usual\n"                             // 11
    "Brick (7, 22) - (7, 22) Hard\n"                              // 12
    "Brick (2, 15) - (12, 15) Usual D:0.5\n"                      // 13
    "Brick (6, 12) - (6, 12) Usual 10\n"                          // 14
    "Robots s 0.3 2 (4,15)-(40,15)\n"                             // 15
    "RobotFires q 0.3 2 (4,12)-(10,12)\n"                         // 16
    "RobotFireb a 0.3 2 (4,10)-(10,10) -(10,12) 50\n"             // 17
    "Robotb b 0.3\n"                                              // 18
    "Brick (9, 15) - (9, 15) Hard\n"                              // 19
    "Brick (3, 5) - (3, 5) Usual D:0\n"                           // 20
    "Robots s 0.3 1 (8,8)\n"                                      // 21
    "RobotBombb c 0.3 1 (8,30)\n"                                 // 22
    "}\n"                                                         // 23
    "LEVEL (3)\n"                                                 // 24
    "{\n"                                                         // 25
    "Brick (2, 19) - (12, 19) Always\n"                           // 26
    "}\n"                                                         // 27
    "LEVEL (3)\n"                                                 // 28
    "{\n"                                                         // 29
    "Brick (2, 19) - (12, 19) Usual\n"                            // 30
    "LEVEL (4)\n"                                                 // 31
    "{\n"                                                         // 32
    "Brick (2, 19) - (12, 19) Usual\n";                           // 33

// The words are only a part of the message, enough to tell the problem apart; the rest may be
// reworded.
struct Expected {
  int line;
  const char* words;
};

const Expected kExpected[] = {
    {2, "outside any level"},
    {5, "too short to be won"},
    {7, "overlaps the brick at (4, 19) of line 6"},
    {8, "unknown brick kind \"Stone\""},
    {9, "needs two points and a kind"},
    {10, "\"brick\" is no level keyword"},
    {11, "(0, 10) stands outside the walls"},
    {12, "(7, 22) stands outside the walls"},
    {13, "crosses the brick at (9, 15) of line 19"},
    {14, "brick10.x is not among the game's models"},
    {15, "path leaves the field at (40, 15)"},
    {16, "robot-fireq.x is not among"},
    {17, "\"-(10,12) 50\" is not read"},
    {18, "a robot line needs"},
    {20, "end point is its start"},
    {20, "speed D:0 must be above 0"},
    {21, "no point away from its start"},
    {22, "height 30 lies outside the field"},
    {24, "level 3 where level 2 comes next"},
    {24, "level 3 has no brick to destroy"},
    {28, "level 3 again (first at line 24)"},
    {31, "level 3 has no closing"},
    {33, "level 4 has no closing"},
};

TEST(LevelCheck, FindsEveryProblemOfABrokenMissionAtItsLine) {
  FolderModelCatalog models;
  ASSERT_TRUE(models.Load(TREVOX_GAME_DIR));
  std::vector<Problem> found = CheckMission(ReadMissionText(kBroken), &models);
  // The whole list goes with each failure, since one extra problem shifts all rows after it.
  std::string all;
  for (const Problem& p : found) all += std::to_string(p.line) + ": " + p.message + "\n";
  // Must stop the test here: the loop takes its index from found and would run past the end of
  // kExpected.
  ASSERT_EQ(found.size(), std::size(kExpected)) << all;
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].line, kExpected[i].line) << all;
    EXPECT_NE(found[i].message.find(kExpected[i].words), std::string::npos) << kExpected[i].words << "\n" << all;
  }
}

TEST(LevelCheck, ShippedMissionsPass) {
  FolderModelCatalog models;
  ASSERT_TRUE(models.Load(TREVOX_GAME_DIR));
  for (int mission = 1; mission <= 3; ++mission) {
    std::string text = test::ReadFile(ShippedPath(mission));
    // A file that could not be read would otherwise look like a mission without problems.
    ASSERT_FALSE(text.empty());
    // Adds a failure for each problem, so one run shows them all.
    for (const Problem& p : CheckMission(ReadMissionText(text), &models))
      ADD_FAILURE() << "mission " << mission << " line " << p.line << ": " << p.message;
  }
}

// Models are looked for in the stage's own theme: a brick of the first theme only is unknown in level 11.
TEST(LevelCheck, ModelsComeFromTheLevelsTheme) {
  FolderModelCatalog models;
  // A catalog filled by hand. Level 1 passes with its robot's model under 0 and its brick's under
  // 1. The file is entered as "Brick.x" and reported as "brick.x", so capitals make no difference.
  models.Add(0, "robots.x");
  models.Add(1, "Brick.x");
  std::string text = "LEVEL (1)\n{\nBrick (2, 19) - (2, 19) Usual\nRobots s 0.3 1 (4,15)-(6,15)\n}\n";
  EXPECT_TRUE(CheckMission(ReadMissionText(text), &models).empty());
  // Levels 2 to 10 are there only to keep the numbers without a gap, which would be a problem of
  // its own.
  for (int n = 2; n <= 10; ++n) text += "LEVEL (" + std::to_string(n) + ")\n{\nBrick (2, 19) - (2, 19) Usual\n}\n";
  text += "LEVEL (11)\n{\nBrick (2, 19) - (2, 19) Usual\n}\n";
  std::vector<Problem> found = CheckMission(ReadMissionText(text), &models);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].message.find("brick.x"), std::string::npos);
  EXPECT_EQ(found[0].line, 44);  // the brick line of level 11
}

TEST(LevelCheck, CommandLineSaysProblemsOrOneSummaryLine) {
  std::filesystem::path folder = test::FreshGameFolder("check-", "command");
  {
    // The inner block closes the stream, so the text is on disk before the game starts.
    std::ofstream broken(folder / "broken.txt");
    broken << kBroken;
  }
  test::GameRun bad = test::RunGame(folder, "--check-levels broken.txt");
  // The exit code is 1 for problems, 0 for none and 2 for a file that is not there.
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  EXPECT_NE(bad.output.find("broken.txt:13: the moving brick's way"), std::string::npos) << bad.output;
  // As many as kExpected has rows.
  EXPECT_NE(bad.output.find("23 problems"), std::string::npos) << bad.output;
  test::GameRun good = test::RunGame(folder, "--check-levels Levels/mission2.txt");
  EXPECT_EQ(good.exitCode, 0) << good.output;
  // One line break in the whole output: a mission that passes gets its summary and nothing else.
  EXPECT_EQ(std::count(good.output.begin(), good.output.end(), '\n'), 1) << good.output;
  EXPECT_NE(good.output.find("30 levels"), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("no problems"), std::string::npos) << good.output;
  {
    std::ofstream one(folder / "one.txt");
    one << "LEVEL (1)\n{\nBrick (2, 19) - (2, 19) Usual\nRobots s 0.3 1 (4,15)-(6,15)\n}\n";
  }
  test::GameRun single = test::RunGame(folder, "--check-levels one.txt");
  EXPECT_EQ(single.exitCode, 0) << single.output;
  // Counts of one take the singular.
  EXPECT_NE(single.output.find(": 1 level, 1 brick, 1 robot, no problems"), std::string::npos) << single.output;
  EXPECT_EQ(test::RunGame(folder, "--check-levels missing.txt").exitCode, 2);
}

}  // namespace
}  // namespace trevox::levels
