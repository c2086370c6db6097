// The player's own missions on the welcome screen (the row, the level panel, starting one) and their own scores.
#include <filesystem>

#include "app/screen_state.h"
#include "core/settings.h"
#include "frontend/score_store.h"
#include "platform/input.h"
#include "platform/user_folders.h"
#include "players_fixture.h"

namespace trevox {
namespace {

// Drives the welcome screen's row of own missions with real mission files, from choosing a tile to
// a started game and a stored result. Each test begins with enter(), which puts the files in place
// and goes through the roster to the welcome screen. The started mission then travels in the
// world: the welcome screen sets it there, and the score table reads it when the result is
// recorded and clears it. The levels are numbered 4 and 9, so a level's number differs from its
// position in the panel.
constexpr const char* kTwoLevels = "LEVEL (4)\n{\nBrick (1, 1) - (2, 1) Usual\n}\nLEVEL (9)\n{\n}\n";

class OwnMissionsTest : public PlayersTest {
 protected:
  // The folders are global state; left set, they would send a later test in the same process to
  // this test's missions.
  void TearDown() override {
    SetUserFolders(UserFolders{});
    PlayersTest::TearDown();
  }
  // The welcome screen entered as Anna, with these mission files in the player's folder.
  void enter(const std::vector<std::pair<std::string, std::string>>& files) {
    // Made even when no files are given, so that case meets an existing but empty folder.
    std::filesystem::create_directories(folder_ + "/mine");
    for (const auto& [name, text] : files) writeFile("mine/" + name, text);
    UserFolders folders;
    folders.missions = {folder_ + "/mine"};
    SetUserFolders(folders);
    // Stored before the screens are made again, because they read players.ini as they are made.
    storePlayers({profile("Anna")});
    makeScreens();
    SetScreen(PlayerSelect);
    key(roster(), vk::kReturn);
    ASSERT_EQ(ScreenState, Welcome);
    welcome().Render(device_);  // the files are read as the screen is first drawn
    // Focus goes to the last tile of the episode grid, so a single Down reaches the own missions
    // if there are any.
    welcome().focus = 1;
    welcome().missionSelection = 8;
    clearSounds();
  }
};

TEST_F(OwnMissionsTest, WithoutFilesTheGridEndsAtItsLastEpisodeAsBefore) {
  enter({});
  key(welcome(), vk::kDown);
  EXPECT_EQ(welcome().missionSelection, 8);
  EXPECT_EQ(played("change.wav"), 0);
}

TEST_F(OwnMissionsTest, KeysReachTheRowOpenAMissionsLevelsAndStartTheOpenOne) {
  // The first Down must land on the file without a level and the second on the castle, so the
  // tiles follow the file names' order.
  enter({{"a-empty.txt", "// nothing yet\n"}, {"b-castle.txt", kTwoLevels}});
  key(welcome(), vk::kDown);
  EXPECT_EQ(welcome().missionSelection, WelcomeScreen::kFirstOwnMission);
  key(welcome(), vk::kReturn);
  EXPECT_EQ(played("sorry.wav"), 1) << "a file without a level is refused";
  EXPECT_FALSE(welcome().ownMissions.isOpen());

  key(welcome(), vk::kDown);
  key(welcome(), vk::kReturn);
  ASSERT_TRUE(welcome().ownMissions.isOpen());
  key(welcome(), vk::kRight);  // level 9: not won its way to yet
  EXPECT_EQ(welcome().ownMissions.panelSelection(), 1);
  key(welcome(), vk::kReturn);
  // The count runs on from the refused empty file: one sound for that, one for the locked level.
  EXPECT_EQ(played("sorry.wav"), 2);
  EXPECT_EQ(ScreenState, Welcome);
  key(welcome(), vk::kEscape);
  EXPECT_FALSE(welcome().ownMissions.isOpen()) << "Escape closes the panel only";
  EXPECT_EQ(ScreenState, Welcome);

  welcome().buttonCursor = 2;
  // The first Enter opens the panel again, the second starts a level. Level 9 was selected when
  // the panel closed, so reopening must go back to the first.
  key(welcome(), vk::kReturn);
  key(welcome(), vk::kReturn);  // level 4, the first, is open
  EXPECT_EQ(ScreenState, Game);
  ASSERT_NE(world_->ownMission, nullptr);
  EXPECT_EQ(world_->ownMission->title(), "b-castle.txt");
  EXPECT_EQ(world_->level, 4);
  EXPECT_EQ(world_->mission, 0);
  EXPECT_EQ(world_->lives, 3) << "hard, as chosen";
  EXPECT_EQ(world_->levelFile, folder_ + "/mine/b-castle.txt");
  // The next level is the next number present in the file: after 4 comes 9, not 5.
  int next = 0;
  ASSERT_TRUE(world_->ownMission->nextLevel(4, &next));
  EXPECT_EQ(next, 9);
}

TEST_F(OwnMissionsTest, TheMouseChoosesATileAndALevel) {
  enter({{"castle.txt", kTwoLevels}});
  click(welcome(), 0.45f, 0.8f);
  ASSERT_TRUE(welcome().ownMissions.isOpen());
  EXPECT_EQ(welcome().missionSelection, WelcomeScreen::kFirstOwnMission);
  welcome().Render(device_);
  // Buttons stand 0.075 apart around the middle: index 1 lies at x = 0.3125 and index 0, clicked
  // next, at 0.2375.
  click(welcome(), 0.5f + (1 - 3.5f) * 0.075f, 0.38f);  // the second button: locked
  EXPECT_EQ(played("sorry.wav"), 1);
  click(welcome(), 0.5f - 3.5f * 0.075f, 0.38f);
  EXPECT_EQ(ScreenState, Game);
  EXPECT_EQ(world_->level, 4);
}

TEST_F(OwnMissionsTest, AnOwnMissionsResultGoesToItsOwnTableAndScoresIniKeepsItsOwn) {
  enter({{"castle.txt", kTwoLevels}});
  click(welcome(), 0.45f, 0.8f);
  key(welcome(), vk::kReturn);
  ASSERT_NE(world_->ownMission, nullptr);
  // Copied now, since recordResult() takes the mission out of the world and the pointer is null
  // afterwards.
  std::string recordFile = world_->ownMission->recordFile();
  world_->score = 500;
  scores().recordResult();
  EXPECT_EQ(ScreenState, HighScores);
  EXPECT_EQ(scores().ownTitle(), "castle.txt");
  EXPECT_STREQ(scores().ranks(1)[0].name, "Anna");
  EXPECT_EQ(world_->ownMission, nullptr) << "the world forgets the mission once its result is kept";
  EXPECT_EQ(world_->mission, 1);

  key(scores(), vk::kEscape);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_TRUE(scores().ownTitle().empty());
  EXPECT_EQ(scores().ranks(1)[0].score, 0u) << "the three missions' table is back, without the entry";
  HighScoreTable shipped;
  ASSERT_TRUE(shipped.loadHighScores());
  EXPECT_EQ(shipped.ranks(1)[0].score, 0u);
  uint8_t bytes[kScoresDataSize];
  ASSERT_TRUE(ReadRecord(kScoresSection, kScoresKey, bytes, sizeof bytes, recordFile.c_str()));
  // The stored table is one flat list; its entry 10 is the one shown as ranks(1)[0].
  EXPECT_STREQ(DecodeHighScores(bytes)[10].name, "Anna");
  EXPECT_EQ(DecodeHighScores(bytes)[10].score, 500u);
}

}  // namespace
}  // namespace trevox
