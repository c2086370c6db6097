// The high-score table: entering the top ten of a difficulty, scores.ini, progress at a game's end, the rows.
#include "app/screen_state.h"
#include "core/settings.h"
#include "frontend/score_store.h"
#include "platform/input.h"
#include "players_fixture.h"

namespace trevox {
namespace {

// Works on the table held by scores(): one flat array with kRanks entries for each difficulty in
// turn, best first. fillTable sets up a known table, and finish plays the end of a game through
// recordResult, which enters the score, saves the player's progress and switches to the next
// screen.
class HighScoresTest : public PlayersTest {
 protected:
  // Ten entries of difficulty d scoring 1000, 900, ... 100.
  void fillTable(int d) {
    for (int r = 0; r < kRanks; ++r) {
      // Difficulty 1 starts at index 1 * 10, so its rank 9 is entry 19, with a score of 100.
      HighScoreEntry& e = scores().entries[d * kRanks + r];
      std::snprintf(e.name, sizeof e.name, "R%d", r);
      e.score = static_cast<uint32_t>(1000 - 100 * r);
    }
  }
  // A chosen player finishing a game with this score.
  void finish(const std::string& name, int difficulty, int score) {
    // Player and score must be in place before recordResult reads them. Setting Game first makes
    // sure that the screen seen afterwards was chosen by recordResult.
    world_->setPlayer(profile(name, difficulty));
    world_->score = score;
    SetScreen(Game);
    scores().recordResult();
  }
};

// The label becomes part of the test's name, so it has to be unique and made of letters and digits
// only.
struct EntryCase {
  const char* label;
  int score;
  int rank;  // 10: not entered
};

class EntryTest : public HighScoresTest, public ::testing::WithParamInterface<EntryCase> {};

// A new score goes before the first entry that it beats. 1000 does not beat the 1000 at rank 0 but
// does beat the 900 at rank 1, so it enters at 1, and whoever reached a score first stays ahead.
TEST_P(EntryTest, AScoreEntersOnlyWhenItBeatsAnEntryStrictly) {
  fillTable(1);
  finish("Anna", 1, GetParam().score);
  EXPECT_EQ(scores().lastRank, GetParam().rank);
  // A score that enters leads to the table, any other one straight to the main menu.
  EXPECT_EQ(ScreenState, GetParam().rank < 10 ? HighScores : MainMenu);
  const HighScoreEntry* t = scores().ranks(1);
  if (GetParam().rank < 10) {
    EXPECT_STREQ(t[GetParam().rank].name, "Anna");
    EXPECT_EQ(t[GetParam().rank].score, static_cast<uint32_t>(GetParam().score));
    // Entering at any rank above the last moves R8 down to the tenth place; entering at rank 9
    // replaces R9 alone.
    EXPECT_STREQ(t[9].name, GetParam().rank == 9 ? "Anna" : "R8") << "the tenth entry is dropped";
  } else {
    EXPECT_STREQ(t[9].name, "R9");
    EXPECT_EQ(t[9].score, 100u);
  }
  for (int r = 1; r < kRanks; ++r) EXPECT_GE(t[r - 1].score, t[r].score);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryTest,
                         ::testing::Values(EntryCase{"BelowTheTenth", 99, 10}, EntryCase{"EqualToTheTenth", 100, 10},
                                           EntryCase{"AboveTheTenth", 101, 9}, EntryCase{"EqualToTheFirst", 1000, 1},
                                           EntryCase{"NewBest", 5000, 0}, EntryCase{"Zero", 0, 10}),
                         [](const auto& info) { return std::string(info.param.label); });

// Unused ranks hold a score of 0. As an entry must be beaten strictly, 0 finds no place among
// them, while 1 takes the first rank.
TEST_F(HighScoresTest, ZeroNeverEntersAnEmptyTable) {
  finish("Anna", 0, 0);
  EXPECT_EQ(scores().lastRank, 10);
  EXPECT_EQ(ScreenState, MainMenu);
  finish("Anna", 0, 1);
  EXPECT_EQ(scores().lastRank, 0);
}

TEST_F(HighScoresTest, DifficultiesKeepTheirOwnTables) {
  finish("Easy", 0, 300);
  finish("Hard", 2, 200);
  finish("Easy2", 0, 400);
  EXPECT_STREQ(scores().ranks(0)[0].name, "Easy2");
  EXPECT_STREQ(scores().ranks(0)[1].name, "Easy");
  EXPECT_STREQ(scores().ranks(2)[0].name, "Hard");
  EXPECT_EQ(scores().ranks(1)[0].score, 0u);
  // And so does scores.ini.
  HighScoreTable again;
  ASSERT_TRUE(again.loadHighScores());
  EXPECT_STREQ(again.ranks(0)[1].name, "Easy");
  EXPECT_STREQ(again.ranks(2)[0].name, "Hard");
  EXPECT_EQ(again.ranks(2)[0].score, 200u);
}

TEST_F(HighScoresTest, LongNamesAreCutTo31Characters) {
  finish(std::string(40, 'n'), 1, 10);
  // The 31 characters and the terminating zero fill the 32 bytes of the name.
  EXPECT_EQ(std::string(scores().ranks(1)[0].name), std::string(31, 'n'));
}

TEST_F(HighScoresTest, ADamagedScoresIniIsReadAsAnEmptyTableAndKeptUntilTheNextResult) {
  writeFile("scores.ini", "[HIGH SCORES]\nData=00FF\n");
  // The table holds entries before the load, so the loop below shows that a failed load empties it
  // and does not leave old scores standing.
  fillTable(0);
  EXPECT_FALSE(scores().loadHighScores());
  for (const HighScoreEntry& e : scores().entries) {
    EXPECT_EQ(e.score, 0u);
    EXPECT_STREQ(e.name, "");
  }
  EXPECT_NE(readLog().find("scores.ini: the high scores are damaged"), std::string::npos) << readLog();
  // Only a missing file is written at start. A damaged one stays as it is until a result has to be
  // saved, and then its old data is kept under a second key beside the new table.
  scores().loadAtStart();
  EXPECT_EQ(readFile("scores.ini"), "[HIGH SCORES]\nData=00FF\n") << "not overwritten at start";
  finish("Anna", 1, 50);
  HighScoreTable again;
  ASSERT_TRUE(again.loadHighScores());
  EXPECT_STREQ(again.ranks(1)[0].name, "Anna");
  EXPECT_NE(readFile("scores.ini").find("DataDamaged=00FF"), std::string::npos) << readFile("scores.ini");
}

TEST_F(HighScoresTest, AMissingScoresIniIsWrittenAtStart) {
  scores().loadAtStart();
  HighScoreTable again;
  EXPECT_TRUE(again.loadHighScores());
  // A missing file is created without a line in the log, unlike a damaged one.
  EXPECT_EQ(readLog().find("scores.ini"), std::string::npos) << "a first start is not a fault";
}

TEST_F(HighScoresTest, AResultStoresTheProgressOfTheChosenPlayer) {
  storePlayers({profile("Anna", 1, 1, 1), profile("Bert")});
  makeScreens();
  SetScreen(PlayerSelect);
  // Return picks the first profile of the roster; that choice decides which stored player the
  // result is written to.
  key(roster(), vk::kReturn);  // Anna
  world_->player.reachedStage = 2;
  world_->player.difficulty = 2;
  world_->score = 0;
  scores().recordResult();
  EXPECT_EQ(ScreenState, MainMenu) << "no entry: back to the main menu, progress saved all the same";
  std::vector<PlayerProfile> stored = storedPlayers();
  // Bert must still be there: saving one player's progress keeps the others.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].reachedStage, 2);
  EXPECT_EQ(stored[0].difficulty, 2);
}

class GameEndTest : public HighScoresTest {
 protected:
  // Joins the parts as they work in the game: the world calls the recorder when a game ends, and
  // the recorder is the score table. The profile is stored before the screens are made, and the
  // roster's Return then chooses it before the game starts.
  void SetUp() override {
    HighScoresTest::SetUp();
    world_->resultRecorder = [this] { scores().recordResult(); };
    storePlayers({profile("Anna", 1, 1, 1)});
    makeScreens();
    SetScreen(PlayerSelect);
    key(roster(), vk::kReturn);
    keys_.ForgetPresses();  // the roster's Return belongs to a frame long past when the game ends
    world_->startGame(1, 1, 1);
  }
  void runFrames(int n) {
    // n is only an upper limit, as the loop ends once the world has left the Game screen. The
    // clock moves on before each tick, so the world sees time pass.
    for (int i = 0; i < n && ScreenState == Game; ++i) {
      clock_.BeginFrame();
      world_->tick(&device_);
      keys_.ForgetPresses();  // as the frame loop does after every frame
    }
  }
};

TEST_F(GameEndTest, ProgressIsStoredAfterGameOver) {
  world_->player.reachedMission = 2;  // as a won mission leaves it
  world_->score = 120;
  world_->setGameMode(ModeGameOver);
  // No key is pressed: the game-over mode has to run out by itself, within 1000 frames.
  runFrames(1000);
  EXPECT_EQ(ScreenState, HighScores);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].reachedMission, 2);
  EXPECT_STREQ(scores().ranks(1)[0].name, "Anna");
  EXPECT_EQ(scores().ranks(1)[0].score, 120u);
}

// Unlike game over, this mode waits for a key, so the first five frames must leave the screen
// alone. A score of 0 enters no table, which leads to the main menu, and the progress is stored
// nevertheless.
TEST_F(GameEndTest, ProgressIsStoredAfterTheGameIsComplete) {
  world_->player.reachedMission = 3;
  world_->player.reachedStage = 4;
  world_->score = 0;
  world_->setGameMode(ModeGameComplete);
  runFrames(5);
  EXPECT_EQ(ScreenState, Game) << "waits for a key";
  keys_.SetKey(vk::kReturn, true);
  runFrames(5);
  keys_.SetKey(vk::kReturn, false);
  EXPECT_EQ(ScreenState, MainMenu);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].reachedMission, 3);
  EXPECT_EQ(storedPlayers()[0].reachedStage, 4);
}

// A row is the rank in two columns, a space, the name, dots and the score. For R0 that makes 3 + 2
// + 31 + 4 = 40.
TEST_F(HighScoresTest, RowsLineUpInFortyCharacters) {
  fillTable(1);
  std::snprintf(scores().entries[1 * kRanks + 9].name, 32, "Zed");
  EXPECT_EQ(scores().rowText(1, 0), "1  R0" + std::string(31, '.') + "1000");
  EXPECT_EQ(scores().rowText(1, 9), "10 Zed" + std::string(31, '.') + "100");
  for (int r = 0; r < kRanks; ++r) EXPECT_EQ(scores().rowText(1, r).size(), 40u);
  std::snprintf(scores().entries[0].name, 32, "%s", std::string(31, 'w').c_str());
  // 4000000000 fits only an unsigned 32-bit number, so it must not be printed as a signed one.
  // With a full name the row comes to 3 + 31 + 10 = 44 characters: it grows past 40, and neither
  // name nor score is cut.
  scores().entries[0].score = 4000000000u;
  EXPECT_EQ(scores().rowText(0, 0), "1  " + std::string(31, 'w') + "4000000000") << "no dots when it is full";
}

// The name decides whether a rank is held, not the score: Ann with 0 points still gets dots, 3 + 3
// + 33 + 1 = 40.
TEST_F(HighScoresTest, ARankNobodyHoldsShowsOnlyItsNumber) {
  EXPECT_EQ(scores().rowText(2, 0), "1" + std::string(39, ' ')) << "the number where the ranks stand";
  EXPECT_EQ(scores().rowText(2, 9), "10" + std::string(38, ' '));
  std::snprintf(scores().entries[2 * kRanks].name, 32, "Ann");
  EXPECT_EQ(scores().rowText(2, 0), "1  Ann" + std::string(33, '.') + "0") << "a held rank keeps its leader, even at 0";
}

// The tabs are the language's words from the first visit on, also before the Welcome screen was drawn.
TEST_F(HighScoresTest, TheTabsAreTranslatedBeforeTheWelcomeScreenWasSeen) {
  writeFile("language.ini", "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\n"
                            "Easy=Leicht\nNormal=Mittel\nHard=Schwer\nClose=Zu\n");
  makeScreens();
  // Zero means that the Welcome screen has not yet turned its keys into words. The tabs must look
  // up their own and leave that state as it is.
  ASSERT_EQ(welcome().textsTranslated, 0);
  scores().Render(device_);
  EXPECT_EQ(welcome().textsTranslated, 0) << "the Welcome screen's own texts are still its keys";
  EXPECT_EQ(scores().tabText(0), "Leicht");
  EXPECT_EQ(scores().tabText(2), "Schwer");
}

TEST_F(HighScoresTest, TabsChooseTheDifficultyAndCloseLeaves) {
  // The table has no cursor of its own for the difficulty: it shares the Welcome screen's button
  // cursor, so a tab chosen here changes the selection there too.
  welcome().buttonCursor = 1;
  SetScreen(HighScores);
  scores().Render(device_);
  click(scores(), 0.85f, 0.17f);
  EXPECT_EQ(welcome().buttonCursor, 2);
  EXPECT_EQ(played("change.wav"), 1);
  key(scores(), vk::kLeft);
  EXPECT_EQ(welcome().buttonCursor, 1);
  mouseMove(scores(), 0.5f, 0.897f);
  EXPECT_TRUE(scores().closeHovered);
  click(scores(), 0.5f, 0.897f);
  EXPECT_EQ(ScreenState, MainMenu);
  // Down from "Hard" reaches index 3, which the next draw shows as "Normal".
  welcome().buttonCursor = 2;
  key(scores(), vk::kDown);
  scores().Render(device_);
  EXPECT_EQ(welcome().buttonCursor, 1);
}

TEST_F(HighScoresTest, TheNewestEntryIsMarkedOnlyOnItsOwnTab) {
  fillTable(2);
  // 850 lies between 900 and 800, so it enters at rank 2.
  finish("Anna", 2, 850);
  ASSERT_EQ(scores().lastRank, 2);
  for (int d = 0; d < kDifficulties; ++d)
    for (int r = 0; r < kRanks; ++r) EXPECT_EQ(scores().rowMarked(d, r), d == 2 && r == 2) << d << " " << r;
  // After the first entry the tenth score is 200, which 1 does not beat. lastRank becomes 10, so
  // the mark on rank 2 must go as well.
  finish("Anna", 2, 1);  // no entry: nothing is marked
  for (int r = 0; r < kRanks; ++r) EXPECT_FALSE(scores().rowMarked(2, r));
}

}  // namespace
}  // namespace trevox
