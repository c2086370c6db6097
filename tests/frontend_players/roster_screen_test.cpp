// The roster screen: the list under keys and mouse, the new-player dialog with typed names, choosing a player.
#include "app/screen_state.h"
#include "platform/input.h"
#include "players_fixture.h"

namespace trevox {
namespace {

class RosterScreenTest : public PlayersTest {
 protected:
  void openDialog() {
    roster().listSelection = static_cast<int>(roster().players.size()) - 1;  // "New Player"
    key(roster(), vk::kReturn);
    ASSERT_TRUE(roster().dialogOpen);
  }
};

TEST_F(RosterScreenTest, ANameOfTenCharactersTakesNoEleventh) {
  openDialog();
  typeKeys(roster(), "ABCDEFGHIJ");
  clearSounds();
  typeKeys(roster(), "K");
  EXPECT_EQ(roster().typedName, "abcdefghij");
  EXPECT_EQ(played("change.wav"), 0) << "ignored silently";
}

TEST_F(RosterScreenTest, BackspaceOnAnEmptyNameOnlyPlaysItsSound) {
  openDialog();
  clearSounds();
  key(roster(), vk::kBack);
  EXPECT_EQ(roster().typedName, "");
  EXPECT_EQ(played("change.wav"), 1);
  EXPECT_TRUE(roster().dialogOpen);
  typeKeys(roster(), "AB");
  key(roster(), vk::kBack);
  EXPECT_EQ(roster().typedName, "a");
}

struct CaseOfLetters {
  const char* label;
  bool shift, capsLock;
  const char* typed;
};

class TypedCaseTest : public RosterScreenTest, public ::testing::WithParamInterface<CaseOfLetters> {};

TEST_P(TypedCaseTest, ShiftAndCapsLockChooseTheCase) {
  openDialog();
  keys_.SetKey(vk::kShift, GetParam().shift);
  keys_.SetToggled(vk::kCapital, GetParam().capsLock);
  roster().HandleInput(wm::kKeyDown, 'Q', 1);
  roster().HandleInput(wm::kKeyDown, '7', 1);
  roster().HandleInput(wm::kKeyDown, vk::kSpace, 1);
  EXPECT_EQ(roster().typedName, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCaseTest,
                         ::testing::Values(CaseOfLetters{"Plain", false, false, "q7 "},
                                           CaseOfLetters{"Shift", true, false, "Q7 "},
                                           CaseOfLetters{"CapsLock", false, true, "Q7 "},
                                           CaseOfLetters{"ShiftWithCapsLock", true, true, "q7 "}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RosterScreenTest, KeypadAndPunctuationAreNotTyped) {
  openDialog();
  for (int code : {0x60, 0x6A, 0xBD, 0xBE, vk::kF1}) key(roster(), code);
  EXPECT_EQ(roster().typedName, "");
}

TEST_F(RosterScreenTest, OkStoresTheNewPlayerFirstAndSelectsIt) {
  storePlayers({profile("Anna")});
  makeScreens();
  openDialog();
  keys_.SetKey(vk::kShift, true);
  typeKeys(roster(), "B");
  keys_.SetKey(vk::kShift, false);
  typeKeys(roster(), "ERT");
  key(roster(), vk::kReturn);
  EXPECT_FALSE(roster().dialogOpen);
  EXPECT_EQ(roster().typedName, "");
  ASSERT_EQ(storedPlayers().size(), 2u);
  EXPECT_EQ(storedPlayers()[0].name, "Bert");
  EXPECT_EQ(roster().players[0].name, "Bert");
  EXPECT_EQ(roster().listSelection, 0);
  EXPECT_STREQ(roster().listItems[0].text, "Bert");
}

TEST_F(RosterScreenTest, EscapeKeepsTheTypedNameForTheNextOpening) {
  openDialog();
  typeKeys(roster(), "ZED");
  key(roster(), vk::kEscape);
  EXPECT_FALSE(roster().dialogOpen);
  EXPECT_EQ(ScreenState, MainMenu) << "Escape closes the dialog only";
  EXPECT_FALSE(std::filesystem::exists("players.ini"));
  openDialog();
  EXPECT_EQ(roster().typedName, "zed");
}

TEST_F(RosterScreenTest, ConfirmingAnEmptyNameOrCancelLeavesPlayersIniAlone) {
  openDialog();
  key(roster(), vk::kReturn);  // OK with no name
  EXPECT_FALSE(roster().dialogOpen);
  openDialog();
  typeKeys(roster(), "AL");
  key(roster(), vk::kDown);  // to "Cancel"
  EXPECT_EQ(roster().dialogSelection, 2);
  key(roster(), vk::kReturn);
  EXPECT_FALSE(roster().dialogOpen);
  EXPECT_FALSE(std::filesystem::exists("players.ini"));
}

TEST_F(RosterScreenTest, TheDialogButtonsFollowTheMouseAndTheKeys) {
  openDialog();
  EXPECT_EQ(roster().dialogSelection, 1);
  mouseMove(roster(), 0.6f, 0.69f);
  EXPECT_EQ(roster().dialogSelection, 2);
  mouseMove(roster(), 0.45f, 0.53f);  // the name field is never hovered
  EXPECT_EQ(roster().dialogSelection, 2);
  key(roster(), vk::kUp);
  key(roster(), vk::kUp);
  EXPECT_EQ(roster().dialogSelection, 0) << "from OK up to the name field";
  key(roster(), vk::kUp);
  EXPECT_EQ(roster().dialogSelection, 0);
  typeKeys(roster(), "X");
  click(roster(), 0.4f, 0.69f);  // OK
  EXPECT_FALSE(roster().dialogOpen);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].name, "x");
}

TEST_F(RosterScreenTest, TheTenthEntryCannotBeSelectedWithTheMouse) {
  std::vector<PlayerProfile> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(profile(std::string("P").append(std::to_string(i))));
  storePlayers(twelve);
  makeScreens();
  MenuItem eighth = roster().shownItem(8), tenth = roster().shownItem(9), back = roster().shownItem(roster().backItem());
  ASSERT_TRUE(roster().itemShown(9));
  mouseMove(roster(), eighth.x, eighth.y);
  EXPECT_EQ(roster().listSelection, 8);
  clearSounds();
  mouseMove(roster(), tenth.x, tenth.y);
  EXPECT_EQ(roster().listSelection, 8);
  EXPECT_EQ(played("change.wav"), 0);
  // A click there activates what is selected.
  click(roster(), tenth.x, tenth.y);
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(world_->player.name, "P8");
  // The keyboard reaches it.
  SetScreen(PlayerSelect);
  key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 9);
  mouseMove(roster(), back.x, back.y);
  EXPECT_EQ(roster().listSelection, roster().backItem()) << "Back stays reachable";
}

TEST_F(RosterScreenTest, AShortListStandsWhereItIsLaidOut) {
  storePlayers({profile("Anna"), profile("Bert")});
  makeScreens();
  roster().Render(device_);
  EXPECT_EQ(roster().listOffset, 0.0f);
  for (int i = 0; i <= roster().backItem(); ++i) {
    EXPECT_TRUE(roster().itemShown(i));
    EXPECT_EQ(roster().shownItem(i).y, roster().listItems[i].y);
  }
}

TEST_F(RosterScreenTest, AFullRosterScrollsSoTheSelectedEntryStaysBetweenTheTitleAndBack) {
  std::vector<PlayerProfile> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(profile(std::string("P").append(std::to_string(i))));
  storePlayers(thirty);
  makeScreens();
  auto expectInBand = [this](int index) {
    float y = roster().shownItem(index).y;
    EXPECT_GE(y, 0.189f) << index;
    EXPECT_LE(y, 0.801f) << index;
  };
  roster().Render(device_);
  EXPECT_TRUE(roster().itemShown(0));
  expectInBand(0);
  EXPECT_FALSE(roster().itemShown(30)) << "\"New Player\" waits below";
  for (int i = 0; i < 30; ++i) key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 30);
  roster().Render(device_);
  EXPECT_TRUE(roster().itemShown(30));
  expectInBand(30);
  EXPECT_FALSE(roster().itemShown(0));
  for (int i = 0; i <= roster().backItem(); ++i)
    if (roster().itemShown(i) && i != roster().backItem()) expectInBand(i);
  // A hidden entry is not hit where it would lie.
  int before = roster().listSelection;
  mouseMove(roster(), 0.5f, roster().listItems[0].y + roster().listOffset);
  EXPECT_EQ(roster().listSelection, before);
  // Enter on the last entry opens the dialog: the list is whole, only scrolled.
  key(roster(), vk::kReturn);
  EXPECT_TRUE(roster().dialogOpen);
}

TEST_F(RosterScreenTest, KeysMoveOverTheListAndStayOnTheEnds) {
  storePlayers({profile("Anna")});
  makeScreens();
  key(roster(), vk::kUp);
  EXPECT_EQ(roster().listSelection, 0);
  key(roster(), vk::kRight);
  key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 2);
  clearSounds();
  key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 2) << "Down on Back stays on Back";
  EXPECT_EQ(played("change.wav"), 0);
  key(roster(), vk::kLeft);
  EXPECT_EQ(roster().listSelection, 1);
}

TEST_F(RosterScreenTest, ChoosingAPlayerSetsTheWorldsPlayerAndTheWelcomeDifficulty) {
  storePlayers({profile("Anna", 2, 3, 4)});
  makeScreens();
  SetScreen(PlayerSelect);
  key(roster(), vk::kReturn);
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(world_->player.name, "Anna");
  EXPECT_EQ(world_->player.reachedStage, 3) << "setPlayer limits the stage";
  EXPECT_EQ(welcome().buttonCursor, 2);
  EXPECT_EQ(played("choose.wav"), 1);
}

TEST_F(RosterScreenTest, APlayerNamedNewPlayerOpensTheDialog) {
  storePlayers({profile("New Player")});
  makeScreens();
  SetScreen(PlayerSelect);
  key(roster(), vk::kReturn);
  EXPECT_TRUE(roster().dialogOpen);
  EXPECT_EQ(ScreenState, PlayerSelect);
}

TEST_F(RosterScreenTest, BackEscapeAndTheRightButtonReturnToTheMainMenu) {
  SetScreen(PlayerSelect);
  roster().listSelection = roster().backItem();
  key(roster(), vk::kReturn);
  EXPECT_EQ(ScreenState, MainMenu);
  SetScreen(PlayerSelect);
  roster().listSelection = 0;
  key(roster(), vk::kEscape);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_EQ(roster().listSelection, roster().backItem());
  SetScreen(PlayerSelect);
  click(roster(), 0.1f, 0.1f, true);
  EXPECT_EQ(ScreenState, MainMenu);
}

TEST_F(RosterScreenTest, TheListTextsAreTranslatedAtTheFirstDraw) {
  writeFile("language.ini",
            "[ENGLISH]\nNew Player=Neu\nBack=Zurueck\nAnna=Hanna\n");
  storePlayers({profile("Anna")});
  makeScreens();
  roster().Render(device_);
  EXPECT_STREQ(roster().listItems[0].text, "Hanna") << "a name that is a language key is replaced as well";
  EXPECT_STREQ(roster().listItems[1].text, "Neu");
  EXPECT_STREQ(roster().listItems[2].text, "Zurueck");
  EXPECT_EQ(roster().textsTranslated, 1);
}

TEST_F(RosterScreenTest, TheNameFieldShowsACursorThatBlinksOnceASecond) {
  openDialog();
  typeKeys(roster(), "AB");
  std::vector<std::string> shown;
  for (int step = 0; step < 4; ++step) {
    roster().Render(device_);
    shown.push_back(roster().dialogItems[0].text);
    for (int i = 0; i < 25; ++i) clock_.BeginFrame();  // a quarter of a second at 0.01 s
  }
  int withCursor = 0;
  for (const std::string& s : shown) withCursor += s == "ab_";
  EXPECT_EQ(withCursor, 2);
  for (const std::string& s : shown) EXPECT_TRUE(s == "ab_" || s == "ab") << s;
}

}  // namespace
}  // namespace trevox
