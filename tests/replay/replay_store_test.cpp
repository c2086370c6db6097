// The replays folder: numbered files, the last twenty games kept, and every game whose high score stands.
#include "replay/replay_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace trevox {
namespace {

namespace fs = std::filesystem;

Replay Game(const std::string& player, int score, bool finished = true) {
  Replay r;
  r.gameVersion = std::string(ReplayGameVersion());
  r.summary.playerName = player;
  r.summary.difficulty = 1;
  r.summary.score = score;
  r.summary.finished = finished;
  r.frames.resize(3);
  return r;
}

class ReplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs this suite's tests side by side, and each empties its own.
    folder_ = fs::path(TREVOX_TEST_TMP) / "replay_store" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name() / "replays";
    fs::remove_all(folder_.parent_path());
  }
  fs::path folder_;
};

TEST_F(ReplayStoreTest, KeepsTheLastTwentyAndEveryStandingHighScore) {
  // Game 3 holds a high score; the other old ones hold none.
  ReplayStore store(folder_.string(), [](const ReplaySummary& s) { return s.score == 3000; });
  for (int i = 1; i <= 30; ++i) ASSERT_TRUE(store.Save(Game("Ann", i == 3 ? 3000 : i)));
  std::set<uint64_t> kept;
  for (const StoredReplay& r : store.List()) kept.insert(r.summary.sequence);
  std::set<uint64_t> expected = {3};
  for (uint64_t i = 11; i <= 30; ++i) expected.insert(i);
  EXPECT_EQ(kept, expected);
  EXPECT_TRUE(fs::exists(folder_ / "game-000030.replay"));
}

TEST_F(ReplayStoreTest, FindsTheBestAndAnEntrysGame) {
  ReplayStore store(folder_.string(), nullptr);
  StoredReplay found;
  EXPECT_FALSE(store.Best(&found)) << "none yet";
  store.Save(Game("Ann", 500));
  store.Save(Game("Bob", 9000, false));  // closed half-way: no demo, no entry
  store.Save(Game("Bob", 700));
  store.Save(Game("Ann", 500));
  // A damaged file in the folder is passed over and left where it is.
  std::ofstream(folder_ / "game-000099.replay") << "TRVXRPLY broken";
  ASSERT_TRUE(store.Best(&found));
  EXPECT_EQ(found.summary.playerName, "Bob");
  EXPECT_EQ(found.summary.score, 700);
  ASSERT_TRUE(store.FindEntry(1, "Ann", 500, &found));
  EXPECT_EQ(found.summary.sequence, 4u) << "the newest of equal games";
  EXPECT_FALSE(store.FindEntry(2, "Ann", 500, &found)) << "another difficulty's table";
  EXPECT_FALSE(store.FindEntry(1, "Bob", 9000, &found));
  EXPECT_TRUE(fs::exists(folder_ / "game-000099.replay"));
}

}  // namespace
}  // namespace trevox
