// The checks' own readers: level words by the mission grammar, the list of required names, UTF-8 detection.
#include <gtest/gtest.h>

#include "ini_text.h"
#include "level_words.h"
#include "required_list.h"
#include "text_bytes.h"

namespace contentcheck {
namespace {

// Feeds short literal texts to the brick, robot, mission, list, ini and UTF-8 readers and compares
// what comes back. The brick and UTF-8 tests are tables: each row is handed to the test body
// through GetParam and runs as a test of its own. The remaining tests build their input in place.
// Rows are filled by position, so the order of the struct members must match the tables.
struct BrickCase {
  const char* line;
  bool accepted;
  std::vector<float> xs;  // level x of each brick made
  bool moving;
  const char* variant;
  float speed;
};

class BrickLineTest : public ::testing::TestWithParam<BrickCase> {};

// The sizes are asserted before the loop because it indexes both lists together. Every row has 3
// as its first y, so the fixed 3.0 shows that the y of the first point is the one used.
TEST_P(BrickLineTest, MakesTheBricksOfTheLine) {
  const BrickCase& c = GetParam();
  std::vector<LevelBrick> bricks;
  ASSERT_EQ(ReadBrickLine(c.line, 1, bricks), c.accepted) << c.line;
  ASSERT_EQ(bricks.size(), c.xs.size()) << c.line;
  for (size_t i = 0; i < bricks.size(); ++i) {
    EXPECT_FLOAT_EQ(bricks[i].x, c.xs[i]) << c.line;
    EXPECT_FLOAT_EQ(bricks[i].y, 3.0f) << c.line;
    EXPECT_EQ(bricks[i].moving, c.moving) << c.line;
    EXPECT_EQ(bricks[i].variant, c.variant) << c.line;
    EXPECT_FLOAT_EQ(bricks[i].speed, c.speed) << c.line;
  }
}

// The first row gives its ends in falling order and still yields 1 to 5, with the second y of 7
// ignored. From 1.5 to 3 the next step after 2.5 would be 3.5, past the end. Moving rows make one
// brick at the first point as written, so "(8, 3) - (2, 3)" starts at 8. "Brick(2,3)" is refused
// because the keyword swallows everything up to the blank.
INSTANTIATE_TEST_SUITE_P(
    Grammar, BrickLineTest,
    ::testing::Values(BrickCase{"Brick (5, 3) - (1, 7) Usual", true, {1, 2, 3, 4, 5}, false, "", 0},
                      BrickCase{"Brick (1.5, 3) - (3, 3) Hard", true, {1.5f, 2.5f}, false, "", 0},
                      BrickCase{"Brick (2, 3) - (8, 3) Usual D:0.5", true, {2}, true, "", 0.5f},
                      BrickCase{"Brick (2, 3) - (8, 3) Bomb 4 D:1", true, {2}, true, "4", 1.0f},
                      BrickCase{"Brick (2, 3) - (8, 3) Bomb 4", true, {2, 3, 4, 5, 6, 7, 8}, false, "4", 0},
                      BrickCase{"Brick (8, 3) - (2, 3) Hard D:x", true, {8}, true, "", 0},
                      BrickCase{"Brick(2,3)-(4,3) Usual", false, {}, false, "", 0},
                      BrickCase{"Brick (2, 3) - (4, 3) Stone", false, {}, false, "", 0},
                      BrickCase{"Brick (2, 3) - (4, 3)", false, {}, false, "", 0}));

TEST(RobotLine, ReadsPathAndAttackOdds) {
  LevelRobot robot;
  ASSERT_TRUE(ReadRobotLine("RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20) 50", 7, robot));
  EXPECT_EQ(robot.kind, "RobotFireb");
  EXPECT_EQ(robot.name, "alpha");
  EXPECT_FLOAT_EQ(robot.speed, 0.3f);
  EXPECT_EQ(robot.hits, 2);
  EXPECT_FLOAT_EQ(robot.x, 4);
  EXPECT_FLOAT_EQ(robot.y, 15);
  // Three points are written, but the first is the start, so two remain in the path.
  ASSERT_EQ(robot.path.size(), 2u);
  EXPECT_FLOAT_EQ(robot.path[1].first, 10);
  EXPECT_FLOAT_EQ(robot.path[1].second, 20);
  EXPECT_EQ(robot.attackOdds, 50);

  LevelRobot plain;
  ASSERT_TRUE(ReadRobotLine("RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20)", 7, plain));
  // Without an eighth field the odds fall back to 200.
  EXPECT_EQ(plain.attackOdds, 200);
  LevelRobot still;
  ASSERT_TRUE(ReadRobotLine("Robots s 0.2 1 (4,15)", 7, still));
  EXPECT_TRUE(still.path.empty());
  // The numbers are well formed here; the unknown first word alone causes the refusal.
  EXPECT_FALSE(ReadRobotLine("Robotz s 0.2 1 (4,15)-(5,15)", 7, still));
}

TEST(MissionText, ABodyEndsAtTheFirstLineBeginningWithABrace) {
  MissionText text = ReadMission(
      "// before any level\nBrick (1, 9) - (1, 9) Usual\nLEVEL (2)\n{\nBrick (1, 9) - (3, 9) Usual\n }\n"
      "Brick (5, 9) - (5, 9) Hard\n}\nBrick (7, 9) - (7, 9) Hard\nLEVEL (3)\n{\nStrange words\n}\n");
  ASSERT_EQ(text.levels.size(), 2u);
  EXPECT_EQ(text.levels[0].number, 2);
  // The range from 1 to 3 gives three bricks and the line after the indented brace the fourth. The
  // bricks before the first header and between the two blocks belong to no level and are dropped.
  EXPECT_EQ(text.levels[0].bricks.size(), 4u);  // the indented brace does not end the body
  EXPECT_TRUE(text.levels[0].closed);
  EXPECT_EQ(text.levels[1].number, 3);
  EXPECT_TRUE(text.levels[1].bricks.empty());
  ASSERT_EQ(text.levels[1].unreadLines.size(), 1u);
  EXPECT_FALSE(text.carriageReturns);
  EXPECT_TRUE(ReadMission("LEVEL (1)\r\n{\r\n}\r\n").carriageReturns);
}

TEST(NeedList, ReadsKindsNamesAndTags) {
  NeedList list = ParseNeedList(
      "# comment\ntexture font.tga\nfile Sound/maintheme.xm\nkey \"Mission \" 10\nkey \"FPS\" ascii\n"
      "key \"Turn left\" control\nkey Unquoted\nmodel two words.x\nwidget a.bmp\nkey \"Bad\" -3\n");
  // The comment line counts as neither a need nor an error. The four errors are the key without
  // quotes, the model name with a space, the unknown word "widget" and the negative width.
  ASSERT_EQ(list.needs.size(), 5u);
  EXPECT_EQ(list.needs[0].kind, NeedKind::Texture);
  EXPECT_EQ(list.needs[1].name, "Sound/maintheme.xm");
  EXPECT_EQ(list.needs[2].name, "Mission ");
  EXPECT_EQ(list.needs[2].maxLength, 10);
  EXPECT_TRUE(list.needs[3].asciiOnly);
  EXPECT_TRUE(list.needs[4].control);
  EXPECT_EQ(list.errors.size(), 4u);
}

TEST(IniText, MatchesKeysLikeThePrivateProfileFormat) {
  IniText ini = IniText::Parse("; head\n[english]\n  Options = Optionen  \nOPTIONS=Other\nMission =M\xA0\n[Deutsch]\n");
  const IniSection* s = ini.findSection("ENGLISH");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(IniText::findEntry(*s, "options"), nullptr);
  EXPECT_EQ(IniText::findEntry(*s, "options")->value, "Optionen");  // the first spelling wins
  // The lookup name ends in a blank while the key in the text is cut before "=", and the two are
  // still expected to match.
  ASSERT_NE(IniText::findEntry(*s, "Mission "), nullptr);
  EXPECT_EQ(IniText::findEntry(*s, "Mission ")->value, "M\xA0");  // only blanks are cut, not the no-break space
  EXPECT_NE(ini.findSection("DEUTSCH"), nullptr);
  EXPECT_EQ(ini.findSection("FRANCAIS"), nullptr);
}

// The position is the index of the sequence's first byte, or npos when no complete sequence is
// expected.
struct Utf8Case {
  const char* bytes;
  size_t at;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, FindsOnlyWellFormedSequences) {
  // Printable turns bytes outside plain ASCII into hex, so a failure shows "Zur<FC>ck" instead of
  // a raw byte.
  EXPECT_EQ(FindUtf8MultiByte(GetParam().bytes), GetParam().at) << Printable(GetParam().bytes);
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\xFC"
// joined with "ck" would read the c as part of the number.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Test,
                         ::testing::Values(Utf8Case{"Zur\xFC" "ck", std::string::npos},       // Latin-1 u umlaut
                                           Utf8Case{"Gro\xDF" "er", std::string::npos},       // Latin-1 sharp s
                                           Utf8Case{"Mission\xA0", std::string::npos},        // no-break space
                                           Utf8Case{"\xE4\xA0" "a", std::string::npos},       // lead without its second continuation
                                           Utf8Case{"Zur\xC3\xBC" "ck", 3},                   // UTF-8 u umlaut
                                           Utf8Case{"ab\xE2\x82\xAC", 2},                     // UTF-8 euro sign
                                           Utf8Case{"\xC0\xAF", std::string::npos}));         // overlong form

}  // namespace
}  // namespace contentcheck
