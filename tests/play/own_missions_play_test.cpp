// The player's own missions in the built game: a file in the player's missions folder offered on the welcome
// screen, chosen with keys and the mouse, played level by level, and its scores kept in a table of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/record_bytes.h"
#include "support/run_game.h"
#include "support/screen_shot.h"
#include "support/trace_lines.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTiny =
    "// two small levels\n"
    "LEVEL (1)\n{\nDefaultTime (60)\nBrick (8, 12) - (10, 12) Usual\nBrick (4, 4) - (5, 4) Stone\n}\n"
    "LEVEL (2)\n{\nBrick (9, 12) - (9, 12) Usual\n}\n";

// The lock's dimmed red cross, not the highlighted font's orange.
bool Cross(int r, int g, int b) { return r > 80 && r > b + 50 && g < 60; }
// The padlock over a level not yet open: its gold body.
bool Lock(int r, int g, int b) { return r > 90 && r > b + 60 && g > 50 && g < r; }
bool Green(int r, int g, int b) { return g > 150 && r < 80 && b < 80; }  // the selection frame
bool Tile(int r, int g, int b) { return b > r + 15 && b > 35 && b < 80 && r < 40; }  // a tile's dark blue

class OwnMissionsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("own_missions_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    missions_ = folder_ / "data-home" / "trevox" / "missions";
    fs::create_directories(missions_);
    std::ofstream(missions_ / "tiny.txt") << kTiny;
    std::ofstream(missions_ / "empty.txt") << "// nothing here yet\n";
    // Short intermissions: the paddle leaves at once, so a two-level game takes little time.
    std::ofstream(folder_ / "config.ini") << "[GAMEPLAY]\nDeviceFlyAway=0.6\nIntermission=0.5\n";
  }
  test::GameRun Run(const std::string& args, const std::string& script) {
    std::ofstream(folder_ / "script.txt") << script;
    fs::remove(folder_ / "trace.jsonl");
    return test::RunExecutable(folder_, std::string(TREVOX_GAME_DIR) + "/trevox",
                               "--data '" + folder_.string() + "' --headless --fixed-step 0.02 --seed 5 "
                               "--trace trace.jsonl --script script.txt " + args,
                               600, "XDG_DATA_HOME='" + (folder_ / "data-home").string() + "'");
  }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }
  std::string Log() const { return test::ReadFile(folder_ / "app.log"); }
  // The levels loaded from the own mission file, in order.
  std::vector<int> OwnLevelsLoaded() const {
    std::vector<int> levels;
    for (const std::string& line : test::TraceEvents(Trace(), "levelLoaded"))
      if (test::TraceField(line, "file") == (missions_ / "tiny.txt").string())
        levels.push_back(std::stoi(test::TraceField(line, "level")));
    return levels;
  }
  std::vector<std::string> Screens() const {
    std::vector<std::string> out;
    for (const std::string& line : test::TraceEvents(Trace(), "screen")) out.push_back(test::TraceField(line, "screen"));
    return out;
  }
  fs::path folder_, missions_;
};

std::string Press(int frame, const std::string& key) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 2) + " key up " + key + "\n";
}
std::string Click(int frame, float x, float y) {
  return std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " mouse down left\n" + std::to_string(frame + 3) + " mouse up left\n";
}

TEST_F(OwnMissionsPlayTest, AMissionInThePlayersFolderIsOfferedPlaysLevelByLevelAndKeepsItsOwnScores) {
  std::string script = Press(30, "VK_RETURN") + Press(40, "VK_RETURN") +  // the roster's "New Player"
                       "50 key down VK_SHIFT\n" + Press(52, "A") + "52 text A\n55 key up VK_SHIFT\n" + Press(58, "N") +
                       "58 text n\n" + Press(62, "N") + "62 text n\n" + Press(70, "VK_RETURN") + Press(80, "VK_RETURN") +  // Ann on the welcome screen
                       Press(90, "VK_TAB");
  for (int i = 0; i < 10; ++i) script += Press(96 + 4 * i, "VK_DOWN");  // past the nine episodes to tiny.txt
  script += "150 screenshot welcome.png\n" + Click(156, 0.65f, 0.8f) +  // the tile opens its levels
            "166 screenshot panel.png\n" + Click(170, 0.3125f, 0.38f) +  // level 2: locked
            Press(180, "VK_LEFT") + Press(186, "VK_RETURN") +              // level 1 plays
            "1900 key down VK_RETURN\n2000 screenshot scores.png\n2010 quit\n";
  test::GameRun first = Run("--autopilot", script);
  ASSERT_EQ(first.exitCode, 0) << first.output;

  std::vector<std::string> screens = Screens();
  std::vector<std::string> want = {"PlayerSelect", "Welcome", "Game", "HighScores"};
  size_t next = 0;
  for (const std::string& s : screens)
    if (next < want.size() && s == want[next]) ++next;
  EXPECT_EQ(next, want.size()) << Trace().substr(0, 3000);
  EXPECT_EQ(OwnLevelsLoaded(), (std::vector<int>{1, 2})) << "level 1, then the next level of the file";
  bool sorry = false;
  for (const std::string& line : test::TraceEvents(Trace(), "sound"))
    sorry = sorry || (test::TraceField(line, "file") == "sorry.wav" && std::stoi(test::TraceField(line, "frame")) >= 170 &&
                      std::stoi(test::TraceField(line, "frame")) < 180);
  EXPECT_TRUE(sorry) << "the locked level refuses to start";

  // The row under the grid: tiny.txt framed as selected, the empty file behind the lock's cross.
  test::Shot welcome;
  welcome.Load(folder_ / "welcome.png");
  ASSERT_EQ(welcome.width, 1152);
  EXPECT_GT(welcome.CountAround(0.65f, 0.8f, 80, 20, Tile), 1500);
  EXPECT_GT(welcome.CountAround(0.65f, 0.8f - 0.0425f, 90, 3, Green), 200) << "the selection frame over tiny.txt";
  EXPECT_GT(welcome.CountAround(0.45f, 0.8f + 0.02f, 60, 8, Cross), 60) << "the empty file is locked";
  EXPECT_LT(welcome.CountAround(0.65f, 0.8f + 0.02f, 60, 8, Cross), 10);
  // The panel: level 1 framed, level 2 locked.
  test::Shot panel;
  panel.Load(folder_ / "panel.png");
  EXPECT_GT(panel.CountAround(0.2375f, 0.38f - 0.04f, 30, 3, Green), 60);
  // The padlock's body under level 2's number; nothing of it on the open level 1.
  EXPECT_GT(panel.CountAround(0.3125f, 0.38f + 0.01f, 10, 8, Lock), 15);
  EXPECT_LT(panel.CountAround(0.2375f - 0.015f, 0.38f + 0.01f, 5, 4, Lock), 3);

  // Ann may now start level 2 too; the score went to the mission's own table, not to scores.ini's.
  std::string records = test::ReadFile(folder_ / "missionrecords" / "user-tiny.txt.ini");
  std::vector<uint8_t> progress = test::RecordBytes(records, "PROGRESS");
  ASSERT_EQ(progress.size(), 64u * 36u) << records;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(progress.data())), "Ann");
  EXPECT_EQ(test::U32At(progress, 32), 2u);
  std::vector<uint8_t> table = test::RecordBytes(records, "HIGH SCORES");
  ASSERT_EQ(table.size(), 1080u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.data() + 10 * 36)), "Ann") << "first on Normal";
  uint32_t firstScore = test::U32At(table, 10 * 36 + 32);
  EXPECT_GT(firstScore, 200u);
  std::vector<uint8_t> shipped = test::RecordBytes(test::ReadFile(folder_ / "scores.ini"), "HIGH SCORES");
  ASSERT_EQ(shipped.size(), 1080u);
  EXPECT_EQ(std::count(shipped.begin(), shipped.end(), 0), 1080) << "the three missions' tables are untouched";

  // A second run starts level 2 straight away; its smaller score ranks below the first one's.
  test::GameRun second = Run("--autopilot --play '" + (missions_ / "tiny.txt").string() + "' 2 1",
                             "1000 key down VK_RETURN\n1100 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(OwnLevelsLoaded(), (std::vector<int>{2}));
  EXPECT_NE(Log().find("Mission tiny.txt: the score"), std::string::npos) << Log().substr(0, 2000);
  EXPECT_NE(Log().find("takes rank 2 of its table"), std::string::npos);
  table = test::RecordBytes(test::ReadFile(folder_ / "missionrecords" / "user-tiny.txt.ini"), "HIGH SCORES");
  ASSERT_EQ(table.size(), 1080u);
  EXPECT_EQ(test::U32At(table, 10 * 36 + 32), firstScore) << "the first run's score is kept";
  EXPECT_GT(test::U32At(table, 11 * 36 + 32), 0u);
  EXPECT_LT(test::U32At(table, 11 * 36 + 32), firstScore);
}

TEST_F(OwnMissionsPlayTest, PlayAFileStartsItsLevelAndLogsTheLinesItSkips) {
  test::GameRun run = Run("--play data-home/trevox/missions/tiny.txt 1 1 --frames 5", "");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Screens().front(), "Game");
  std::vector<std::string> loaded = test::TraceEvents(Trace(), "levelLoaded");
  ASSERT_FALSE(loaded.empty());
  EXPECT_EQ(test::TraceField(loaded[0], "file"), (missions_ / "tiny.txt").string());
  EXPECT_EQ(test::TraceField(loaded[0], "level"), "1");
  EXPECT_EQ(test::TraceField(loaded[0], "bricks"), "3") << "the readable lines play";
  EXPECT_NE(Log().find("Mission tiny.txt, line 6: unknown brick kind \"Stone\""), std::string::npos)
      << Log().substr(0, 2000);

  struct Bad {
    std::string args, says;
  };
  const Bad bad[] = {{"--play gone.txt 1 1", "cannot be read"},
                     {"--play data-home/trevox/missions/empty.txt 1 1", "holds no level"},
                     {"--play data-home/trevox/missions/tiny.txt 3 1", "holds no level 3"}};
  for (const Bad& b : bad) {
    test::GameRun failed = Run(b.args + " --frames 5", "");
    EXPECT_NE(failed.exitCode, 0) << b.args;
    EXPECT_NE(failed.output.find(b.says), std::string::npos) << b.args << ": " << failed.output;
  }
}

}  // namespace
}  // namespace trevox
