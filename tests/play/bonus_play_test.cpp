// A whole game over a mission of every bonus kind: each capsule is released, caught and does what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Runs the game once on a prepared folder and checks the JSON trace it leaves, one event to a
// line. The fixture builds the folder, the test starts the game with the autopilot, and Lines()
// and Field() pick events and values out of the text by plain string search. The kinds released
// are compared with the full set first; then the trace is followed in order to check what the
// catches changed.
std::vector<std::string> Lines(const std::string& text, const std::string& type) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line))
    if (line.find("\"type\":\"" + type + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

// The text of a JSON field of one trace line ("kind" -> "Life", "lives" -> "6").
std::string Field(const std::string& line, const std::string& name) {
  size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return "";
  // Skips the name, its two quotes and the colon, hence 3. A missing field has already returned an
  // empty string, on which std::stoi in the callers throws.
  at += name.size() + 3;
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}", at) - at);
}

int Frame(const std::string& line) { return std::stoi(Field(line, "frame")); }

class BonusPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TREVOX_TEST_TMP) / "play_bonus_kinds";
    // Clears what an earlier run left, so that an old trace is never read. The links made below
    // are removed, but not the game data they point to.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Levels");
    for (const char* entry : {"Graphics", "Sound", "Resources", "language.ini"}) {
      fs::path target = fs::path(TREVOX_GAME_DIR) / entry;
      if (fs::exists(target)) fs::create_symlink(target, folder_ / entry);
    }
    fs::copy_file(fs::path(TREVOX_SOURCE_DIR) / "tests/play/fixtures/bonus_kinds.txt", folder_ / "Levels/mission1.txt");
    // A brisk fly-away between the two levels keeps the run short; play itself keeps every default.
    std::ofstream(folder_ / "config.ini") << "[GAMEPLAY]\nDeviceFlyAway=0.5\n";
  }
  fs::path folder_;
};

TEST_F(BonusPlayTest, EveryKindIsReleasedCaughtAndTakesEffect) {
  test::GameRun run = test::RunGame(folder_,
                                    "--data '" + folder_.string() +
                                        "' --headless --fixed-step 0.02 --seed 5 --play 1 1 1 --autopilot --frames 3500"
                                        " --trace trace.jsonl",
                                    600);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = test::ReadFile(folder_ / "trace.jsonl");
  const std::set<std::string> kinds = {"Life", "Slow",   "Fast",     "3",      "7",       "Small",  "Big",   "UsualBall",
                                       "Plasma", "FireBall", "Bullet", "Missile", "SuperMissile", "Magnet", "Shield", "Wall"};
  std::map<std::string, std::string> caught;  // kind -> its bonusCaught line
  std::set<std::string> released;
  for (const std::string& line : Lines(trace, "bonusReleased")) {
    released.insert(Field(line, "kind"));
    EXPECT_FALSE(Field(line, "x").empty());
    EXPECT_FALSE(Field(line, "y").empty());
  }
  for (const std::string& line : Lines(trace, "bonusCaught")) caught.emplace(Field(line, "kind"), line);
  EXPECT_EQ(released, kinds) << "every surprise brick releases its own kind";
  EXPECT_GE(caught.size(), 14u) << "the autopilot fetches what it can and the rest falls onto the paddle";
  // Past the fixture's two levels the run may go on through empty ones, each won as it starts.
  ASSERT_GE(Lines(trace, "levelComplete").size(), 2u) << "both levels of the fixture are won";
  // A ball of a multi-ball may slip past now and then; the last one never does, so no life is lost.
  for (const std::string& line : Lines(trace, "lives")) EXPECT_GE(std::stoi(Field(line, "lives")), 5) << line;

  // What each catch left behind. The paddle's size steps from the size it had, which a served ball resets.
  const std::map<std::string, std::pair<std::string, std::string>> effect = {
      {"Bullet", {"weapon", "1"}},       {"Missile", {"weapon", "2"}},    {"SuperMissile", {"weapon", "3"}},
      {"Magnet", {"magnet", "1"}},       {"Shield", {"shield", "1"}},     {"Wall", {"bottomWall", "true"}},
      {"UsualBall", {"ballKind", "0"}},  {"FireBall", {"ballKind", "1"}}, {"Plasma", {"ballKind", "2"}},
  };
  int width = 15;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"mode\":\"ModeNewBall\"") != std::string::npos) width = 15;
    if (line.find("\"type\":\"bonusCaught\"") == std::string::npos) continue;
    std::string kind = Field(line, "kind");
    if (kind == "Small") width = width == 20 ? 15 : 11;
    if (kind == "Big") width = width == 11 ? 15 : 20;
    EXPECT_EQ(std::stoi(Field(line, "paddleWidth")), width) << line;
    auto it = effect.find(kind);
    if (it != effect.end()) {
      EXPECT_EQ(Field(line, it->second.first), it->second.second) << line;
    }
  }
  ASSERT_TRUE(caught.count("Life"));
  int livesAfter = std::stoi(Field(caught["Life"], "lives"));
  EXPECT_EQ(livesAfter, 6) << "a life on top of the five of normal difficulty";
  for (const char* split : {"3", "7"}) {
    if (!caught.count(split)) continue;
    int balls = std::stoi(Field(caught[split], "balls")), waiting = std::stoi(Field(caught[split], "pendingSplit"));
    EXPECT_TRUE(balls >= std::stoi(split) || waiting > 0) << caught[split];
  }
  // Every catch scores its 5 points in the same frame, before the effect is reported.
  std::vector<std::string> lines = Lines(trace, "score");
  for (const auto& [kind, line] : caught) {
    size_t at = trace.find(line);
    size_t score = trace.rfind("\"points\":5,", at);
    ASSERT_NE(score, std::string::npos) << kind;
    size_t start = trace.rfind('\n', score) + 1;
    EXPECT_EQ(Frame(trace.substr(start, trace.find('\n', start) - start)), Frame(line)) << kind;
  }
  // An armed paddle fires: shots follow the first weapon caught.
  int armed = 1 << 30;
  for (const char* weapon : {"Bullet", "Missile", "SuperMissile"})
    if (caught.count(weapon)) armed = std::min(armed, Frame(caught[weapon]));
  ASSERT_LT(armed, 1 << 30) << "no weapon caught";
  int shotsAfter = 0;
  for (const std::string& shot : Lines(trace, "shot")) shotsAfter += Frame(shot) > armed;
  EXPECT_GT(shotsAfter, 10);
}

}  // namespace
}  // namespace trevox
