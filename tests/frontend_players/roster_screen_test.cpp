// The roster screen: the list under keys and mouse, the new-player dialog with typed names, choosing a player.
#include "app/screen_state.h"
#include "platform/input.h"
#include "players_fixture.h"

namespace trevox {
namespace {

// Runs the roster screen on its own through messages and looks at its list, its new-player dialog
// and the stored players.ini. The list holds the stored players, then "New Player", then "Back",
// so with n players these two have the indices n and n + 1. Tests that need players store them and
// make the screens again before the first key. Choosing a player hands it to the world and goes on
// to the welcome screen, while the dialog changes the file only when OK is given a name.
class RosterScreenTest : public PlayersTest {
 protected:
  void openDialog() {
    roster().listSelection = static_cast<int>(roster().players.size()) - 1;  // "New Player"
    key(roster(), vk::kReturn);
    ASSERT_TRUE(roster().dialogOpen);
  }
};

// A letter too many is dropped without a sound or a note, unlike a character that cannot be
// stored.
TEST_F(RosterScreenTest, ANameOfTenCharactersTakesNoEleventh) {
  openDialog();
  typeText(roster(), "ABCDEfghij");
  clearSounds();
  typeText(roster(), "K");
  EXPECT_EQ(roster().typedName, "ABCDEfghij");
  EXPECT_EQ(played("change.wav"), 0) << "ignored silently";
}

// Backspace comes as a key message, not as a character, so it is sent with key().
TEST_F(RosterScreenTest, BackspaceOnAnEmptyNameOnlyPlaysItsSound) {
  openDialog();
  clearSounds();
  key(roster(), vk::kBack);
  EXPECT_EQ(roster().typedName, "");
  EXPECT_EQ(played("change.wav"), 1);
  EXPECT_TRUE(roster().dialogOpen);
  typeText(roster(), "AB");
  key(roster(), vk::kBack);
  EXPECT_EQ(roster().typedName, "A");
}

// What the keyboard's layout, its dead keys or an input method typed arrives as characters; each is taken
// when players.ini (one ISO-8859-1 byte a character) can keep it and the font can show it.
struct TypedCharacter {
  // Becomes the end of the test's name, where the test library takes letters, digits and
  // underscores only.
  const char* label;
  const char* typed;  // UTF-8
  const char* name;   // ISO-8859-1, as stored
  bool refused;       // with the note under the field
};

// The base fixture is already a test class; the interface adds the parameter without bringing in a
// second one.
class TypedCharacterTest : public RosterScreenTest, public ::testing::WithParamInterface<TypedCharacter> {};

// There are three outcomes: the character is taken, it is refused with note and sound, or it is
// ignored without either, as a control character is.
TEST_P(TypedCharacterTest, ACharacterIsTakenWhenTheFileAndTheFontCanHoldIt) {
  openDialog();
  clearSounds();
  typeText(roster(), GetParam().typed);
  EXPECT_EQ(roster().typedName, GetParam().name);
  // The note must be there exactly when the character is refused, so both directions are checked.
  EXPECT_EQ(roster().dialogNote().empty(), !GetParam().refused);
  EXPECT_EQ(played("sorry.wav") > 0, GetParam().refused);
}

// The refusals have two causes. The Cyrillic letter (U+0416) and the euro sign (U+20AC) lie above
// 0xFF and fit no single byte; the soft hyphen (U+00AD) would fit, but the fixture's symbol list
// leaves it out. In the euro case the "a" typed before it stays in the name.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacterTest,
    ::testing::Values(TypedCharacter{"GermanLetters", "J\xC3\xB6rg \xC3\x9F", "J\xF6rg \xDF", false},
                      TypedCharacter{"PunctuationAndDigits", "A-b.7", "A-b.7", false},
                      TypedCharacter{"AccentOfADeadKey", "\xC3\xA9", "\xE9", false},
                      TypedCharacter{"CyrillicHasNoByteInTheFile", "\xD0\x96", "", true},
                      TypedCharacter{"EuroSignHasNoByteInTheFile", "a\xE2\x82\xAC", "a", true},
                      TypedCharacter{"SoftHyphenShowsNothing", "\xC2\xAD", "", true},
                      TypedCharacter{"ControlCharactersAreIgnored", "\x7F", "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RosterScreenTest, KeysAloneTypeNothingTheirCharactersDo) {
  openDialog();
  // The letter keys of a layout say nothing about the letter (a German keyboard's Z key types "y").
  for (int code : {int{'Q'}, int{'7'}, vk::kSpace, 0x60, 0xBD, vk::kF1}) key(roster(), code);
  EXPECT_EQ(roster().typedName, "");
  typeText(roster(), "y");
  EXPECT_EQ(roster().typedName, "y");
}

TEST_F(RosterScreenTest, TheRefusalNoteGoesAfterAWhileAndWithTheNextLetter) {
  openDialog();
  typeText(roster(), "\xD0\x96");
  roster().Render(device_);
  // The test's language file has no such entry, so the note comes back as its key.
  EXPECT_EQ(roster().dialogNote(), "NameLetterRefused");
  typeText(roster(), "a");
  EXPECT_TRUE(roster().dialogNote().empty());
  typeText(roster(), "\xD0\x96");
  // At 0.01 s a frame this is 3 s. The test asks for the note to be gone by then and does not fix
  // the exact moment.
  for (int i = 0; i < 300; ++i) clock_.BeginFrame();  // three seconds
  roster().Render(device_);
  EXPECT_TRUE(roster().dialogNote().empty());
  // Neither refusal touched the name; it holds just the one letter that was taken.
  EXPECT_EQ(roster().typedName, "a");
}

TEST_F(RosterScreenTest, OkStoresTheNewPlayerFirstAndSelectsIt) {
  // The screens from SetUp() were made without a players.ini, so they must be made again to know
  // Anna.
  storePlayers({profile("Anna")});
  makeScreens();
  openDialog();
  typeText(roster(), "Bert");
  key(roster(), vk::kReturn);
  EXPECT_FALSE(roster().dialogOpen);
  // OK empties the field for the next player, whereas Escape keeps what was typed.
  EXPECT_EQ(roster().typedName, "");
  // The new player goes in front of the stored ones: Bert takes index 0 and Anna moves to 1.
  ASSERT_EQ(storedPlayers().size(), 2u);
  EXPECT_EQ(storedPlayers()[0].name, "Bert");
  EXPECT_EQ(roster().players[0].name, "Bert");
  EXPECT_EQ(roster().listSelection, 0);
  EXPECT_STREQ(roster().listItems[0].text, "Bert");
}

TEST_F(RosterScreenTest, EscapeKeepsTheTypedNameForTheNextOpening) {
  openDialog();
  typeText(roster(), "zed");
  key(roster(), vk::kEscape);
  EXPECT_FALSE(roster().dialogOpen);
  EXPECT_EQ(ScreenState, MainMenu) << "Escape closes the dialog only";
  // The folder starts empty, so the file would exist only if the dialog had stored something.
  EXPECT_FALSE(std::filesystem::exists("players.ini"));
  openDialog();
  EXPECT_EQ(roster().typedName, "zed");
}

TEST_F(RosterScreenTest, ConfirmingAnEmptyNameOrCancelLeavesPlayersIniAlone) {
  openDialog();
  // The dialog opens with OK selected, so Enter confirms at once, and an empty name just closes
  // it.
  key(roster(), vk::kReturn);  // OK with no name
  EXPECT_FALSE(roster().dialogOpen);
  openDialog();
  typeText(roster(), "al");
  key(roster(), vk::kDown);  // to "Cancel"
  EXPECT_EQ(roster().dialogSelection, 2);
  key(roster(), vk::kReturn);
  EXPECT_FALSE(roster().dialogOpen);
  EXPECT_FALSE(std::filesystem::exists("players.ini"));
}

TEST_F(RosterScreenTest, TheDialogButtonsFollowTheMouseAndTheKeys) {
  openDialog();
  // The dialog's items are 0 for the name field, 1 for OK and 2 for "Cancel".
  EXPECT_EQ(roster().dialogSelection, 1);
  mouseMove(roster(), 0.6f, 0.69f);
  EXPECT_EQ(roster().dialogSelection, 2);
  mouseMove(roster(), 0.45f, 0.53f);  // the name field is never hovered
  EXPECT_EQ(roster().dialogSelection, 2);
  // Two steps lead from "Cancel" over OK to the field, 2 to 1 to 0; the third Up below stays
  // there, as the selection does not wrap round.
  key(roster(), vk::kUp);
  key(roster(), vk::kUp);
  EXPECT_EQ(roster().dialogSelection, 0) << "from OK up to the name field";
  key(roster(), vk::kUp);
  EXPECT_EQ(roster().dialogSelection, 0);
  typeText(roster(), "x");
  click(roster(), 0.4f, 0.69f);  // OK
  EXPECT_FALSE(roster().dialogOpen);
  ASSERT_EQ(storedPlayers().size(), 1u);
  EXPECT_EQ(storedPlayers()[0].name, "x");
}

// Every entry in view answers the mouse, the tenth and later ones too, and a click starts the entry under it.
TEST_F(RosterScreenTest, EveryShownEntryAnswersTheMouse) {
  // Twelve players make fourteen entries, with "New Player" at 12 and "Back" at 13.
  std::vector<PlayerProfile> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(profile(std::string("P").append(std::to_string(i))));
  storePlayers(twelve);
  makeScreens();
  roster().Render(device_);
  for (int i = 0; i <= roster().backItem(); ++i) {
    // An entry out of view has no place the mouse could reach, so it is left out.
    if (!roster().itemShown(i)) continue;
    MenuItem shown = roster().shownItem(i);
    mouseMove(roster(), shown.x, shown.y);
    EXPECT_EQ(roster().listSelection, i);
  }
  // Names count from 0 like the indices, so the tenth entry is "P9".
  MenuItem tenth = roster().shownItem(9);
  ASSERT_TRUE(roster().itemShown(9));
  roster().listSelection = 2;
  click(roster(), tenth.x, tenth.y);  // no hover before: the click itself chooses
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(world_->player.name, "P9");
}

// The 12th player of a long roster lies below the shown band: the wheel or the lower arrow brings it up, and a
// click starts it. "New Player" and "Back" stay where they are all the while.
TEST_F(RosterScreenTest, TheMouseScrollsALongRosterAndReachesItsTwelfthPlayer) {
  std::vector<PlayerProfile> many;
  for (int i = 0; i < 16; ++i) many.push_back(profile("P" + std::to_string(i)));
  storePlayers(many);
  makeScreens();
  roster().Render(device_);
  ASSERT_TRUE(roster().listScrolls());
  EXPECT_FALSE(roster().itemShown(11));
  EXPECT_FALSE(roster().canScroll(false));
  ASSERT_TRUE(roster().canScroll(true));
  // A copy, not a reference, so that it still holds the position from before the scrolling.
  const MenuItem newPlayer = roster().shownItem(roster().newPlayerItem());
  MenuItem arrow = PlayerRoster::scrollArrow(true);
  click(roster(), arrow.x, arrow.y);
  EXPECT_TRUE(roster().itemShown(11) || roster().canScroll(true));
  uint32_t w = 0, h = 0;
  keys_.ClientSize(&w, &h);
  while (!roster().itemShown(11)) {
    // The wheel's turn sits in the upper half of the parameter, and -120 is one notch down. Going
    // through 16 bits keeps the sign out of the higher bits: -120 is 0xFF88 and the result
    // 0xFF880000.
    roster().HandleInput(wm::kMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16,
                         MakeLParam(static_cast<int>(0.5f * w), static_cast<int>(0.5f * h)));
    // Ends the test if the list can go no further and the entry is still hidden; otherwise the
    // loop would never stop.
    ASSERT_TRUE(roster().canScroll(true) || roster().itemShown(11));
  }
  EXPECT_TRUE(roster().itemShown(roster().listSelection)) << "the selection scrolls along";
  EXPECT_EQ(roster().shownItem(roster().newPlayerItem()).y, newPlayer.y) << "\"New Player\" stays put";
  MenuItem twelfth = roster().shownItem(11);
  EXPECT_LT(twelfth.y, newPlayer.y - 0.05f) << "clear of \"New Player\"";
  click(roster(), twelfth.x, twelfth.y);
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(world_->player.name, "P11");
  // "New Player" and "Back" answer however far the list is scrolled.
  SetScreen(PlayerSelect);
  // Uses the place noted before the scrolling, which must still hit "New Player".
  click(roster(), newPlayer.x, newPlayer.y);
  EXPECT_TRUE(roster().dialogOpen);
  key(roster(), vk::kEscape);
  // Asked for after Escape has closed the dialog, so that the click goes to the list again.
  MenuItem back = roster().shownItem(roster().backItem());
  click(roster(), back.x, back.y);
  EXPECT_EQ(ScreenState, MainMenu);
}

TEST_F(RosterScreenTest, AShortListStandsWhereItIsLaidOut) {
  storePlayers({profile("Anna"), profile("Bert")});
  makeScreens();
  roster().Render(device_);
  // With no offset the shown position is the laid-out one, so the values below can be compared
  // exactly.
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
  // Checks the height an entry has after scrolling, not the one it is laid out at, and prints the
  // index on failure.
  auto expectInBand = [this](int index) {
    float y = roster().shownItem(index).y;
    EXPECT_GE(y, 0.189f) << index;
    EXPECT_LE(y, 0.801f) << index;
  };
  roster().Render(device_);
  EXPECT_TRUE(roster().itemShown(0));
  expectInBand(0);
  EXPECT_TRUE(roster().itemShown(30)) << "\"New Player\" stays in view above \"Back\"";
  // Thirty steps from entry 0 end on 30, which is "New Player"; "Back" is 31.
  for (int i = 0; i < 30; ++i) key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 30);
  roster().Render(device_);
  EXPECT_TRUE(roster().itemShown(30));
  expectInBand(30);
  EXPECT_FALSE(roster().itemShown(0));
  // "Back" stands outside the scrolled band, so it is left out of the check.
  for (int i = 0; i <= roster().backItem(); ++i)
    if (roster().itemShown(i) && i != roster().backItem()) expectInBand(i);
  // A hidden entry is not hit where it would lie.
  int before = roster().listSelection;
  // This is where the first entry would be if the offset alone decided. The selection must stay on
  // 30.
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
  // Right steps forward just as Down does, so the two keys lead from 0 to 2, which is "Back" with
  // one player stored. Left goes back one step below.
  key(roster(), vk::kRight);
  key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 2);
  clearSounds();
  key(roster(), vk::kDown);
  EXPECT_EQ(roster().listSelection, 2) << "Down on Back stays on Back";
  // A key that moves nothing makes no sound.
  EXPECT_EQ(played("change.wav"), 0);
  key(roster(), vk::kLeft);
  EXPECT_EQ(roster().listSelection, 1);
}

TEST_F(RosterScreenTest, ChoosingAPlayerSetsTheWorldsPlayerAndTheWelcomeDifficulty) {
  // The arguments are difficulty, mission and stage. The stage is stored as 4 but reaches the
  // world as 3, while difficulty 2 becomes the position of the welcome screen's button cursor.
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

// The choice goes by the entry's name, not by its place: this player is at index 0, where a player
// is normally chosen, and still opens the dialog.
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
  // Set again for each way out, since the one before has left the roster.
  SetScreen(PlayerSelect);
  roster().listSelection = 0;
  key(roster(), vk::kEscape);
  EXPECT_EQ(ScreenState, MainMenu);
  // Escape also moves the selection to "Back", although it stood on the first entry.
  EXPECT_EQ(roster().listSelection, roster().backItem());
  SetScreen(PlayerSelect);
  click(roster(), 0.1f, 0.1f, true);
  EXPECT_EQ(ScreenState, MainMenu);
}

TEST_F(RosterScreenTest, TheListTextsAreTranslatedAtTheFirstDraw) {
  // Replaces the fixture's language file. It must come before the first draw, which looks the
  // texts up once; writeFile() also drops the cached old texts.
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
  typeText(roster(), "ab");
  std::vector<std::string> shown;
  // Takes four samples a quarter of a second apart, together one full blink. With the cursor on
  // for half of each second, two of them show it wherever in the blink the first one falls.
  for (int step = 0; step < 4; ++step) {
    roster().Render(device_);
    // Stored as a copy, since the next draw may change the item's text.
    shown.push_back(roster().dialogItems[0].text);
    for (int i = 0; i < 25; ++i) clock_.BeginFrame();  // a quarter of a second at 0.01 s
  }
  int withCursor = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const std::string& s : shown) withCursor += s == "ab_";
  EXPECT_EQ(withCursor, 2);
  for (const std::string& s : shown) EXPECT_TRUE(s == "ab_" || s == "ab") << s;
}

}  // namespace
}  // namespace trevox
