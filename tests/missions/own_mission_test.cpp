// Own mission files found in their folders and read into their levels, and the order a game plays them in.
#include "missions/own_mission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "missions/own_mission_game.h"
#include "world/own_mission_play.h"
#include "platform/user_folders.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Covers mission files from the text on disk to the order their levels are played in, and the keys
// and names that keep their records apart. The fixture makes a fresh folder with "user" and "game"
// inside it, and Write puts a file there and returns the path that the readers take. Level order
// is checked twice, in the list that was read and in the steps OwnMissionGame makes through it.
// The last two tests use no files and call SafeRecordName and OwnMissionStage directly.
class OwnMissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TREVOX_TEST_TMP) / ("own_mission_" + std::string(::testing::UnitTest::GetInstance()
                                                                            ->current_test_info()
                                                                            ->name()));
    fs::remove_all(folder_);
    // Write creates no folders, and its stream would fail without a word if these two were not
    // there first.
    fs::create_directories(folder_ / "user");
    fs::create_directories(folder_ / "game");
    UserFolders folders;
    folders.state = (folder_ / "state").string();
    SetUserFolders(folders);
  }
  void TearDown() override { SetUserFolders(UserFolders{}); }
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends and zero bytes as given. The temporary stream closes at the end
    // of the statement, so the file is complete before its path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return (folder_ / name).string();
  }
  fs::path folder_;
};

constexpr const char* kMission =
    "// three levels, out of order, one twice\n"
    "LEVEL (3)\n{\nBrick (1, 1) - (2, 1) Usual\n}\n"
    "LEVEL (1)\n{\nBrick (4, 4) - (5, 4) Stone\nBrick (1, 1) - (1, 1) Hard\n}\n"
    "LEVEL (3)\n{\n}\n"
    "LEVEL (7)\n{\nBrick (1, 1) - (1, 1) Usual\n}\n";

TEST_F(OwnMissionTest, LevelsComeInFileOrderOnceEachAndSkippedLinesKeepTheirNumbers) {
  OwnMission m = ReadOwnMission(Write("user/castle.txt", kMission), "castle.txt", "user");
  EXPECT_TRUE(m.playable());
  // The second LEVEL (3) adds no entry, and level 3 keeps the place where it first appeared.
  EXPECT_EQ(m.levels, (std::vector<int>{3, 1, 7}));
  ASSERT_EQ(m.skipped.size(), 1u);
  EXPECT_EQ(m.skipped[0].rfind("line 8: ", 0), 0u) << m.skipped[0];
  EXPECT_NE(m.skipped[0].find("Stone"), std::string::npos);
  EXPECT_EQ(m.position(7), 2);
  EXPECT_EQ(m.position(2), -1);

  OwnMissionGame game(m);
  int next = 0;
  ASSERT_TRUE(game.nextLevel(3, &next));
  EXPECT_EQ(next, 1);
  ASSERT_TRUE(game.nextLevel(1, &next));
  EXPECT_EQ(next, 7);
  EXPECT_FALSE(game.nextLevel(7, &next)) << "the last level completes the game";
  EXPECT_FALSE(game.nextLevel(2, &next)) << "a level the file does not hold has no next";
}

TEST_F(OwnMissionTest, EmptyBinaryAndMissingFilesCannotBePlayed) {
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  // The length 15 in the binary case is 12 characters of text and three zero bytes; without it the
  // string would end before the first zero and hold plain text only.
  const Case cases[] = {
      {"empty.txt", "", "Mission empty"},
      {"nolevel.txt", "// just a comment\nBrick (1, 1) - (2, 1) Usual\n", "Mission empty"},
      {"binary.txt", std::string("LEVEL (1)\n{\n\0\0\0", 15), "Mission unreadable"},
  };
  for (const Case& c : cases) {
    OwnMission m = ReadOwnMission(Write(c.name, c.text), c.name, "user");
    EXPECT_FALSE(m.playable()) << c.name;
    EXPECT_EQ(m.problem, c.problem) << c.name;
  }
  OwnMission missing = ReadOwnMission((folder_ / "gone.txt").string(), "gone.txt", "user");
  EXPECT_EQ(missing.problem, "Mission unreadable");
}

TEST_F(OwnMissionTest, BothFoldersAreListedPlayersFirstWithKeysThatTellThemApart) {
  Write("user/b.txt", kMission);
  Write("user/a.txt", "");
  Write("user/notes.md", kMission);
  Write("game/b.txt", kMission);
  // The folder "none" was never created, and listing has to pass over it and still return the
  // others.
  std::vector<OwnMission> found =
      FindOwnMissions({(folder_ / "user").string(), (folder_ / "game").string(), (folder_ / "none").string()});
  // These are a.txt and b.txt from "user" and b.txt from "game"; notes.md holds a playable mission
  // too and is left out for its name alone.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "a.txt");
  EXPECT_FALSE(found[0].playable()) << "listed, to be shown greyed";
  EXPECT_EQ(found[1].name, "b.txt");
  EXPECT_EQ(found[2].name, "b.txt");
  EXPECT_EQ(found[2].path, (folder_ / "game" / "b.txt").string());
  EXPECT_NE(found[1].key, found[2].key);

  // Named on the command line, a file in a folder is the mission listed there: the same records.
  OwnMission named = ReadMissionFile((folder_ / "user" / "." / "b.txt").string(),
                                     {(folder_ / "user").string(), (folder_ / "game").string()});
  // The "." in the path makes its text differ from the listed one, so the key must not depend on
  // how the path is spelled.
  EXPECT_EQ(named.key, found[1].key);
  // This copy lies in the parent of "user", outside the folders given, so its key must match
  // neither listed b.txt.
  OwnMission elsewhere = ReadMissionFile(Write("b.txt", kMission), {(folder_ / "user").string()});
  EXPECT_NE(elsewhere.key, found[1].key);
  EXPECT_NE(elsewhere.key, found[2].key);
}

TEST(SafeRecordNameTest, NamesStayInsideTheirFolderAndApart) {
  EXPECT_EQ(SafeRecordName("user-castle.txt"), "user-castle.txt");
  std::set<std::string> seen;
  // Replacing each bad character by an underscore would turn "a/b", "a b" and "a\b" into "a_b",
  // and cutting the two long names would drop the last character, the only one that differs.
  for (const char* name : {"../../etc/passwd", "..", ".hidden", "a/b", "a_b", "a b", "a\\b", "\xC3\xA4.txt",
                           "user-" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1",
                           "user-" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx2"}) {
    std::string safe = SafeRecordName(name);
    EXPECT_EQ(safe.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_"),
              std::string::npos)
        << name;
    EXPECT_NE(safe[0], '.') << name;
    EXPECT_LE(safe.size(), 73u) << name;
    EXPECT_TRUE(seen.insert(safe).second) << name << " gives the same name as another: " << safe;
  }
}

TEST(OwnMissionStageTest, ThemesFollowTheLevelNumberAndBeginAgainPastThirty) {
  // The expected stages change every ten levels and repeat after thirty: 45 counts like 15 and
  // gives 2, 100 counts like 10 and gives 1. Zero and negative numbers give 1.
  const int levels[] = {1, 10, 11, 20, 21, 30, 31, 45, 61, 100, 0, -7};
  const int stages[] = {1, 1, 2, 2, 3, 3, 1, 2, 1, 1, 1, 1};
  for (size_t i = 0; i < std::size(levels); ++i) EXPECT_EQ(OwnMissionStage(levels[i]), stages[i]) << levels[i];
}

}  // namespace
}  // namespace trevox
