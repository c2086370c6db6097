// players.ini through the roster: reading, the 30-player limit, damaged and hand-edited files, deletion, progress.
#include <cstring>

#include "frontend/player_store.h"
#include "players_fixture.h"

#include "core/save_notices.h"
#include "platform/files.h"

namespace trevox {
namespace {

// Most tests put a players.ini in place, call makeScreens so that the roster reads it, act on the
// roster and then compare the file, the list or the log with what was there before. The file has
// to be written before makeScreens. Two of the roster's fields steer the actions: typedName is the
// name savePlayers adds, and listSelection is the entry that deleteSelected and storeProgress work
// on. Two tests go below the roster and check the record bytes through DecodePlayers and
// EncodePlayers.
class RosterStoreTest : public PlayersTest {};

// The names run from P0 to P29, so the number in a name is also its index; the test of a full
// roster relies on this when it selects entry 29 and stores progress for P29.
std::vector<PlayerProfile> ThirtyPlayers() {
  std::vector<PlayerProfile> players;
  for (int i = 0; i < kMaxPlayers; ++i) players.push_back(PlayersTest::profile(std::string("P").append(std::to_string(i))));
  return players;
}

// Compares names and their order only; difficulty and progress need checks of their own.
void ExpectNames(const std::vector<PlayerProfile>& players, const std::vector<std::string>& names) {
  std::vector<std::string> got;
  for (const PlayerProfile& p : players) got.push_back(p.name);
  EXPECT_EQ(got, names);
}

// The "New Player" entry is an element of players itself, while "Back" exists only in listItems,
// so an empty roster has one player and two list items.
TEST_F(RosterStoreTest, AMissingFileListsOnlyTheNewPlayerEntryAndBack) {
  ExpectNames(roster().players, {"New Player"});
  ASSERT_EQ(roster().listItems.size(), 2u);
  EXPECT_STREQ(roster().listItems[1].text, "Back");
  EXPECT_EQ(readLog().find("players.ini"), std::string::npos) << "a first start is not a fault";
}

TEST_F(RosterStoreTest, StoredPlayersAreListedInOrderWithTheirValues) {
  storePlayers({profile("Anna", 0, 2, 3), profile("Bert", 2, 1, 1)});
  makeScreens();
  ExpectNames(roster().players, {"Anna", "Bert", "New Player"});
  EXPECT_EQ(roster().players[0].difficulty, 0);
  EXPECT_EQ(roster().players[0].reachedMission, 2);
  EXPECT_EQ(roster().players[0].reachedStage, 3);
  // Three entries: centred on 0.5 with the middle one there.
  EXPECT_NEAR(roster().listItems[1].y, 0.5f, 1e-6);
  // One row is 0.0533333 of the height, and y grows with the index, so the first entry has the
  // smaller y.
  EXPECT_NEAR(roster().listItems[0].y, 0.5f - 0.0533333f, 1e-6);
}

TEST_F(RosterStoreTest, TheThirtyFirstPlayerLeavesPlayersIniUnchanged) {
  storePlayers(ThirtyPlayers());
  // Taken before makeScreens, so a write during reading would show up as well as one by the
  // refused save.
  std::string before = readFile("players.ini");
  makeScreens();
  roster().typedName = "Extra";
  // The return value 0 means that the new player did not reach the file.
  EXPECT_EQ(roster().savePlayers(), 0);
  EXPECT_EQ(readFile("players.ini"), before);
  EXPECT_TRUE(roster().typedName.empty()) << "the name typed for it is lost";
  EXPECT_NE(readLog().find("\"Extra\" was not added"), std::string::npos) << readLog();
}

TEST_F(RosterStoreTest, ANewPlayerComesFirstAtNormalInMissionOneStageOne) {
  storePlayers({profile("Anna", 2, 3, 2)});
  makeScreens();
  roster().typedName = "Bert";
  EXPECT_EQ(roster().savePlayers(), 1);
  std::vector<PlayerProfile> stored = storedPlayers();
  // The new player goes in front, so Anna moves from index 0 to 1 and must take her own difficulty
  // 2 with her.
  ExpectNames(stored, {"Bert", "Anna"});
  EXPECT_EQ(stored[0].difficulty, 1);
  EXPECT_EQ(stored[0].reachedMission, 1);
  EXPECT_EQ(stored[0].reachedStage, 1);
  EXPECT_EQ(stored[1].difficulty, 2);
}

// A full disk loses nothing the player did: the roster keeps the changes, and the next change writes them all.
TEST_F(RosterStoreTest, PlayersThatCannotBeSavedStayListedAndAreWrittenAtTheNextChange) {
  storePlayers({profile("Anna")});
  std::string before = readFile("players.ini");
  makeScreens();
  // From here until the call with an empty folder, saving in the test folder fails.
  SimulateFullDisk(folder_);
  roster().typedName = "Bert";
  // Returns 0 as for a full roster, but here Bert stays in the roster, waiting for a later write.
  EXPECT_EQ(roster().savePlayers(), 0);
  roster().rebuildItems();
  ExpectNames(roster().players, {"Bert", "Anna", "New Player"});
  EXPECT_EQ(readFile("players.ini"), before);
  EXPECT_FALSE(SaveNotice().empty());
  // Bert was put in front, so Anna is now entry 1; selecting 0 would make storeProgress see a
  // different name.
  roster().listSelection = 1;  // Anna's game ends while the disk is still full
  PlayerProfile anna = roster().players[1];
  anna.reachedStage = 2;
  roster().storeProgress(anna);
  SimulateFullDisk("");
  roster().typedName = "Cleo";
  // This single save has to carry three changes: Cleo, Bert from the failed save and Anna's stage
  // 2. It also clears the notice that the failure left.
  EXPECT_EQ(roster().savePlayers(), 1);
  std::vector<PlayerProfile> stored = storedPlayers();
  ExpectNames(stored, {"Cleo", "Bert", "Anna"});
  EXPECT_EQ(stored[2].reachedStage, 2);
  EXPECT_EQ(SaveNotice(), "");
  // The notices are reached through free functions and not through the fixture, so the test leaves
  // them empty behind it.
  ResetSaveNotices();
}

TEST_F(RosterStoreTest, ADamagedFileIsLoggedListedEmptyAndKeptUntilAPlayerIsAdded) {
  storePlayers({profile("Anna")});
  std::string text = readFile("players.ini");
  // Adding 5 skips "Data=" and gives the index of the value's first character.
  size_t digit = text.find("Data=") + 5;
  // A 4 becomes 5 and any other character becomes 4, so the text changes whatever stood there, and
  // its length stays the same.
  text[digit] = text[digit] == '4' ? '5' : '4';  // one digit changed by hand: the check sum fails
  writeFile("players.ini", text);
  makeScreens();
  ExpectNames(roster().players, {"New Player"});
  EXPECT_NE(readLog().find("players.ini: the player records are damaged"), std::string::npos) << readLog();
  // Moving about, choosing, a game's end for the guest: nothing writes the file.
  roster().storeProgress(profile("Guest"));
  roster().deleteSelected();
  EXPECT_EQ(readFile("players.ini"), text);

  roster().typedName = "Bert";
  ASSERT_EQ(roster().savePlayers(), 1);
  ExpectNames(storedPlayers(), {"Bert"});
  std::string after = readFile("players.ini");
  // The value runs from the changed digit up to the line end, so the comparison covers the whole
  // damaged value and not only its first digit.
  std::string damagedValue = text.substr(digit, text.find('\n', digit) - digit);
  EXPECT_NE(after.find("DataDamaged=" + damagedValue), std::string::npos) << "the damaged value is kept: " << after;
}

// The first three numbers are stored in the file, the want values are expected after reading, and
// label becomes the test's name.
struct OutOfRangeCase {
  const char* label;
  int difficulty, mission, stage;
  int wantDifficulty, wantMission, wantStage;
};

class RosterRangeTest : public PlayersTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(RosterRangeTest, HandEditedValuesAreReadInRange) {
  const OutOfRangeCase& c = GetParam();
  storePlayers({profile("Anna", c.difficulty, c.mission, c.stage)});
  makeScreens();
  // Anna and the "New Player" entry; the ASSERT keeps the lines below from indexing an empty list.
  ASSERT_EQ(roster().players.size(), 2u);
  EXPECT_EQ(roster().players[0].difficulty, c.wantDifficulty);
  EXPECT_EQ(roster().players[0].reachedMission, c.wantMission);
  EXPECT_EQ(roster().players[0].reachedStage, c.wantStage);
  bool corrected = c.difficulty != c.wantDifficulty || c.mission != c.wantMission || c.stage != c.wantStage;
  // Compares two truth values, so the test fails both when a correction is not logged and when
  // values in range are reported.
  EXPECT_EQ(readLog().find("out of range") != std::string::npos, corrected) << readLog();
}

// Difficulty is not moved to the nearest limit: -1 and 3 both become 1. Mission and stage are:
// mission 0 becomes 1 and 1000 becomes 3, stage 0 becomes 1 and 77 becomes 4. The names from label
// must be unique and free of spaces, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, RosterRangeTest,
                         ::testing::Values(OutOfRangeCase{"InRange", 2, 3, 3, 2, 3, 3},
                                           OutOfRangeCase{"StageFourAfterTheLastLevel", 1, 3, 4, 1, 3, 4},
                                           OutOfRangeCase{"DifficultyNegative", -1, 1, 1, 1, 1, 1},
                                           OutOfRangeCase{"DifficultyThree", 3, 1, 1, 1, 1, 1},
                                           OutOfRangeCase{"MissionZero", 0, 0, 1, 0, 1, 1},
                                           OutOfRangeCase{"MissionHuge", 0, 1000, 0, 0, 3, 1},
                                           OutOfRangeCase{"StageHuge", 0, 2, 77, 0, 2, 4}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RosterStoreTest, NamesAreCutAtTheFirstZeroAndStoredWithAtMost31Characters) {
  uint8_t bytes[kPlayersDataSize] = {};
  std::memset(bytes, 'a', 32);  // a full field without its terminator
  // A record takes 44 bytes, so this is the first character of the second name.
  bytes[44] = 'B';
  bytes[45] = 0;
  bytes[46] = 'x';  // after the terminator: not part of the name
  std::vector<PlayerProfile> players = DecodePlayers(bytes);
  ASSERT_EQ(players.size(), 2u);
  // Reading accepts all 32 bytes of a field without a terminator and must stop there, without
  // running on into the rest of the record.
  EXPECT_EQ(players[0].name, std::string(32, 'a'));
  EXPECT_EQ(players[1].name, "B");
  uint8_t back[kPlayersDataSize];
  // Writing is stricter than reading: of the 32 characters 31 are stored, and byte 31 is kept for
  // the terminating zero.
  ASSERT_TRUE(EncodePlayers(players, back));
  EXPECT_EQ(back[31], 0) << "the stored name keeps its terminator";
  EXPECT_EQ(DecodePlayers(back)[0].name, std::string(31, 'a'));
}

TEST_F(RosterStoreTest, TheListEndsAtTheFirstEmptyName) {
  uint8_t bytes[kPlayersDataSize] = {};
  bytes[0] = 'A';
  // Record 1 is all zero, so its name is empty and ends the list; a gap between records would
  // therefore hide every player after it.
  bytes[2 * kPlayerRecordSize] = 'C';  // after an empty second record: not read
  ExpectNames(DecodePlayers(bytes), {"A"});
}

TEST_F(RosterStoreTest, DeletingTheSelectedPlayerRewritesTheFileAndSelectsTheFirst) {
  storePlayers({profile("Anna"), profile("Bert"), profile("Cleo")});
  makeScreens();
  roster().listSelection = 1;
  roster().deleteSelected();
  ExpectNames(storedPlayers(), {"Anna", "Cleo"});
  ExpectNames(roster().players, {"Anna", "Cleo", "New Player"});
  // The selection does not stay at 1, where Cleo has moved up into Bert's place.
  EXPECT_EQ(roster().listSelection, 0);
  // Two players, "New Player" and "Back".
  EXPECT_EQ(roster().listItems.size(), 4u);
}

TEST_F(RosterStoreTest, NeitherTheNewPlayerEntryNorBackCanBeDeleted) {
  storePlayers({profile("Anna")});
  makeScreens();
  std::string before = readFile("players.ini");
  // With one stored player, entry 1 is "New Player" and entry 2 is "Back".
  for (int entry : {1, 2}) {
    roster().listSelection = entry;
    roster().deleteSelected();
    EXPECT_EQ(readFile("players.ini"), before);
    ExpectNames(roster().players, {"Anna", "New Player"});
  }
}

TEST_F(RosterStoreTest, ProgressReplacesTheSelectedPlayersEntry) {
  storePlayers({profile("Anna"), profile("Bert", 1, 1, 1)});
  makeScreens();
  roster().listSelection = 1;
  // The name matches the selected entry, so the whole profile is taken over, difficulty included,
  // and the entry keeps its place.
  roster().storeProgress(profile("Bert", 2, 2, 3));
  std::vector<PlayerProfile> stored = storedPlayers();
  ExpectNames(stored, {"Anna", "Bert"});
  EXPECT_EQ(stored[1].difficulty, 2);
  EXPECT_EQ(stored[1].reachedMission, 2);
  EXPECT_EQ(stored[1].reachedStage, 3);
}

TEST_F(RosterStoreTest, AGameOfAnotherPlayerDoesNotOverwriteTheSelectedEntry) {
  storePlayers({profile("Anna", 0, 3, 2)});
  makeScreens();
  std::string before = readFile("players.ini");
  // The name does not match the selected entry, so nothing may be written, although the guest's
  // mission 1 would fit into the record.
  roster().storeProgress(profile("Guest", 1, 1, 2));  // a game started without choosing a player
  EXPECT_EQ(readFile("players.ini"), before);
  EXPECT_NE(readLog().find("\"Guest\" is not the selected stored player"), std::string::npos) << readLog();
}

TEST_F(RosterStoreTest, ANameLeftInTheDialogIsNotStoredByAGamesEnd) {
  storePlayers({profile("Anna")});
  makeScreens();
  roster().typedName = "Half";  // typed, then the dialog was left with Escape
  // savePlayers would add typedName as a new player, so storing progress must write the list
  // without going through that step.
  roster().storeProgress(profile("Anna", 1, 1, 2));
  ExpectNames(storedPlayers(), {"Anna"});
  EXPECT_EQ(roster().typedName, "Half") << "it waits for the next opening of the dialog";
  // A second game's end shows that the waiting name is not picked up later either.
  roster().storeProgress(profile("Anna", 1, 1, 3));
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].reachedStage, 3);
}

TEST_F(RosterStoreTest, AFullRosterStillStoresProgress) {
  storePlayers(ThirtyPlayers());
  makeScreens();
  // With 30 players stored, adding this name would be refused; the progress of an existing player
  // must still be written.
  roster().typedName = "Extra";
  roster().listSelection = 29;
  roster().storeProgress(profile("P29", 0, 2, 1));
  std::vector<PlayerProfile> stored = storedPlayers();
  ASSERT_EQ(stored.size(), 30u);
  EXPECT_EQ(stored[29].reachedMission, 2);
}

}  // namespace
}  // namespace trevox
