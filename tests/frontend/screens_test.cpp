// The front-end screens: which object answers each screen, and what each draws and answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/screen_state.h"
#include "frontend/logo_screen.h"
#include "frontend/main_menu.h"
#include "frontend/pause_menu.h"
#include "frontend/screens.h"
#include "menu_fixture.h"
#include "platform/recording/audio_recording.h"
#include "platform/window.h"
#include "media/texture_registry.h"

namespace trevox {
namespace {

// Drives the front-end screens without the program's message loop. SetUp collects the object
// reported for each screen number, and current() looks that number up afresh on every call, so a
// key sent after a screen change already reaches the new screen's object. The derived fixtures put
// the main menu, a paused game or the logo on this base. Their tests then send window messages and
// check ScreenState, the sounds heard and the quads recorded by the device.
class ScreensTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    BindFrontEndScreens([this](int screen, Screen* handler) { screens_[screen] = handler; });
  }
  // at() throws when no object was bound for the current state. That is the case for Game, so once
  // a test has resumed the game it must not call key() or current() until another screen is set.
  Screen* current() { return screens_.at(ScreenState); }
  void key(int vk) { current()->HandleInput(wm::kKeyDown, static_cast<uintptr_t>(vk), 0); }
  void click(uint32_t message, float fx, float fy) {
    uint32_t w = 0, h = 0;
    input_.ClientSize(&w, &h);
    current()->HandleInput(message, 0, MakeLParam(static_cast<int>(fx * w), static_cast<int>(fy * h)));
  }
  std::map<int, Screen*> screens_;
};

TEST_F(ScreensTest, EveryMenuScreenHasAnObjectThatDrawsAndAnswers) {
  // count() is asked before operator[], which would insert a null entry for an unbound screen. The
  // check for Game below uses count() alone for the same reason.
  for (int screen : {MainMenu, PlayerSelect, Welcome, PauseMenu, HighScores, Options, Logo}) {
    EXPECT_TRUE(screens_.count(screen) && screens_[screen]) << "screen " << screen;
  }
  EXPECT_EQ(screens_.count(Game), 0u) << "the game screen is the world's own";
}

class MainMenuTest : public ScreensTest {
 protected:
  // loadTexts puts the selection back on item 0, so a test does not start from whatever an earlier
  // one left in the menu object, which the fixture does not own.
  void SetUp() override {
    ScreensTest::SetUp();
    TheMainMenu().loadTexts();
    SetScreen(MainMenu);
  }
  void move(int x, int y) { current()->HandleInput(wm::kMouseMove, 0, MakeLParam(x, y)); }
  // The 1 is the Win32 flag for a left button that is down; the position travels in the last
  // argument, as with a move.
  void press(int x, int y) { current()->HandleInput(wm::kLButtonDown, 1, MakeLParam(x, y)); }
  uint32_t selected() const { return TheMainMenu().cursor().selected; }
};

struct MenuPoint {
  uint32_t width, height;
  int x, y;
  int item;  // -1: outside every item
};

// The edges are the fractions times the client size, truncated. At 1152 x 864, the left edge is
// (0.45 - 0.15) * 1152 = 345.6, so 345, and the right one 0.6 * 1152 = 691.2, so 691. A point must
// lie strictly between them, which makes 346 and 690 the outermost columns that hit.
TEST_F(MainMenuTest, TheHoverSelectsTheItemUnderTheMouseInClientPixelsAtEveryWindowSize) {
  // "Statistics": centre (0.45, 0.26), 0.3 x 0.08; "Help" below it at (0.475, 0.34).
  const MenuPoint points[] = {
      // Statistics spans x 345 ... 691 and y 190 ... 259 (both ends outside) at 1152 x 864.
      {1152, 864, 346, 191, 2}, {1152, 864, 345, 191, -1}, {1152, 864, 690, 230, 2}, {1152, 864, 691, 230, -1},
      {1152, 864, 400, 190, -1},  // on the border it shares with Options: in neither
      {1152, 864, 400, 260, 3},  {1152, 864, 400, 259, -1},
      // x 191 ... 384 at 640 x 480 (0.45 - 0.15 comes out a little under 0.3 in single precision).
      {640, 480, 192, 120, 2},   {640, 480, 191, 120, -1}, {640, 480, 383, 120, 2},  {640, 480, 384, 120, -1},
      {640, 480, 300, 150, 3},   {640, 480, 150, 60, -1},
  };

  for (const MenuPoint& p : points) {
    SCOPED_TRACE(std::to_string(p.width) + " x " + std::to_string(p.height) + " at " + std::to_string(p.x) + ", " +
                 std::to_string(p.y));
    input_.SetClientSize(p.width, p.height);
    TheMainMenu().loadTexts();  // back on "Start Game"
    // Cleared after loadTexts and before the move, so that the count below belongs to this one
    // move.
    sounds_.clear();
    move(p.x, p.y);
    // A point outside the items leaves the selection alone, so it still reads 0 from the reset. No
    // row aims at item 0, because a hit there could not be told from a miss.
    EXPECT_EQ(selected(), p.item < 0 ? 0u : static_cast<uint32_t>(p.item));
    EXPECT_EQ(heard("change.wav"), p.item > 0 ? 1 : 0);
  }
}

TEST_F(MainMenuTest, AClickOutsideDoesNothingAndOneOnAnItemOpensItsScreen) {
  input_.SetClientSize(1000, 1000);
  // (0.9, 0.9) of the window lies outside the items, so neither the screen nor the sounds may
  // change.
  press(900, 900);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_EQ(heard("choose.wav"), 0);
  move(450, 260);  // "Statistics"
  press(450, 260);
  EXPECT_EQ(ScreenState, HighScores);
  EXPECT_EQ(heard("choose.wav"), 1);
  key(vk::kEscape);
  EXPECT_EQ(ScreenState, MainMenu);
  // Entering the menu again must not run loadTexts, which would put the selection back to 0.
  EXPECT_EQ(selected(), 2u) << "the selection stays when the menu is left and entered again";
}

// Item 4 is the last of five. The first Escape moves the selection from 0 to 4 and plays the
// change sound before the choose sound; the second finds it there already and plays only the
// latter. The sounds are not cleared in between, so the final counts cover both presses.
TEST_F(MainMenuTest, EscapeSelectsExitGameWithoutQuittingAndTheItemsOpenTheirScreens) {
  key(vk::kEscape);
  EXPECT_EQ(selected(), 4u);
  EXPECT_EQ(ScreenState, MainMenu);
  ASSERT_EQ(sounds_.size(), 2u);
  EXPECT_EQ(sounds_[0], "change.wav");
  EXPECT_EQ(sounds_[1], "choose.wav");
  key(vk::kEscape);  // already there: no change, but the choose sound again
  EXPECT_EQ(selected(), 4u);
  EXPECT_EQ(heard("change.wav"), 1);
  EXPECT_EQ(heard("choose.wav"), 2);
}

// Counting up from item 4, four presses reach 0 (the player selection), three reach 1 (the
// options) and two reach 2 (the high scores). Help, one press up, has its own test.
TEST_F(MainMenuTest, EnterAndSpaceOpenTheSelectedItemsScreenAndEachComesBack) {
  struct Step {
    int upFromBottom;  // Up presses from "Exit Game"
    int key;
    int screen;
  };
  for (const Step& step : {Step{4, vk::kReturn, PlayerSelect}, Step{3, vk::kSpace, Options}, Step{2, vk::kReturn, HighScores}}) {
    SCOPED_TRACE(step.screen);
    // Every round starts from the last item, so the selection kept from the round before does not
    // matter.
    key(vk::kEscape);
    for (int i = 0; i < step.upFromBottom; ++i) key(vk::kUp);
    key(step.key);
    EXPECT_EQ(ScreenState, step.screen);
    key(vk::kEscape);
    // The options screen takes Escape to its "Cancel"; a further Enter leaves.
    if (step.screen == Options) key(vk::kReturn);
    EXPECT_EQ(ScreenState, MainMenu);
  }
}

TEST_F(MainMenuTest, HelpJustAboveExitGameSwitchesToTheHelpScreen) {
  key(vk::kEscape);
  key(vk::kUp);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, Help);
  EXPECT_EQ(PreviousScreen(), MainMenu) << "where the help goes back to";
  // One choose sound comes from the Escape and one from the Return; Up plays only the change
  // sound.
  EXPECT_EQ(heard("choose.wav"), 2);
}

TEST_F(MainMenuTest, TheMenuDrawsItsItemsLeftOfTheirRectanglesTheFlamesAndTheTitleOverTheShower) {
  input_.SetClientSize(1000, 1000);
  nextFrame();
  // The recorder keeps adding calls, so it is emptied to leave exactly one drawing of the menu to
  // count.
  device_.calls.clear();
  current()->Render(device_);
  EXPECT_EQ(quadsOf("menuback.bmp").size(), 1u);
  EXPECT_EQ(quadsOf("menuflame.bmp").size(), 5u);
  std::vector<Quad> title = quadsOf("title2.tga");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_NEAR((title[0].left + title[0].right) / 2, 800.0f, 1.0f);
  EXPECT_FLOAT_EQ(title[0].vTop, 0.01f);
  // "Start Game" in the highlighted font, starting at x 0.3 (its rectangle's centre 0.4, less 0.1).
  std::vector<Quad> lit = quadsOf("font_p.tga");
  // The space gets a quad of its own, so "Start Game" counts ten glyphs. The same holds for "Exit
  // Game" in the count for the normal font below.
  ASSERT_EQ(lit.size(), std::string("Start Game").size());
  // A glyph is 0.75 of the item's height and advances by 0.42 of its own height: 0.42 * 0.75 *
  // 0.08 * 1000 = 25.2 pixels. The first glyph's centre is therefore at 300 + 12.6.
  const float advance = 0.42f * 0.75f * 0.08f * 1000.0f;
  EXPECT_NEAR((lit[0].left + lit[0].right) / 2, 300.0f + advance / 2, 1.0f);
  EXPECT_NEAR((lit[0].top + lit[0].bottom) / 2, 100.0f, 1.0f);
  EXPECT_EQ(quadsOf("font.tga").size(), std::string("OptionsStatisticsHelpExit Game").size());
}

// Starts in a running game with a level loaded, so that pause() has something to pause. The menu's
// items are 0 Options, 1 Help, 2 End Game and 3 Resume.
class PauseTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    world_->ensureLevelLoaded();
    SetScreen(Game);
  }
  uint32_t selected() const { return ThePauseMenu().cursor().selected; }
};

// Each round leaves the selection on 0 before it resumes, so the next one shows that pausing sets
// it to 3 again instead of keeping it.
TEST_F(PauseTest, EveryPauseStartsOnResume) {
  for (int round = 0; round < 3; ++round) {
    world_->pause(true);
    ASSERT_EQ(ScreenState, PauseMenu);
    EXPECT_EQ(selected(), 3u) << "round " << round;
    key(vk::kUp);
    key(vk::kUp);
    key(vk::kUp);
    EXPECT_EQ(selected(), 0u);
    // The right button resumes whatever is selected: "Options" is selected here, yet the game
    // comes back. The 2 is the Win32 flag for that button being down.
    current()->HandleInput(wm::kRButtonDown, 2, 0);
    EXPECT_EQ(ScreenState, Game);
  }
}

TEST_F(PauseTest, ThePointerComesBackOnResumeSoTheFirstMoveKeepsItSelected) {
  for (auto [w, h] : {std::pair{1152u, 864u}, std::pair{640u, 480u}}) {
    input_.SetClientSize(w, h);
    SetScreen(Game);  // the pointer at the centre, over "Options"
    world_->pause(true);
    int x = 0, y = 0;
    // The position is read after the pause, so the move below reports exactly where the pause left
    // the pointer. Were it still at the centre, this first move would select "Options".
    input_.GetCursorPos(&x, &y);
    current()->HandleInput(wm::kMouseMove, 0, MakeLParam(x, y));
    EXPECT_EQ(selected(), 3u) << w;
    EXPECT_EQ(heard("change.wav"), 0);
    // Resumes, so that the second window size also starts from a running game.
    current()->HandleInput(wm::kKeyDown, vk::kEscape, 0);
  }
}

// The options go back to the previous screen, not to a fixed one. The selection is still 0
// afterwards: coming back is not a new pause, which would set it to 3.
TEST_F(PauseTest, OptionsFromThePauseMenuComeBackToThePauseMenu) {
  world_->pause(true);
  key(vk::kUp);
  key(vk::kUp);
  key(vk::kUp);
  key(vk::kReturn);
  ASSERT_EQ(ScreenState, Options);
  EXPECT_EQ(PreviousScreen(), PauseMenu);
  key(vk::kEscape);  // to "Cancel"
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, PauseMenu) << "not the main menu";
  EXPECT_EQ(selected(), 0u);
  key(vk::kEscape);
  EXPECT_EQ(ScreenState, Game) << "Escape resumes";
}

TEST_F(PauseTest, HelpBetweenOptionsAndEndGameSwitchesToTheHelpAndTheGameStaysPaused) {
  world_->pause(true);
  key(vk::kUp);
  key(vk::kUp);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, Help);
  EXPECT_EQ(PreviousScreen(), PauseMenu);
  // The world logs this line when it leaves the pause, so a count of zero shows that the detour to
  // the help did not resume it.
  EXPECT_EQ(countLines(readLog(), "Pause mode: OFF"), 0);
}

TEST_F(PauseTest, EndGameLeavesThroughTheResultToTheMainMenu) {
  world_->pause(true);
  key(vk::kUp);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, MainMenu);
  // Only the main menu's own drawing may be counted, not what was recorded while the game ended.
  device_.calls.clear();
  current()->Render(device_);
  EXPECT_EQ(quadsOf("menuback.bmp").size(), 1u) << "the main menu draws after the game";
}

class LogoTest : public ScreensTest {
 protected:
  // The music file must exist before the logo's second frame loads it. The list of music calls
  // lives outside the fixture, so calls from earlier tests are dropped here.
  void SetUp() override {
    ScreensTest::SetUp();
    writeFile("Sound/maintheme.xm", "Extended Module: stand-in");
    RecordingAudio().musicCalls.clear();
    SetScreen(Logo);
  }
  LogoScreen logo_;  // a fresh one: the run's own shows once
};

// Loading waits for the second frame so that the logos are already on screen while it runs. The
// first Render must therefore only draw: no objects, no sounds, no music.
TEST_F(LogoTest, TheFirstFrameStaysTheSecondLoadsALevelHandsOverAndStartsTheMusic) {
  input_.SetClientSize(1000, 1000);
  logo_.Render(device_);
  EXPECT_EQ(ScreenState, Logo);
  EXPECT_EQ(logo_.frameCount(), 1);
  EXPECT_TRUE(world_->allObjects.empty());
  EXPECT_TRUE(sounds_.empty());
  EXPECT_TRUE(RecordingAudio().musicCalls.empty());
  // A null texture picks the quads drawn without one. The cast chooses the overload that takes a
  // texture, not a file name.
  std::vector<Quad> background = quadsOf(static_cast<Texture*>(nullptr));
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].colour, 0x22222222u);
  EXPECT_FLOAT_EQ(background[0].right - background[0].left, 1000.0f);
  std::vector<Quad> vendor = quadsOf("logo_vendor.bmp"), distributor = quadsOf("logo_distributor.bmp");
  ASSERT_EQ(vendor.size(), 1u);
  ASSERT_EQ(distributor.size(), 1u);
  EXPECT_NEAR((vendor[0].top + vendor[0].bottom) / 2, 500.0f, 1.0f);
  EXPECT_NEAR(vendor[0].right - vendor[0].left, 300.0f, 1.0f);
  EXPECT_NEAR((distributor[0].top + distributor[0].bottom) / 2, 750.0f, 1.0f);
  EXPECT_NEAR(distributor[0].bottom - distributor[0].top, 200.0f, 1.0f);

  // Keys and clicks do nothing during the logo.
  logo_.HandleInput(wm::kKeyDown, vk::kReturn, 0);
  logo_.HandleInput(wm::kLButtonDown, 1, MakeLParam(500, 500));
  EXPECT_EQ(ScreenState, Logo);

  nextFrame();
  logo_.Render(device_);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_FALSE(world_->allObjects.empty()) << "the level is loaded while the logos show";
  EXPECT_EQ(heard("welcome.wav"), 1);
  const std::vector<std::string> started = {"Init", "Load Sound/maintheme.xm", "Start", "Play"};
  // The whole list is compared, so a changed order or a repeated call fails as well.
  EXPECT_EQ(RecordingAudio().musicCalls, started);
}

TEST_F(LogoTest, TheMusicPlaysOnThroughThemeReloadsAndStopsFirstWhenTheWorldGoes) {
  logo_.Render(device_);
  nextFrame();
  logo_.Render(device_);
  ASSERT_EQ(RecordingAudio().musicCalls.back(), "Play");
  // Taken once the music plays, so that the theme reloads must add nothing and the world's end
  // exactly one call.
  const size_t calls = RecordingAudio().musicCalls.size();
  // A device reset reloads the theme (its textures, models and sounds); the music is not touched.
  world_->setTheme(true);
  world_->setTheme(true);
  EXPECT_EQ(RecordingAudio().musicCalls.size(), calls);
  // The global world is unset before the fixture destroys the object, so that it does not outlive
  // it.
  SetWorld(nullptr);
  world_.reset();
  ASSERT_EQ(RecordingAudio().musicCalls.size(), calls + 1);
  EXPECT_EQ(RecordingAudio().musicCalls.back(), "Uninit");
}

TEST_F(LogoTest, WithoutPicturesInTheRegistryTheyAreReadFromTheirFilesAndAMissingOneIsLeftOut) {
  input_.SetClientSize(1000, 1000);
  ReleaseTextures();
  std::filesystem::remove("Graphics/logo_distributor.bmp");
  logo_.Render(device_);
  int textured = 0, untextured = 0;
  // With the registry emptied, quads cannot be looked up by texture name, so the draws are sorted
  // by whether a texture is bound at stage 0.
  for (const RecordedCall* draw : device_.Draws()) (draw->state->textures[0] ? textured : untextured) += 1;
  EXPECT_EQ(untextured, 1) << "the background";
  EXPECT_EQ(textured, 1) << "the vendor's logo from its file, and no distributor's";
  // A missing picture must not hold up the start: the second frame still hands over to the main
  // menu.
  nextFrame();
  logo_.Render(device_);
  EXPECT_EQ(ScreenState, MainMenu);
}

TEST_F(LogoTest, WithoutAnyPictureTheVendorsPlaceIsAPlainSquare) {
  input_.SetClientSize(1000, 1000);
  ReleaseTextures();
  std::filesystem::remove("Graphics/logo_vendor.bmp");
  std::filesystem::remove("Graphics/logo_distributor.bmp");
  logo_.Render(device_);
  std::vector<Quad> plain = quadsOf(static_cast<Texture*>(nullptr));
  // Quad 0 is the background and quad 1 the white square, 0.3 of the window wide like the vendor's
  // logo it replaces. The distributor's place gets nothing, or there would be three.
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].colour, 0xFFFFFFFFu);
  EXPECT_NEAR(plain[1].right - plain[1].left, 300.0f, 1.0f);
}

}  // namespace
}  // namespace trevox
