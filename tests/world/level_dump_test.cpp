// The level dump: one JSON object per made object in creation order, floats that read back exactly, a summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_log.h"
#include "world/level_dump.h"
#include "world/level_reader.h"
#include "world_fixture.h"

namespace trevox {
namespace {

// The raw text of a field's value in one line of flat JSON: a string without its quotes, a number, a literal or
// a bracketed array as written.
std::string field(const std::string& line, const std::string& name) {
  // The quotes and the colon are part of the key, so asking for "x" skips a longer name that
  // merely ends in x. The first match in the line wins.
  std::string key = "\"" + name + "\":";
  size_t at = line.find(key);
  if (at == std::string::npos) return "<missing>";
  at += key.size();
  if (line[at] == '"') {
    std::string out;
    // A backslash is dropped and the character after it taken as it stands, so an escaped quote
    // joins the value instead of ending it.
    for (size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) out += line[i] == '\\' ? line[++i] : line[i];
    return out;
  }
  size_t end = at;
  int depth = 0;
  // A comma ends the value only outside brackets: over [[1,2],[3,4]] the depth goes 1, 2, 1, 2, 1,
  // 0, so none of the three commas inside cuts the array short.
  for (; end < line.size(); ++end) {
    char c = line[end];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (depth == 0 && (c == ',' || c == '}')) break;
  }
  if (line[at] == '[') ++end;
  return line.substr(at, end - at);
}

// A number field read as JSON readers read it (a double), then narrowed to the float it stands for.
float number(const std::string& line, const std::string& name) {
  // An absent field reads as 0, since strtod converts nothing from "<missing>"; to check that a
  // field is there, compare its text through field().
  return static_cast<float>(std::strtod(field(line, name).c_str(), nullptr));
}

std::vector<std::string> dump(const std::string& path, int level) {
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(DumpLevel(path, level, out), 0);
  // The same stream is written and then read, which C allows only with a reposition or a flush in
  // between. The rewind also brings reading back to the first byte.
  std::rewind(out);
  std::vector<std::string> lines;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, out)) {
    std::string line(buf);
    // fgets hands over at most 4095 characters at a time, so a longer line would arrive in pieces
    // and fail here, as would a last line without its newline.
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    lines.push_back(line);
  }
  std::fclose(out);
  return lines;
}

struct KindCase {
  const char* kind;
  const char* cls;
  const char* model;
  int hits;
  bool counted;
};

// The test writes each kind with the variant 7, which stands right before the .x:
// "switchbrick27.x" is switchbrick2 with 7 after it. The two partial kinds share a model but not a
// class, and Transparent has an empty model field, not a missing one. The dump must keep the
// table's order.
const KindCase kKinds[] = {
    {"Usual", "HardBrick", "brick7.x", 1, true},
    {"Hard", "HardBrick", "hardbrick7.x", 2, true},
    {"Bomb", "BombBrick", "bombbrick7.x", 1, true},
    {"Always", "AlwaysBrick", "alwaysbrick7.x", 1, false},
    {"Switch", "SwitchBrick", "switchbrick27.x", 1, true},
    {"3Switch", "TripleSwitchBrick", "switchbrick37.x", 1, true},
    {"Transparent", "TransparentBrick", "", 1, true},
    {"Brother", "BrotherBrick", "brotherbrick17.x", 1, true},
    {"Partial", "PartialBrick", "partialbrick17.x", 1, true},
    {"UPartial", "InvertedPartialBrick", "partialbrick17.x", 1, true},
    {"Animated", "AnimatedBrick", "animatedbrick17.x", 1, true},
    {"LifeSurprise", "SurpriseBrick", "surprisebrick7.x", 2, true},
    {"WallSurprise", "SurpriseBrick", "surprisebrick7.x", 2, true},
};

// What the dump must print for one robot kind. The model is modelBase followed by the robot's own
// name from the level line, so robot and r_Robots give robotr_Robots.x.
struct RobotCase {
  const char* kind;
  const char* cls;
  const char* modelBase;
  float width, height;
  int odds;  // the line says "... 50"; only fire and bomb robots take it, the others keep 200
  int score;
  const char* list;
};

// The kinds come in pairs ending in s and b that differ in size alone. Plain and fire robots are
// expected as pending, okr and bomb robots straight in the robots list.
const RobotCase kRobots[] = {
    {"Robots", "CRobot", "robot", 7, 4, 200, 20, "pending"},
    {"Robotb", "CRobot", "robot", 9, 6, 200, 20, "pending"},
    {"RobotFires", "CRobotFire", "robot-fire", 7, 4, 50, 30, "pending"},
    {"RobotFireb", "CRobotFire", "robot-fire", 9, 6, 50, 30, "pending"},
    {"RobotOkrs", "CRobotOkr", "robot-okr", 7, 3.7f, 200, 20, "robots"},
    {"RobotOkrb", "CRobotOkr", "robot-okr", 12, 6, 200, 20, "robots"},
    {"RobotBombs", "CRobotBomb", "robot-bomb", 7, 3.7f, 50, 30, "robots"},
    {"RobotBombb", "CRobotBomb", "robot-bomb", 12, 6, 50, 30, "robots"},
};

using LevelDumpTest = WorldTest;

TEST_F(LevelDumpTest, EveryKindPrintsInCreationOrderAndReadsBack) {
  std::ostringstream file;
  // The brick of level 1 must not show up in a dump of level 2; the line count below would be one
  // too high if it did.
  file << "LEVEL (1)\n{\nBrick (1, 1) - (1, 1) Usual\n}\nLEVEL (2)\n{\n";
  for (size_t i = 0; i < std::size(kKinds); ++i)
    file << "Brick (" << i << ".3, 17) - (" << i << ".3, 17) " << kKinds[i].kind << " 7\n";
  for (const RobotCase& r : kRobots) file << r.kind << " r_" << r.kind << " 0.3 2 (4.1,15)-(10,15)-(10.7,20) 50\n";
  file << "Brick (2.2, 3) - (8, 3.5) Bomb 4 D:1.5\n}\n";
  writeFile("mission.txt", file.str());

  std::vector<std::string> lines = dump("mission.txt", 2);
  // 13 brick kinds, 8 robot kinds, the moving brick and the summary make 23 lines. This has to be
  // an ASSERT, because the code below indexes up to the last of them.
  ASSERT_EQ(lines.size(), std::size(kKinds) + std::size(kRobots) + 2);
  size_t n = 0;
  for (size_t i = 0; i < std::size(kKinds); ++i, ++n) {
    const KindCase& k = kKinds[i];
    const std::string& line = lines[n];
    EXPECT_EQ(field(line, "type"), "brick") << line;
    EXPECT_EQ(field(line, "class"), k.cls) << line;
    EXPECT_EQ(field(line, "model"), k.model) << line;
    EXPECT_EQ(field(line, "hits"), std::to_string(k.hits)) << line;
    EXPECT_EQ(field(line, "counted"), k.counted ? "true" : "false") << line;
    EXPECT_EQ(field(line, "moving"), "false") << line;
    EXPECT_EQ(field(line, "speed"), "<missing>") << line;
    EXPECT_EQ(number(line, "x"), LevelToPlayfieldX(static_cast<float>(i) + 0.3f)) << line;
    EXPECT_EQ(number(line, "y"), LevelToPlayfieldY(17)) << line;
    EXPECT_EQ(field(line, "z"), "65") << line;
  }
  for (const RobotCase& r : kRobots) {
    const std::string& line = lines[n++];
    EXPECT_EQ(field(line, "type"), "robot") << line;
    EXPECT_EQ(field(line, "kind"), r.kind) << line;
    EXPECT_EQ(field(line, "class"), r.cls) << line;
    EXPECT_EQ(field(line, "name"), std::string("r_") + r.kind) << line;
    EXPECT_EQ(field(line, "model"), std::string(r.modelBase) + "r_" + r.kind + ".x") << line;
    EXPECT_EQ(field(line, "score"), std::to_string(r.score)) << line;
    EXPECT_EQ(field(line, "z"), "65") << line;
    EXPECT_EQ(number(line, "x"), LevelToPlayfieldX(4.1f)) << line;
    EXPECT_EQ(number(line, "speed"), 0.3f) << line;
    EXPECT_EQ(field(line, "hits"), "2") << line;
    EXPECT_EQ(number(line, "odds"), r.odds) << line;
    EXPECT_EQ(number(line, "width"), r.width) << line;
    EXPECT_EQ(number(line, "height"), r.height) << line;
    EXPECT_EQ(field(line, "list"), r.list) << line;
    std::string path = field(line, "path");
    float px[2], py[2];
    // The path holds the two points after the start, which is printed as x and y instead. Fewer
    // than four numbers would leave px and py partly unset, so the test stops here.
    ASSERT_EQ(std::sscanf(path.c_str(), "[[%f,%f],[%f,%f]]", &px[0], &py[0], &px[1], &py[1]), 4) << line;
    EXPECT_EQ(px[1], LevelToPlayfieldX(10.7f)) << line;
    EXPECT_EQ(py[1], LevelToPlayfieldY(20)) << line;
  }
  const std::string& moving = lines[n++];
  EXPECT_EQ(field(moving, "class"), "BombBrick");
  EXPECT_EQ(field(moving, "model"), "bombbrick4.x");
  EXPECT_EQ(field(moving, "moving"), "true");
  EXPECT_EQ(number(moving, "speed"), 1.5f);
  EXPECT_EQ(number(moving, "x"), LevelToPlayfieldX(2.2f));
  float ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(field(moving, "end").c_str(), "[%f,%f]", &ex, &ey), 2) << moving;
  EXPECT_EQ(ex, LevelToPlayfieldX(8));
  EXPECT_EQ(ey, LevelToPlayfieldY(3.5f));

  const std::string& summary = lines[n];
  EXPECT_EQ(field(summary, "type"), "summary");
  EXPECT_EQ(field(summary, "bricks"), std::to_string(std::size(kKinds) + 1));
  EXPECT_EQ(field(summary, "robots"), std::to_string(std::size(kRobots)));
  EXPECT_EQ(field(summary, "bricksToDestroy"), std::to_string(std::size(kKinds)));  // all but the always-brick
  EXPECT_EQ(GetWorld(), world_.get()) << "the dump's own world is gone again";
}

TEST_F(LevelDumpTest, UnopenableFilePrintsNothingAndFailsWithOneLine) {
  testing::internal::CaptureStderr();
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(DumpLevel("no/such/mission.txt", 1, out), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::ftell(out), 0);  // no summary of an empty level that is no level
  std::fclose(out);
  EXPECT_EQ(err, "trevox: cannot open mission file no/such/mission.txt: No such file or directory\n");
}

// The dump is a designer's tool: its findings go to the terminal, app.log is not touched and no model is loaded.
TEST_F(LevelDumpTest, WritesNoLogAndTellsRefusedLinesOnTheTerminalFolded) {
  std::string file = "LEVEL (1)\n{\nBrick (1, 20) - (1, 20) Usual\n";
  for (int i = 0; i < 5; ++i) file += "Brick (1, 30) - (1, 30) Usual\n";
  file += "}\n";
  writeFile("mission.txt", file);
  writeFile("app.log", "before\n");
  testing::internal::CaptureStderr();
  std::vector<std::string> lines = dump("mission.txt", 1);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(lines.size(), 2u);  // the one brick and the summary
  EXPECT_EQ(readLog(), "before\n");
  EXPECT_EQ(err,
            "trevox: line 4: a brick outside the walls; the line is refused: Brick (1, 30) - (1, 30) Usual\n"
            "trevox: line 5: a brick outside the walls; the line is refused: Brick (1, 30) - (1, 30) Usual\n"
            "trevox: line 6: a brick outside the walls; the line is refused: Brick (1, 30) - (1, 30) Usual\n"
            "trevox: a brick outside the walls: \u2026 and 2 more like it\n");
  Log("after");  // the log is back for the game
  EXPECT_EQ(readLog(), "before\nafter\n");
}

TEST(FloatText, ShortestTextReadsBackAsTheSameFloat) {
  // The samples take in whole and converted coordinates, a tiny value and one near the largest
  // float. -0.0f equals 0.0f under ==, so its sign is not checked.
  for (float v : {55.0f, LevelToPlayfieldX(1.3f), LevelToPlayfieldY(-2.7f), 0.1f, 3.7f, -0.0f, 1e-30f, 3.4e38f}) {
    std::string text = FloatText(v);
    EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), v) << text;
  }
}

}  // namespace
}  // namespace trevox
