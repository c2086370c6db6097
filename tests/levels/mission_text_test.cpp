// Mission text read as the level loader reads it, and written back with the same meaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/mission_text.h"
#include "support/run_game.h"
#include "world/level_reader.h"

namespace trevox::levels {
namespace {

// What the loader's reader makes of a level, as text that compares exactly (floats by their bits' shortest text).
class Recorder : public LevelSink {
 public:
  // End and speed are written only for a moving brick. Structured fills them in for each brick,
  // and what they hold for a standing one must not decide the comparison.
  bool onBrick(const BrickPlacement& b) override {
    out += "brick " + b.kind + "/" + b.variant + " " + NumberText(b.x) + " " + NumberText(b.y);
    if (b.moving) out += " moving " + NumberText(b.endX) + " " + NumberText(b.endY) + " " + NumberText(b.speed);
    out += "\n";
    return true;
  }
  // Pairs pathX with pathY by index, so both lists must be of the same length.
  void onRobot(const RobotSpec& r) override {
    out += "robot " + r.kind + "/" + r.name + " " + NumberText(r.speed) + " " + std::to_string(r.hits) + " " +
           NumberText(r.x) + " " + NumberText(r.y) + " odds " + std::to_string(r.odds);
    for (size_t i = 0; i < r.pathX.size(); ++i) out += " " + NumberText(r.pathX[i]) + "," + NumberText(r.pathY[i]);
    out += "\n";
  }
  // One line for each brick or robot in the order of the calls, so a difference in order shows as
  // well.
  std::string out;
};

// Gives an empty text when the level makes nothing; the caller has to tell that apart from a
// match.
std::string Loaded(const std::string& text, int level) {
  Recorder r;
  ReadLevelText(text, level, r);
  return r.out;
}

// The same from the structure read here, the first block of each number as the loader takes it.
std::string Structured(const MissionText& mission, int level) {
  Recorder r;
  for (const LevelBlock& block : mission.levels) {
    if (block.number != level) continue;
    for (const BodyItem& item : block.items) {
      // One line of a mission can make several bricks, each with an entry here. The item's type is
      // not asked, so any bricks it holds are counted.
      for (const LevelBrick& b : item.bricks) {
        BrickPlacement p;
        p.kind = b.kind;
        p.variant = b.variant;
        // The structure keeps the numbers of the mission's grid, while the loader hands out
        // playfield positions; they must be converted before they can be compared.
        p.x = PlayfieldX(b.x);
        p.y = PlayfieldY(b.y);
        p.moving = b.moving;
        p.endX = PlayfieldX(b.endX);
        p.endY = PlayfieldY(b.endY);
        p.speed = b.speed;
        r.onBrick(p);
      }
      if (item.type == BodyItem::Type::Robot) {
        RobotSpec s;
        s.kind = item.robot.kind;
        s.name = item.robot.name;
        s.speed = item.robot.speed;
        s.hits = item.robot.hits;
        s.x = PlayfieldX(item.robot.x);
        s.y = PlayfieldY(item.robot.y);
        // A robot line without odds counts as 200. Of the two alike "RobotFireb alpha" lines in
        // kTricky, the first gives 50 and the second 200.
        s.odds = item.robot.odds.value_or(200);
        for (const LevelPoint& p : item.robot.path) {
          s.pathX.push_back(PlayfieldX(p.x));
          s.pathY.push_back(PlayfieldY(p.y));
        }
        r.onRobot(s);
      }
    }
    break;
  }
  return r.out;
}

// Reads from the source tree, so these tests need no game folder.
std::string Shipped(int mission) {
  return test::ReadFile(std::string(TREVOX_SOURCE_DIR) + "/data/Levels/mission" + std::to_string(mission) + ".txt");
}

// Lines that test the grammar's corners: reversed and half-step rows, variants and motion words, a D inside a
// variant, robots with and without path and odds, a path that stops reading, numbers the C library reads.
const char* const kTricky =
    "// leading comment\n"
    "LEVEL (1)\n"
    "{\n"
    "DefaultTime (45.5)\n"
    "Instruction \"Mind the gap\"\n"
    "Brick (5, 3) - (1, 7) Usual\n"
    "Brick (1.5, 3) - (3, 3) Hard\n"
    "Brick (2, 3) - (8, 3) Usual D:0.5\n"
    "Brick (2, 3) - (8, 3) Bomb 4 D:1\n"
    "Brick (2, 3) - (8, 3) Bomb 4\n"
    "Brick (2, 4) - (3, 4) Usual xD\n"
    "Brick (2, 4) - (3, 4) Usual 4D D:2\n"
    "Brick(0.3,5)-(3.3,5) Switch 7 extra words\n"
    "Brick (2, 3) - (4, 3) Stone\n"
    "  // indented comment\n"
    "\n"
    "RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20) 50\n"
    "RobotFireb alpha 0.3 2 (4,15)-(10,15)-(10,20)\n"
    "Robots s 0.25 1 (4,15)\n"
    "RobotBombs s -0.4 3 (4,15)x 70\n"
    "RobotOkrs s 0.3 2 (4,15)-(6,15) -(8,15)\n"
    "Robotb b 1e-1 2 ( 4 , 15 )-(6,15)junk\n"
    "} trailing\n"
    "LEVEL (2)\n"
    "{\n"
    "Brick (1, 10) - (3, 10) 3Switch\n"
    "Brick (4, 10) - (4, 10) 3Switch\n"
    "Brick (5, 10) - (5, 10) 3Switch 2\n"
    "}\n"
    "// the end\n";

TEST(MissionText, ReadsEveryLevelAsTheLoaderDoes) {
  for (const std::string& text : {Shipped(1), Shipped(2), Shipped(3), std::string(kTricky)}) {
    MissionText mission = ReadMissionText(text);
    // With no levels the loop below would compare nothing and pass.
    ASSERT_FALSE(mission.levels.empty());
    for (const LevelBlock& block : mission.levels) {
      std::string loaded = Loaded(text, block.number);
      // Two empty results would be equal too, so the loader must have made something.
      EXPECT_FALSE(loaded.empty()) << block.number;
      EXPECT_EQ(Structured(mission, block.number), loaded) << "level " << block.number;
    }
  }
}

TEST(MissionText, WritingBackKeepsWhatEveryLevelMakes) {
  for (const std::string& text : {Shipped(1), Shipped(2), Shipped(3), std::string(kTricky)}) {
    MissionText mission = ReadMissionText(text);
    // The written text may differ from the original in its layout, so the two are compared by what
    // the loader makes of them.
    std::string written = WriteMissionText(mission);
    for (const LevelBlock& block : mission.levels)
      EXPECT_EQ(Loaded(written, block.number), Loaded(text, block.number)) << "level " << block.number;
    // A second round changes nothing more.
    EXPECT_EQ(WriteMissionText(ReadMissionText(written)), written);
  }
}

TEST(MissionText, KeepsCommentsTimeAndInstructionWithTheirLevel) {
  MissionText mission = ReadMissionText(kTricky);
  ASSERT_EQ(mission.levels.size(), 2u);
  const LevelBlock& first = mission.levels[0];
  EXPECT_EQ(first.leading, std::vector<std::string>{"// leading comment"});
  EXPECT_EQ(first.headerLine, 2);
  // Both are optional, so the test stops here rather than read a value that is not there.
  ASSERT_TRUE(first.defaultTime && first.instruction);
  // 45.5 has an exact value as a float, so a plain comparison will do.
  EXPECT_EQ(*first.defaultTime, 45.5f);
  EXPECT_EQ(*first.instruction, "Mind the gap");
  // Comments after the last closing brace belong to no level and are kept by the mission itself.
  EXPECT_EQ(mission.trailing, std::vector<std::string>{"// the end"});
  // The pieces that span a line break also check the order. The row "(5, 3) - (1, 7)" comes back
  // as "(1, 3) - (5, 3)": ends sorted, and the height taken from its first point.
  std::string written = WriteMissionText(mission);
  // The line with the kind Stone must survive as well, although the checker calls that kind
  // unknown.
  for (const char* kept : {"// leading comment\nLEVEL (1)", "  // indented comment\n", "Brick (2, 3) - (4, 3) Stone",
                           "Instruction \"Mind the gap\"", "DefaultTime (45.5)", "}\n// the end\n"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept;
  // Rows are one line again; a brick that moves has its own.
  EXPECT_NE(written.find("Brick (1, 3) - (5, 3) Usual\n"), std::string::npos) << written;
  // The row from 1 to 3 and the single brick at 4 are alike and become one row. The brick at 5 has
  // the variant 2 and stays apart.
  EXPECT_NE(written.find("Brick (1, 10) - (4, 10) 3Switch\n"), std::string::npos) << written;
}

TEST(MissionText, NotesTheLinesTheLoaderSkips) {
  MissionText mission = ReadMissionText(
      "junk before\nLEVEL (1)\n{\nBrick (1, 2) Usual\nbrick (1, 2) - (2, 2) Usual\nDefaultTime 90\n"
      "Instruction no quotes\nRobots s 0.3\nLEVEL (2)\n{\n}\nLEVEL x\n");
  std::vector<std::pair<int, std::string>> expected = {
      {1, "outside any level"}, {4, "two points and a kind"}, {5, "\"brick\" is no level keyword"},
      {6, "DefaultTime needs"}, {7, "between double quotes"}, {8, "a robot line needs"},
      {9, "level 1 has no closing"}, {12, "not a level header"}};
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(mission.notes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(mission.notes[i].line, expected[i].first) << mission.notes[i].message;
    EXPECT_NE(mission.notes[i].message.find(expected[i].second), std::string::npos) << mission.notes[i].message;
  }
}

TEST(MissionText, StopsAtANulByte) {
  std::string text = "LEVEL (1)\n{\nBrick (1, 2) - (1, 2) Usual\n";
  // The length is given because a string made from the literal alone would end at the NUL: 27
  // characters of text, the NUL and the line break make 29.
  text += std::string("Brick (2, 2) - (2, 2) Usual\0\n", 29);
  MissionText mission = ReadMissionText(text);
  EXPECT_TRUE(mission.notText);
  ASSERT_FALSE(mission.notes.empty());
  // The first three lines are in order, so the last note must point at the fourth, where the NUL
  // stands.
  EXPECT_EQ(mission.notes.back().line, 4);
}

}  // namespace
}  // namespace trevox::levels
