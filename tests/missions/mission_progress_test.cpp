// Each player's progress through an own mission: opened level by level by wins, stored beside the saves.
#include "missions/mission_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ini_store.h"
#include "missions/own_mission_game.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Follows a player's count of open levels from a won level to the stored record and back. The
// fixture points the user folders at a state folder of the test's own, so the calls that take no
// path, levelWon and UnlockedLevels, work on records there. The first test goes through those two,
// the second through the entries in memory and their byte form, and the third through loading and
// saving a record whose data cannot be read.
class MissionProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TREVOX_TEST_TMP) / ("mission_progress_" + std::string(::testing::UnitTest::GetInstance()
                                                                                  ->current_test_info()
                                                                                  ->name()));
    // The folder is named after the test and is not removed at the end, so a record left by an
    // earlier run would let Ann start with more than one level open.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    UserFolders folders;
    folders.state = (folder_ / "state").string();
    SetUserFolders(folders);
  }
  void TearDown() override { SetUserFolders(UserFolders{}); }
  OwnMission Mission(std::vector<int> levels) {
    OwnMission m;
    m.name = "castle.txt";
    m.key = "user-castle.txt";
    m.levels = std::move(levels);
    return m;
  }
  fs::path folder_;
};

TEST_F(MissionProgressTest, EachWinOpensTheNextLevelForThatPlayerOnlyAndNothingIsEverClosedAgain) {
  OwnMission m = Mission({5, 2, 9, 4});
  OwnMissionGame game(m);
  EXPECT_EQ(UnlockedLevels(m, "Ann"), 1) << "a new player may start the first level only";
  game.levelWon(5, "Ann");
  EXPECT_EQ(UnlockedLevels(m, "Ann"), 2);
  EXPECT_EQ(UnlockedLevels(m, "Bob"), 1);
  // Progress counts places in the file, not level numbers: 9 is the third of {5, 2, 9, 4}, so
  // winning it opens the fourth.
  game.levelWon(9, "Ann");  // a level further on, as --play may start any
  EXPECT_EQ(UnlockedLevels(m, "Ann"), 4);
  game.levelWon(2, "Ann");
  EXPECT_EQ(UnlockedLevels(m, "Ann"), 4) << "winning an earlier level again closes nothing";
  game.levelWon(4, "Ann");
  EXPECT_EQ(UnlockedLevels(m, "Ann"), 4) << "never more than the file holds";
  game.levelWon(3, "Bob");
  EXPECT_EQ(UnlockedLevels(m, "Bob"), 1) << "a level the file does not hold opens nothing";
  EXPECT_TRUE(fs::exists(folder_ / "state" / "missionrecords" / "user-castle.txt.ini"));

  // The file gets shorter: what was open stays within it.
  EXPECT_EQ(UnlockedLevels(Mission({5, 2}), "Ann"), 2);
}

TEST_F(MissionProgressTest, EntriesRoundTripAndAFullTableDropsItsOldestPlayer) {
  ProgressEntries entries{};
  std::string longName(40, 'n');
  RaiseReached(entries, longName, 3);
  // The lookup is given all 40 characters and still finds the entry, so it has to cut the name the
  // same way as the store does.
  EXPECT_EQ(ReachedLevels(entries, longName), 3) << "names are kept to 31 characters, as in the roster";
  EXPECT_EQ(std::string(entries[0].name), longName.substr(0, 31));
  RaiseReached(entries, longName, 2);
  EXPECT_EQ(ReachedLevels(entries, longName), 3);
  // The long name holds one entry and this loop adds kProgressEntries - 1 more, so the table is
  // exactly full when the newcomer arrives.
  for (int i = 1; i < kProgressEntries; ++i) RaiseReached(entries, "p" + std::to_string(i), i + 1);
  RaiseReached(entries, "newcomer", 5);
  // An unknown player reads as 1, so 1 instead of the earlier 3 shows that the entry is gone.
  EXPECT_EQ(ReachedLevels(entries, longName), 1) << "the oldest made room";
  EXPECT_EQ(ReachedLevels(entries, "p1"), 2);
  EXPECT_EQ(ReachedLevels(entries, "newcomer"), 5);

  uint8_t bytes[kProgressDataSize];
  EncodeProgress(entries, bytes);
  ProgressEntries back = DecodeProgress(bytes);
  for (int i = 0; i < kProgressEntries; ++i) {
    EXPECT_STREQ(back[i].name, entries[i].name);
    EXPECT_EQ(back[i].reached, entries[i].reached);
  }
  // A count without a name belongs to nobody; a name without its terminator keeps 31 characters.
  std::fill(bytes, bytes + sizeof bytes, 0x41);
  back = DecodeProgress(bytes);
  EXPECT_EQ(std::string(back[0].name), std::string(31, 'A'));
  // Empties only the name; the count bytes behind it are still 0x41 and must be ignored.
  bytes[0] = 0;
  EXPECT_EQ(DecodeProgress(bytes)[0].reached, 0u);
}

TEST_F(MissionProgressTest, ADamagedRecordStartsAfreshAndIsKeptBesideTheNewOne) {
  std::string file = MissionRecordFile("user-castle.txt");
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "[PROGRESS]\nData=00FF\n[HIGH SCORES]\nData=1234\n";
  ProgressEntries entries = LoadProgress(file);
  EXPECT_EQ(ReachedLevels(entries, "Ann"), 1);
  RaiseReached(entries, "Ann", 2);
  // Saving puts the new table under Data, so the unreadable text must have moved to DataDamaged by
  // then or it would be lost.
  ASSERT_TRUE(SaveProgress(file, entries));
  EXPECT_EQ(ReachedLevels(LoadProgress(file), "Ann"), 2);
  std::string kept;
  EXPECT_TRUE(ReadIniRaw(file, "PROGRESS", "DataDamaged", &kept));
  EXPECT_EQ(kept, "00FF");
  EXPECT_TRUE(ReadIniRaw(file, "HIGH SCORES", "Data", &kept)) << "the mission's scores stay in the same file";
  EXPECT_EQ(kept, "1234");
}

}  // namespace
}  // namespace trevox
