// The welcome screen: which episodes are open, starting one, the difficulty, Tab, and deleting the player.
#include "app/screen_state.h"
#include "platform/input.h"
#include "players_fixture.h"

namespace trevox {
namespace {

// Checks the welcome screen from the moment the roster hands over a player to starting an episode,
// deleting the player or leaving. The screen keeps separate positions for the buttons
// (buttonCursor) and the episode grid (missionSelection), and focus decides which of them the keys
// move. What is open depends on the player in world_, and starting an episode writes mission,
// level, lives and difficulty back there. Most tests begin with enterAs, which goes through the
// real roster so that file, roster and world agree.
class WelcomeTest : public PlayersTest {
 protected:
  // The player as the roster hands it over.
  void enterAs(const PlayerProfile& p) {
    // The player goes first because the roster starts with index 0 selected. "Other" is there to
    // show that a deletion removes one player and not the whole list.
    storePlayers({p, profile("Other")});
    makeScreens();
    SetScreen(PlayerSelect);
    key(roster(), vk::kReturn);
    ASSERT_EQ(ScreenState, Welcome);
    // Choosing the player played a sound of its own, which must not enter the counts of the tests.
    clearSounds();
  }
  // Mission and episode count from 0 here: episode(1, 0) is item 3, the first episode of mission
  // 2.
  const MenuItem& episode(int m, int e) { return welcome().missionItems[3 * m + e]; }
};

// Mission and stage count from 1, as in the player's profile.
struct ProgressCase {
  const char* label;
  int mission, stage;
  const char* open;  // nine characters, mission-major: 1 unlocked, 0 locked
};

class UnlockTest : public WelcomeTest, public ::testing::WithParamInterface<ProgressCase> {};

// Sets the player directly in the world, without roster or file, since the lock depends on nothing
// else here. The loop turns k into mission k / 3 and episode k % 3: k = 5 is mission 1, episode 2,
// counted from 0.
TEST_P(UnlockTest, EpisodesUpToTheReachedStageOfTheReachedMissionAreOpen) {
  world_->setPlayer(profile("Anna", 1, GetParam().mission, GetParam().stage));
  std::string open;
  for (int k = 0; k < 9; ++k) open += welcome().isUnlocked(k / 3, k % 3) ? '1' : '0';
  EXPECT_EQ(open, GetParam().open);
}

// Earlier missions are open completely and the reached one up to its stage: mission 2, stage 2
// gives 3 + 2 = 5 open episodes.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockTest,
                         ::testing::Values(ProgressCase{"NewPlayer", 1, 1, "100000000"},
                                           ProgressCase{"MissionOneStageThree", 1, 3, "111000000"},
                                           ProgressCase{"MissionTwoStageTwo", 2, 2, "111110000"},
                                           ProgressCase{"MissionThreeStageOne", 3, 1, "111111100"},
                                           ProgressCase{"AllDone", 3, 4, "111111111"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WelcomeTest, ALockedEpisodeIsRefusedWithSorry) {
  enterAs(profile("Anna"));
  // Gives the keys to the grid; with the focus on the buttons, Down would change the difficulty.
  welcome().focus = 1;
  key(welcome(), vk::kDown);  // mission 1, episode 2: locked for a new player
  EXPECT_EQ(welcome().missionSelection, 1);
  clearSounds();
  key(welcome(), vk::kReturn);
  EXPECT_EQ(played("sorry.wav"), 1);
  EXPECT_EQ(played("choose.wav"), 0);
  EXPECT_EQ(ScreenState, Welcome);
  // A click on a locked preview is refused the same way.
  click(welcome(), episode(2, 2).x, episode(2, 2).y);
  EXPECT_EQ(played("sorry.wav"), 2);
  EXPECT_EQ(ScreenState, Welcome);
}

TEST_F(WelcomeTest, ASelectedLockedEpisodeShowsTheSorryLinesAndTheLockOverDrawnPreviews) {
  enterAs(profile("Anna", 1, 1, 2));
  // Item 4 is episode(1, 1). Stage 2 of mission 1 opens items 0 and 1, so this one is locked.
  welcome().missionSelection = 4;
  device_.calls.clear();
  welcome().Render(device_);
  EXPECT_TRUE(welcome().selectedLocked);
  int locks = 0, frames = 0;
  for (const SpriteRect& s : sprites()) {
    // Locks are told from other sprites by size and colour. The tolerance of 0.002 is well below
    // the 0.01 between a lock's width of 0.17 and the frame's 0.18.
    if (std::abs(s.width - 0.17f) < 0.002f && std::abs(s.height - 0.15f) < 0.002f && s.colour == 0x99999999u) ++locks;
    if (s.colour == 0xFF00FF00u) {
      ++frames;
      EXPECT_NEAR(s.x, episode(1, 1).x, 0.002f);
      EXPECT_NEAR(s.width, 0.18f, 0.002f);
    }
  }
  EXPECT_EQ(locks, 7) << "two of nine are open";
  EXPECT_EQ(frames, 1);
  welcome().missionSelection = 1;
  // selectedLocked follows a selection set directly by the test at the next Render.
  welcome().Render(device_);
  EXPECT_FALSE(welcome().selectedLocked);
}

TEST_F(WelcomeTest, AnOpenEpisodeStartsAtTheChosenDifficulty) {
  enterAs(profile("Anna", 0, 2, 1));
  click(welcome(), 0.85f, 0.17f);  // "Hard": only chooses
  EXPECT_EQ(welcome().buttonCursor, 2);
  EXPECT_EQ(ScreenState, Welcome);
  click(welcome(), episode(1, 0).x, episode(1, 0).y);
  EXPECT_EQ(ScreenState, Game);
  EXPECT_EQ(world_->mission, 2);
  EXPECT_EQ(world_->level, 1);
  // The stored difficulty was 0; the chosen 2 reaches the world with the start of the episode.
  EXPECT_EQ(world_->player.difficulty, 2);
  EXPECT_EQ(world_->lives, 3);
  // Counted over both clicks, so choosing the difficulty made no such sound.
  EXPECT_EQ(played("choose.wav"), 1);
}

TEST_F(WelcomeTest, TheThirdEpisodeStartsAtLevelTwentyOne) {
  enterAs(profile("Anna", 1, 1, 3));
  welcome().focus = 1;
  welcome().missionSelection = 2;
  key(welcome(), vk::kReturn);
  EXPECT_EQ(ScreenState, Game);
  // The third episode begins at level 21, where the first begins at level 1. Normal gives five
  // lives, Hard three.
  EXPECT_EQ(world_->level, 21);
  EXPECT_EQ(world_->lives, 5);
}

// Each side keeps its position while the other has the keys. Three steps to the right lead from
// item 0 to item 3, across the end of the first mission.
TEST_F(WelcomeTest, TabSwitchesTheKeysBetweenTheButtonsAndTheGrid) {
  enterAs(profile("Anna"));
  key(welcome(), vk::kDown);
  EXPECT_EQ(welcome().buttonCursor, 2);
  key(welcome(), vk::kTab);
  key(welcome(), vk::kRight);
  key(welcome(), vk::kRight);
  key(welcome(), vk::kRight);
  EXPECT_EQ(welcome().missionSelection, 3) << "mission-major: Down from the last episode goes on to the next mission";
  EXPECT_EQ(welcome().buttonCursor, 2);
  key(welcome(), vk::kTab);
  key(welcome(), vk::kUp);
  EXPECT_EQ(welcome().buttonCursor, 1);
  EXPECT_EQ(welcome().missionSelection, 3);
}

// Hovering Back sets buttonHover and leaves buttonCursor, which still holds the difficulty.
// Hovering a preview does select it, and selectedLocked is right without a draw.
TEST_F(WelcomeTest, HoveringADifficultyDoesNothingButDeleteAndBackLightUp) {
  enterAs(profile("Anna"));
  mouseMove(welcome(), 0.45f, 0.17f);
  EXPECT_EQ(welcome().buttonCursor, 1);
  mouseMove(welcome(), 0.85f, 0.9f);
  EXPECT_EQ(welcome().buttonHover, WelcomeScreen::kBack);
  EXPECT_EQ(welcome().buttonCursor, 1);
  mouseMove(welcome(), episode(0, 2).x, episode(0, 2).y);
  EXPECT_EQ(welcome().missionSelection, 2);
  EXPECT_TRUE(welcome().selectedLocked);
}

TEST_F(WelcomeTest, ConfirmingTheDeletionRemovesThePlayerAndReturnsToTheRoster) {
  enterAs(profile("Anna"));
  click(welcome(), 0.2f, 0.9f);  // "Delete player"
  EXPECT_TRUE(welcome().confirmOpen);
  // Without this draw there would be no items for the mouse to hit.
  welcome().Render(device_);  // the confirmation's items are made at its first draw
  ASSERT_EQ(welcome().confirmItems.size(), 2u);
  mouseMove(welcome(), 0.4f, 0.69f);
  EXPECT_EQ(welcome().confirmSelection, 0);
  click(welcome(), 0.4f, 0.69f);
  EXPECT_FALSE(welcome().confirmOpen);
  EXPECT_EQ(ScreenState, PlayerSelect);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].name, "Other");
  EXPECT_EQ(roster().listSelection, 0);
}

TEST_F(WelcomeTest, CancelAndEscapeKeepThePlayer) {
  enterAs(profile("Anna"));
  welcome().buttonCursor = WelcomeScreen::kDeletePlayer;
  key(welcome(), vk::kReturn);
  EXPECT_TRUE(welcome().confirmOpen);
  EXPECT_EQ(played("choose.wav"), 0) << "the keyboard opens it silently";
  welcome().Render(device_);
  key(welcome(), vk::kReturn);  // "Cancel" is selected
  EXPECT_FALSE(welcome().confirmOpen);
  EXPECT_EQ(ScreenState, Welcome);
  // The cursor is still on the delete button, so Return opens the confirmation again.
  key(welcome(), vk::kReturn);
  key(welcome(), vk::kEscape);  // closes it, and leaves the screen as well
  EXPECT_FALSE(welcome().confirmOpen);
  EXPECT_EQ(ScreenState, PlayerSelect);
  EXPECT_EQ(storedPlayers().size(), 2u);
}

// The first episode is open and a click would normally start it. With the cursor on the delete
// button, the click carries out that button instead.
TEST_F(WelcomeTest, WithTheCursorOnDeleteAClickOnAPreviewAsksForTheDeletion) {
  enterAs(profile("Anna"));
  welcome().buttonCursor = WelcomeScreen::kDeletePlayer;
  click(welcome(), episode(0, 0).x, episode(0, 0).y);
  EXPECT_TRUE(welcome().confirmOpen);
  EXPECT_EQ(ScreenState, Welcome);
}

// Counts sprites with the place and size of the delete button's plate; each match adds 1.
int DeletePlates(const std::vector<SpriteRect>& sprites) {
  int n = 0;
  for (const SpriteRect& s : sprites)
    n += std::abs(s.x - 0.2f) < 0.002f && std::abs(s.width - 0.31f) < 0.002f && std::abs(s.height - 0.12f) < 0.002f;
  return n;
}

TEST_F(WelcomeTest, DeletePlayerIsHiddenForTheGuest) {
  enterAs(profile("Anna"));
  device_.calls.clear();
  welcome().Render(device_);
  EXPECT_EQ(DeletePlates(sprites()), 1);
  // Changes the name in the world alone, while the roster still has Anna selected, so hiding the
  // button depends on the world's player.
  world_->setPlayerName("Guest");
  device_.calls.clear();
  welcome().Render(device_);
  EXPECT_EQ(DeletePlates(sprites()), 0);
}

// Escape leaves the cursor on Back. Choosing the player again must overwrite it with the stored
// difficulty 0, or the screen would open with Back selected.
TEST_F(WelcomeTest, EscapeLeavesForTheRosterAndTheNextEntryTakesTheStoredDifficulty) {
  enterAs(profile("Anna", 0));
  key(welcome(), vk::kEscape);
  EXPECT_EQ(ScreenState, PlayerSelect);
  EXPECT_EQ(welcome().buttonCursor, WelcomeScreen::kBack);
  key(roster(), vk::kReturn);  // the roster still names Anna
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(welcome().buttonCursor, 0);
}

}  // namespace
}  // namespace trevox
