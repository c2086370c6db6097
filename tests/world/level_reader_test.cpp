// The level grammar: example lines, headers, refused lines, robot paths and the loader's world side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/brick.h"
#include "world/level_loader.h"
#include "world/level_reader.h"
#include "world_fixture.h"

namespace trevox {
namespace {

// Keeps what the reader hands over, in the order it comes, so a test can feed lines and look at
// the results without a world. A refusal is kept as its reason, a colon and the line; the line
// number is dropped.
struct RecordingSink : LevelSink {
  bool onBrick(const BrickPlacement& b) override {
    bricks.push_back(b);
    return true;
  }
  void onRobot(const RobotSpec& r) override { robots.push_back(r); }
  void onRefused(int, const std::string& why, const std::string& line) override { refused.push_back(why + ": " + line); }
  std::vector<BrickPlacement> bricks;
  std::vector<RobotSpec> robots;
  std::vector<std::string> refused;
};

std::vector<float> xs(const RecordingSink& sink) {
  std::vector<float> out;
  for (const auto& b : sink.bricks) out.push_back(b.x);
  return out;
}

TEST(LevelReader, ConversionPutsTheGridCentreInTheMiddleOfTheView) {
  EXPECT_EQ(LevelToPlayfieldX(9), 55.0f);
  EXPECT_EQ(LevelToPlayfieldY(10), 45.0f);
  EXPECT_EQ(LevelToPlayfieldX(10), static_cast<float>(1 * 3.3 * 1.7 + 55));
  EXPECT_EQ(LevelToPlayfieldY(3), static_cast<float>(-7 * 1.8 * 1.9 + 45));
}

struct BrickLineCase {
  const char* line;
  std::vector<float> levelX;  // where the bricks stand, in level units
  const char* kind;
  const char* variant;
  bool moving;
  float speed;
};

TEST(LevelReader, BrickLines) {
  // A still line makes a row from the smaller x to the larger in steps of 1, whichever end is
  // written first: 5 and 1 give 1, 2, 3, 4, 5, while 1.5 to 3 stops at 2.5 because 3.5 would be
  // past the end. The row's y comes from the first point as written, so the 7 in (1, 7) has no
  // effect. D: or a further word after the variant makes one moving brick at the first point
  // instead; without a number its speed is 0.
  const BrickLineCase cases[] = {
      {"Brick (5, 3) - (1, 7) Usual", {1, 2, 3, 4, 5}, "Usual", "", false, 0},
      {"Brick (1.5, 3) - (3, 3) Hard", {1.5f, 2.5f}, "Hard", "", false, 0},
      {"Brick (2, 3) - (8, 3) Usual D:0.5", {2}, "Usual", "", true, 0.5f},
      {"Brick (2, 3) - (8, 3) Bomb 4 D:1", {2}, "Bomb", "4", true, 1},
      {"Brick (2, 3) - (8, 3) Bomb 4", {2, 3, 4, 5, 6, 7, 8}, "Bomb", "4", false, 0},
      {"Brick (2, 3) - (4, 3) Stone", {}, "", "", false, 0},
      {"Brick (2,3)-(2,3) Always", {2}, "Always", "", false, 0},
      {"Brick (2, 3) - (8, 3) Usual 3 fast", {2}, "Usual", "3", true, 0},
      {"Brick (2, 3) Usual", {}, "", "", false, 0},
      {"Brick (inf, 3) - (1, 3) Usual", {}, "", "", false, 0},
      {"Brick (-1e30, 3) - (1e30, 3) Usual", {}, "", "", false, 0},
  };
  for (const BrickLineCase& c : cases) {
    RecordingSink sink;
    ReadBodyLine(c.line, sink);
    std::vector<float> expected;
    for (float x : c.levelX) expected.push_back(LevelToPlayfieldX(x));
    EXPECT_EQ(xs(sink), expected) << c.line;
    for (const BrickPlacement& b : sink.bricks) {
      EXPECT_EQ(b.kind, c.kind) << c.line;
      EXPECT_EQ(b.variant, c.variant) << c.line;
      EXPECT_EQ(b.y, LevelToPlayfieldY(3)) << c.line;
      EXPECT_EQ(b.moving, c.moving) << c.line;
      EXPECT_EQ(b.speed, c.speed) << c.line;
      if (b.moving) {
        EXPECT_EQ(b.endX, LevelToPlayfieldX(8)) << c.line;
        EXPECT_EQ(b.endY, LevelToPlayfieldY(3)) << c.line;
      }
    }
  }
}

// Four lines go in and three robots come out, because a kind with nothing after it makes none.
// When the odds are left out they are 200 and hasOdds stays false, which tells the default from a
// written number.
TEST(LevelReader, RobotLineWithPathAndOdds) {
  RecordingSink sink;
  ReadBodyLine("RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20) 50", sink);
  ReadBodyLine("RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20)", sink);
  ReadBodyLine("RobotOkrs beta 0.2 1 (4,15)", sink);
  ReadBodyLine("RobotOkrs", sink);
  ASSERT_EQ(sink.robots.size(), 3u);
  const RobotSpec& r = sink.robots[0];
  EXPECT_EQ(r.kind, "RobotFireb");
  EXPECT_EQ(r.name, "alpha");
  EXPECT_FLOAT_EQ(r.speed, 0.3f);
  EXPECT_EQ(r.hits, 2);
  EXPECT_EQ(r.x, LevelToPlayfieldX(4));
  EXPECT_EQ(r.y, LevelToPlayfieldY(15));
  EXPECT_EQ(r.pathX, (std::vector<float>{LevelToPlayfieldX(10), LevelToPlayfieldX(10)}));
  EXPECT_EQ(r.pathY, (std::vector<float>{LevelToPlayfieldY(15), LevelToPlayfieldY(20)}));
  EXPECT_EQ(r.odds, 50);
  EXPECT_TRUE(r.hasOdds);
  EXPECT_EQ(r.width, 9.0f);
  EXPECT_EQ(r.height, 6.0f);
  EXPECT_TRUE(r.pending);
  EXPECT_EQ(sink.robots[1].odds, 200);
  EXPECT_EQ(sink.robots[1].pathX.size(), 2u);
  EXPECT_TRUE(sink.robots[2].pathX.empty());
  EXPECT_FALSE(sink.robots[2].pending);
  EXPECT_FALSE(sink.robots[2].hasOdds);
  EXPECT_EQ(sink.robots[2].height, 3.7f);
}

// The file has bricks before the first header and between two bodies, another level, and a second
// body for level 3. Just the row from 3 to 4 in the first one may come out; the comment,
// DefaultTime and Instruction lines beside it make no brick.
TEST(LevelReader, OnlyTheBodyOfTheFirstMatchingHeaderIsRead) {
  const std::string file =
      "Brick (1, 1) - (1, 1) Usual\n"
      "LEVEL (2)\n{\nBrick (2, 2) - (2, 2) Usual\n}\n"
      "LEVEL (3)\n{\n// a comment\nDefaultTime (60)\nInstruction \"go\"\nBrick (3, 3) - (4, 3) Hard\n}\n"
      "Brick (9, 9) - (9, 9) Usual\n"
      "LEVEL (3)\n{\nBrick (7, 7) - (7, 7) Usual\n}\n";
  RecordingSink sink;
  ReadLevelText(file, 3, sink);
  EXPECT_EQ(xs(sink), (std::vector<float>{LevelToPlayfieldX(3), LevelToPlayfieldX(4)}));
  RecordingSink none;
  ReadLevelText(file, 5, none);
  EXPECT_TRUE(none.bricks.empty());
}

// A closing brace counts as the line's first character, also before \r\n: there the row from 1 to
// 2 gives two bricks and the one at 5 is already outside the body. A body line is judged by its
// whole first word, so Brick(1,1), Bricks and //Brick make nothing.
TEST(LevelReader, HeaderAndBodyQuirks) {
  const struct {
    const char* file;
    size_t bricks;  // made for level 3
  } cases[] = {
      {"LEVEL(3)\nBrick (1, 1) - (1, 1) Usual\n}\n", 1},                   // blanks in the format match none
      {"LEVEL   (3)\nBrick (1, 1) - (1, 1) Usual\n}\n", 1},                 // ... or many
      {"LEVEL 3\nBrick (1, 1) - (1, 1) Usual\n}\n", 0},                     // no bracket, no number
      {" LEVEL (3)\nBrick (1, 1) - (1, 1) Usual\n}\n", 0},                  // a header begins the line
      {"LEVEL (3)\n }\nBrick (1, 1) - (1, 1) Usual\n}\nBrick (2, 1) - (2, 1) Usual\n", 1},  // } ends only at the start
      {"LEVEL (3)\r\n{\r\nBrick (1, 1) - (2, 1) Usual\r\n}\r\nBrick (5, 1) - (5, 1) Usual\r\n", 2},
      {"LEVEL (3)\nBrick(1,1)-(1,1) Usual\nBricks (1, 1) - (1, 1) Usual\n//Brick (1, 1) - (1, 1) Usual\n}\n", 0},
      {"LEVEL (3)\n  Brick (1, 1) - (1, 1) Usual\n}\n", 1},                 // the first word may stand indented
      {"LEVEL (2)\nLEVEL (3)\nBrick (1, 1) - (1, 1) Usual\n}\n", 1},        // a header inside another body
      {"LEVEL (3)\nBrick (1, 1) - (1, 1) Usual", 1},                        // no closing line, no final newline
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    ReadLevelText(c.file, 3, sink);
    EXPECT_EQ(sink.bricks.size(), c.bricks) << c.file;
  }
}

// The path is one word without blanks, and the number after it is the odds. In (4,15)-(10,15)-( 9
// the blank ends the path at the open bracket, so 10 is its one point and 9 the odds. In (4, 15)
// the blank after the comma leaves no path, yet y is still read as 15.
TEST(LevelReader, RobotPathWords) {
  const struct {
    const char* rest;  // what follows "Robots r 0.2 1 "
    std::vector<float> pathX;  // level units
    int odds;
  } cases[] = {
      {"(4,15)-(10,15)-(11,16)-(12,17)", {10, 11, 12}, 200},
      {"(4,15)-(10,15)x-(11,16) 70", {10}, 70},   // a round that reads fewer than two numbers ends the path
      {"(4,15)-(10,15)-( 9", {10}, 9},
      {"(4,15)-(1e1,15)", {10}, 200},
      {"(4,15) 50", {}, 200},                     // the number is taken as the path word
      {"(4, 15)", {}, 200},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    ReadBodyLine((std::string("Robots r 0.2 1 ") + c.rest).c_str(), sink);
    ASSERT_EQ(sink.robots.size(), 1u) << c.rest;
    const RobotSpec& r = sink.robots[0];
    std::vector<float> expected;
    for (float x : c.pathX) expected.push_back(LevelToPlayfieldX(x));
    EXPECT_EQ(r.pathX, expected) << c.rest;
    EXPECT_EQ(r.pathY.size(), r.pathX.size()) << c.rest;
    EXPECT_EQ(r.odds, c.odds) << c.rest;
    EXPECT_EQ(r.y, LevelToPlayfieldY(15)) << c.rest;
  }
}

TEST(LevelReader, OverlongLinesAreCutAndTheirRestDropped) {
  // The row from 1 to 2 makes two bricks, and the 400 x's push the second Brick text beyond the
  // cut. The line after it must be read as usual again, so the third brick is the Hard one.
  std::string longLine = "Brick (1, 1) - (2, 1) Usual " + std::string(400, 'x') + " Brick (5, 5) - (5, 5) Usual\n";
  RecordingSink sink;
  ReadLevelText("LEVEL (1)\n" + longLine + "Brick (3, 1) - (3, 1) Hard\n}\n", 1, sink);
  ASSERT_EQ(sink.bricks.size(), 3u);
  EXPECT_EQ(sink.bricks[2].kind, "Hard");
}

// A literal with its NUL bytes kept.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 leaves it off. The length has to be given,
  // because building a string from the bare literal would stop at its first NUL.
  return std::string(text, N - 1);
}

// Found means the header was there, even over an empty body; NotFound, that the text ended without
// it. A NUL gives NotText in either place: before a complete header nothing is made, and inside
// the body the bricks already handed to the sink stay.
TEST(LevelReader, ABinaryFileStopsAtItsFirstNulByte) {
  struct Case {
    std::string file;
    LevelRead result;
    size_t bricks;
  };
  const Case cases[] = {
      {"LEVEL (1)\n{\nBrick (1, 1) - (1, 1) Usual\n}\n", LevelRead::Found, 1},
      {"LEVEL (1)\n{\n}\n", LevelRead::Found, 0},
      {"LEVEL (2)\n{\nBrick (1, 1) - (1, 1) Usual\n}\n", LevelRead::NotFound, 0},
      {"", LevelRead::NotFound, 0},
      {Bytes("\0\0\0\0"), LevelRead::NotText, 0},
      {Bytes("LEV\0EL (1)\n{\nBrick (1, 1) - (1, 1) Usual\n}\n"), LevelRead::NotText, 0},
      // What was read before the NUL stays; nothing after it is read.
      {Bytes("LEVEL (1)\n{\nBrick (1, 1) - (1, 1) Usual\n\x7f\0\nBrick (2, 1) - (2, 1) Usual\n}\n"),
       LevelRead::NotText, 1},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    EXPECT_EQ(ReadLevelText(c.file, 1, sink), c.result) << c.file;
    EXPECT_EQ(sink.bricks.size(), c.bricks) << c.file;
  }
  // A device of endless NUL bytes ends at once.
  std::FILE* zero = std::fopen("/dev/zero", "r");
  ASSERT_NE(zero, nullptr);
  RecordingSink sink;
  // The call has to return although the stream has no end. The stream stays open afterwards, for
  // the caller to close.
  EXPECT_EQ(ReadLevel(zero, 1, sink), LevelRead::NotText);
  std::fclose(zero);
}


// Level x runs from about -0.27 to 14.26 between the side walls, level y from about -1.7 (the paddle's lane) to
// 22.3 (the top wall).
TEST(LevelReader, LinesOutsideTheWallsOrWithBadValuesAreRefusedAndTold) {
  struct Case {
    const char* line;
    const char* why;  // nullptr: taken
  };
  // A row is measured by the bricks it would make: 13.5 to 14.4 makes one, at 13.5, and is taken
  // though 14.4 is past the wall. One brick outside refuses the whole row, so 1 to 15 makes none,
  // not even those inside. A moving brick's end and a robot's path are checked against the walls
  // too. Odds of 0 are refused in the same words as negative ones, and a negative speed is taken
  // for RobotBombs but not for Robots or a brick.
  const Case cases[] = {
      {"Brick (0, 3) - (14, 3) Usual", nullptr},
      {"Brick (0, 22) - (0, 22) Usual", nullptr},
      {"Brick (13.5, 3) - (14.4, 3) Usual", nullptr},  // the row's steps end at 13.5
      {"Brick (-1, 3) - (2, 3) Usual", "a brick outside the walls"},
      {"Brick (1, 3) - (15, 3) Usual", "a brick outside the walls"},
      {"Brick (1, 23) - (2, 23) Hard", "a brick outside the walls"},
      {"Brick (1, -2) - (2, -2) Hard", "a brick outside the walls"},
      {"Brick (2, 3) - (20, 3) Usual D:0.5", "a brick outside the walls"},
      {"Brick (2, 3) - (8, 3) Usual D:-0.5", "a negative speed"},
      {"Brick (2, 3) - (8, 3) Usual D:nan", "a value is not a number"},
      {"Brick (nan, 3) - (8, 3) Usual D:1", "a value is not a number"},
      {"Brick (inf, 3) - (1, 3) Usual", "a value is not a number"},
      {"Brick (1, nan) - (1, 3) Usual", "a value is not a number"},
      {"Robots s 0.2 1 (5,15)-(8,15)", nullptr},
      {"Robots s 0.2 1 (5,15)-(30,15)", "a robot outside the walls"},
      {"RobotOkrs s 0.2 1 (5,40)", "a robot outside the walls"},
      {"Robots s nan 1 (5,15)-(8,15)", "a value is not a number"},
      {"Robots s 0.2 1 (5,15)-(nan,15)", "a value is not a number"},
      {"Robots s -0.2 1 (5,15)-(8,15)", "a negative value"},
      {"RobotBombs s -0.4 3 (4,15) 70", nullptr},  // a sweep that starts to the left
      {"Robots s 0.2 -3 (5,15)-(8,15)", "a negative value"},
      {"RobotFires s 0.2 1 (5,15)-(8,15) -5", "a negative value"},
      {"RobotFires s 0.2 1 (5,15)-(8,15) 0", "a negative value"},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    ReadBodyLine(c.line, sink, 7);
    if (!c.why) {
      EXPECT_TRUE(sink.refused.empty()) << c.line;
      // The absence of a refusal is not enough: a line skipped in silence would leave both lists
      // empty.
      EXPECT_FALSE(sink.bricks.empty() && sink.robots.empty()) << c.line;
      continue;
    }
    EXPECT_TRUE(sink.bricks.empty() && sink.robots.empty()) << c.line;
    ASSERT_EQ(sink.refused.size(), 1u) << c.line;
    EXPECT_EQ(sink.refused[0], std::string(c.why) + ": " + c.line);
  }
}

using LevelLoaderTest = WorldTest;

TEST_F(LevelLoaderTest, LoadLevelBuildsBricksAndABanner) {
  writeFile("Levels/mission1.txt",
            "LEVEL (1)\n{\nBrick (1, 20) - (3, 20) Usual\nBrick (1, 19) - (1, 19) Always\n"
            "Robots s 0.2 1 (5,15)-(8,15)\n}\n");
  world_->loadLevel();
  EXPECT_EQ(world_->levelFile, "Levels\\mission1.txt");
  // Three Usual bricks and one Always brick make 4; the Always brick is left out of the 3 to
  // destroy.
  EXPECT_EQ(world_->bricks.size(), 4u);
  EXPECT_EQ(world_->bricksToDestroy, 3);
  EXPECT_EQ(world_->effects.size(), 1u);
  EXPECT_EQ(world_->pendingRobots.size(), 1u);  // a plain robot waits for the first ball
  EXPECT_EQ(world_->bricks[0]->z, 65.0f);
  world_->loadLevel();  // reloading clears the old level first
  EXPECT_EQ(world_->bricks.size(), 4u);
  EXPECT_EQ(world_->bricksToDestroy, 3);
}

// Loading goes on without a file: the log gets its line, there are no bricks, the one effect is
// still made, and the level counts as complete at once.
TEST_F(LevelLoaderTest, MissingMissionFileGivesAnEmptyLevel) {
  world_->loadLevel();
  EXPECT_EQ(countLines(readLog(), "Level file Levels\\mission1.txt cannot be opened"), 1);
  EXPECT_TRUE(world_->bricks.empty());
  EXPECT_EQ(world_->effects.size(), 1u);
  EXPECT_TRUE(world_->isLevelComplete());
}

TEST_F(LevelLoaderTest, AnEmptyOrCorruptMissionFileIsLogged) {
  struct Case {
    std::string file;
    const char* line;
  };
  // An empty file and one that holds only another level give the same line. The PNG bytes contain
  // a NUL, so they are reported as no text file, and a level that is there but has nothing in it
  // gets a message of its own.
  const Case cases[] = {
      {"", "Level file Levels\\mission1.txt holds no level 1; the level is empty."},
      {"LEVEL (2)\n{\nBrick (1, 1) - (1, 1) Usual\n}\n",
       "Level file Levels\\mission1.txt holds no level 1; the level is empty."},
      {Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
       "Level file Levels\\mission1.txt is not a text file; level 1 is read no further."},
      {"LEVEL (1)\n{\n// nothing yet\n}\n", "Level 1 of Levels\\mission1.txt holds no bricks or robots."},
  };
  for (const Case& c : cases) {
    writeFile("Levels/mission1.txt", c.file);
    // The log is emptied for each case, so the count of 1 belongs to this load alone.
    writeFile("app.log", "");
    world_->loadLevel();
    EXPECT_EQ(countLines(readLog(), c.line), 1) << c.line << "\n" << readLog();
    EXPECT_TRUE(world_->bricks.empty());
  }
  writeFile("Levels/mission1.txt", "LEVEL (1)\n{\nBrick (1, 20) - (3, 20) Usual\n}\n");
  writeFile("app.log", "");
  world_->loadLevel();
  EXPECT_EQ(readLog().find("Level file"), std::string::npos) << readLog();
  EXPECT_EQ(readLog().find("holds no"), std::string::npos) << readLog();
}

TEST_F(LevelLoaderTest, ThemeSwitchesOnceAtTheStageBoundary) {
  // Level 10 still belongs to Mission1 and level 11 to Mission2. The third load stays on level 11
  // and must not log the theme again.
  world_->level = 10;
  world_->loadLevel();
  world_->level = 11;
  world_->loadLevel();
  world_->loadLevel();
  std::string log = readLog();
  EXPECT_EQ(countLines(log, "Set new theme...Mission1\\"), 1);
  EXPECT_EQ(countLines(log, "Set new theme...Mission2\\"), 1);
  EXPECT_EQ(world_->currentTheme(), "Mission2\\");
}

// Bricks no ball can reach would keep the level from ever being won: they are never made, and a file of
// thousands of such lines logs a few of them and a count.
TEST_F(LevelLoaderTest, RefusedLinesAreLoggedFoldedAndNeverCounted) {
  std::string file = "LEVEL (1)\n{\nBrick (1, 20) - (3, 20) Usual\n";
  for (int i = 0; i < 10000; ++i) file += "Brick (40, 20) - (40, 20) Usual\n";
  file += "Robots s nan 1 (5,15)-(8,15)\n}\n";
  writeFile("Levels/mission1.txt", file);
  world_->loadLevel();
  EXPECT_EQ(world_->bricks.size(), 3u);
  EXPECT_EQ(world_->bricksToDestroy, 3);
  EXPECT_TRUE(world_->pendingRobots.empty());
  const std::string log = readLog();
  EXPECT_EQ(countLines(log, "Level 1 of Levels\\mission1.txt, line 4: a brick outside the walls; the line is "
                            "refused: Brick (40, 20) - (40, 20) Usual"),
            1)
      << log;
  EXPECT_EQ(countLines(log, "; the line is refused: Brick (40, 20)"), 3);
  EXPECT_EQ(countLines(log, "a brick outside the walls: \u2026 and 9 997 more like it"), 1) << log;
  EXPECT_EQ(countLines(log, "line 10004: a value is not a number; the line is refused: Robots s nan"), 1) << log;
  EXPECT_LT(log.size(), 2000u);
}

}  // namespace
}  // namespace trevox
