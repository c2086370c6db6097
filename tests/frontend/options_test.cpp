// The options screen: slider clicks and steps, refused values, "OK" writing config.ini and "Cancel" reading it
// back, and the return to the screen the options were opened from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/screen_state.h"
#include "core/save_notices.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "support/setting_value.h"
#include "frontend/key_bindings.h"
#include "frontend/options_screen.h"
#include "media/sound_registry.h"
#include "media/texture_registry.h"
#include "menu_fixture.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

using Screen = OptionsScreen;

using test::Setting;

// Drives the options screen with mouse and key messages, then compares the live settings,
// config.ini and the recorded drawing with what the input should have caused. The client area is
// 1000 by 1000, so an item's fractional position times 1000 is its pixel. Each test starts with
// the screen freshly opened from the main menu with known values. The screen, the settings, the
// bindings and the language are shared by all tests, so the teardowns put back what a test may
// leave changed. To reopen the screen, a test first sets the screen to return to, then calls
// openOptions.
class OptionsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    input_.SetClientSize(1000, 1000);
    SetSfxVolume(0.75f);
    SetBrightness(0.8f);
    world_->setMouseSensitivity(0.5f);
    setDefaultBindings();
    SetScreen(MainMenu);
    // Opening comes last: Cancel restores the values the screen opened with, and both buttons
    // return to the screen that was current at this moment.
    openOptions();
  }
  void TearDown() override {
    // Some tests load other keys from config.ini; the bindings are global and would reach the next
    // test.
    setDefaultBindings();
    MenuTest::TearDown();
  }
  OptionsScreen& options() { return TheOptionsScreen(); }
  // The first message parameter is always 0, so a held mouse button is not told here; a test that
  // drags sets it on input_.
  void send(uint32_t message, int x, int y) { options().HandleInput(message, 0, MakeLParam(x, y)); }
  void key(int vk) { options().HandleInput(wm::kKeyDown, static_cast<uintptr_t>(vk), 0); }
  // A click at pixel x across the row of item i, in the row's middle.
  void clickRow(uint32_t i, int x) {
    const int y = static_cast<int>(options().item(i).y * 1000);
    // The move selects the row before the press lands on it. No button-up follows, and input_ is
    // not told of a held button, so the next move is no drag.
    send(wm::kMouseMove, x, y);
    send(wm::kLButtonDown, x, y);
  }
  // The four values as the screen shows them.
  float value(uint32_t slider) { return options().value(slider); }
};

TEST_F(OptionsTest, OpensWithCancelSelectedAndTheRowsWhereTheyBelong) {
  EXPECT_EQ(ScreenState, Options);
  EXPECT_EQ(options().cursor().selected, Screen::kCancel);
  EXPECT_EQ(options().cursor().count, 7u);
  // The slider rows are 0.16 of the client height apart: pixels 245, 405, 565 and 725.
  const float rows[] = {0.245f, 0.405f, 0.565f, 0.725f};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_NEAR(options().item(i).y, rows[i], 1e-6f) << i;
  EXPECT_FLOAT_EQ(options().item(Screen::kOk).x, 0.32f);
  EXPECT_FLOAT_EQ(options().item(Screen::kCancel).x, 0.68f);
}

// The track runs from 450 to 750 pixels of the 1000-pixel client width; a click puts the knob where it lands.
TEST_F(OptionsTest, AClickSetsEverySliderToWhereItLands) {
  // The value is (x - 450) / 300, so 525 gives 75 / 300 = 0.25. That case stands last because the
  // checks after the loops expect every slider to be left at 0.25.
  struct Case {
    int x;
    float value;
  } cases[] = {{451, 1.0f / 300.0f}, {600, 0.5f}, {749, 299.0f / 300.0f}, {525, 0.25f}};
  for (uint32_t slider = 0; slider < 4; ++slider) {
    // The music player keeps whole percent, rounded up.
    const float tolerance = slider == Screen::kMusicVolume ? 0.01f : 1e-5f;
    for (const Case& c : cases) {
      clickRow(slider, c.x);
      EXPECT_NEAR(value(slider), c.value, tolerance) << "slider " << slider << " at " << c.x;
    }
  }
  EXPECT_NEAR(GetBrightness(), 0.25f, 1e-5f);
  EXPECT_NEAR(GetSfxVolume(), 0.25f, 1e-5f);
  EXPECT_NEAR(world_->mouseSensitivity, 0.25f, 1e-5f);
  // Four sliders with four clicks each make 16.
  EXPECT_EQ(heard("choose.wav"), 16) << "every click on a slider sounds";
  EXPECT_EQ(ScreenState, Options);
}

TEST_F(OptionsTest, AClickBesideTheTrackChangesNothing) {
  // The ends of the track count as outside: 450 and 750 are refused, while 451 and 749 in the test
  // above are taken. A click therefore never gives exactly 0 or 1; a drag can.
  for (int x : {440, 450, 750, 760}) clickRow(Screen::kBrightness, x);
  EXPECT_FLOAT_EQ(GetBrightness(), 0.8f);
  EXPECT_EQ(heard("choose.wav"), 0);
}

TEST_F(OptionsTest, ArrowsStepTheSelectedSliderAndRefuseToLeaveZeroToOne) {
  // Moving over the row selects it but leaves its value alone, so the steps of 0.1 start from the
  // 0.75 of SetUp: 0.85, back to 0.75, then 0.65.
  send(wm::kMouseMove, 600, static_cast<int>(options().item(Screen::kSfxVolume).y * 1000));
  ASSERT_EQ(options().cursor().selected, Screen::kSfxVolume);
  key(vk::kRight);
  EXPECT_NEAR(GetSfxVolume(), 0.85f, 1e-6f);
  key(vk::kLeft);
  key(vk::kLeft);
  EXPECT_NEAR(GetSfxVolume(), 0.65f, 1e-6f);
  SetSfxVolume(1.0f);
  key(vk::kRight);
  EXPECT_EQ(GetSfxVolume(), 1.0f) << "a step past 1 is refused";
  SetSfxVolume(0.95f);
  key(vk::kRight);
  EXPECT_EQ(GetSfxVolume(), 0.95f) << "1.05 is refused as a whole, not cut to 1";

  // Pixel 451 leaves 1 / 300, about 0.003, so a step of 0.1 down would fall below 0 and each of
  // the three presses is refused.
  clickRow(Screen::kMouseSensitivity, 451);
  for (int i = 0; i < 3; ++i) key(vk::kLeft);
  EXPECT_NEAR(world_->mouseSensitivity, 1.0f / 300.0f, 1e-6f) << "a step below 0 is refused";
  // On a button the arrows move nothing; the language row lies between.
  key(vk::kDown);
  ASSERT_EQ(options().cursor().selected, Screen::kLanguage);
  key(vk::kDown);
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kLeft);
  EXPECT_NEAR(world_->mouseSensitivity, 1.0f / 300.0f, 1e-6f);
}

// Leaving by keyboard takes a second key: Escape selects Cancel, and Return then presses it.
TEST_F(OptionsTest, EscapeOnlyMovesTheSelectionToCancel) {
  clickRow(Screen::kBrightness, 600);
  key(vk::kEscape);
  EXPECT_EQ(options().cursor().selected, Screen::kCancel);
  EXPECT_EQ(ScreenState, Options);
}

TEST_F(OptionsTest, OkWritesEveryValueAsPercentFAndTheBindings) {
  clickRow(Screen::kBrightness, 600);
  clickRow(Screen::kSfxVolume, 525);
  // 675 is 225 / 300 = 0.75, a whole percent, so the music player's rounding does not show in the
  // stored text.
  clickRow(Screen::kMusicVolume, 675);
  clickRow(Screen::kMouseSensitivity, 450 + 30);
  key(vk::kDown);  // from the last slider over the language to "OK"
  key(vk::kDown);
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_EQ(Setting("VIDEO", "Brightness"), "0.500000");
  EXPECT_EQ(Setting("SOUND", "SfxVolume"), "0.250000");
  EXPECT_EQ(Setting("SOUND", "MusicVolume"), "0.750000");
  EXPECT_EQ(Setting("MOUSE", "MouseSensitivity"), "0.100000");
  // The bindings are stored as virtual-key codes under the name of the action; 37 is the left
  // arrow and 40 the down arrow, the defaults set in SetUp.
  EXPECT_EQ(Setting("CONTROLS", "Turn left"), "37");
  EXPECT_EQ(Setting("CONTROLS", "Backwards"), "40");
  EXPECT_EQ(Setting("LANGUAGE", "Name"), "ENGLISH");
}

// OK on a full disk: config.ini keeps all its old values, the new ones stay in play, and the next OK saves them.
TEST_F(OptionsTest, OkThatCannotSaveKeepsTheFileWholeAndTheValuesInPlay) {
  // The file holds 0.8 while the clicks below choose 0.5, so a save that got only part of the way
  // would show in the comparison.
  WriteSetting("VIDEO", "Brightness", "0.800000");
  auto file = [] {
    std::string text;
    ReadWholeFile(UserFilePath("config.ini"), &text);
    return text;
  };
  const std::string before = file();
  // Without this check two failed reads would both give an empty text and compare as equal.
  ASSERT_FALSE(before.empty());
  SimulateFullDisk(CurrentDirectory());
  clickRow(Screen::kBrightness, 600);
  clickRow(Screen::kSfxVolume, 525);
  while (options().cursor().selected != Screen::kOk) key(vk::kDown);
  key(vk::kReturn);
  SimulateFullDisk("");
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(SaveNotice().empty());
  EXPECT_FLOAT_EQ(GetBrightness(), 0.5f);
  // No slider is touched after reopening, so what the second OK writes can only be the values that
  // stayed in play.
  openOptions();
  key(vk::kUp);  // Cancel is selected at the opening; up is OK
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kReturn);
  EXPECT_EQ(Setting("VIDEO", "Brightness"), "0.500000");
  EXPECT_EQ(Setting("SOUND", "SfxVolume"), "0.250000");
  EXPECT_TRUE(SaveNotice().empty());
  // The notices are shared between tests, so none may be left for the next one.
  ResetSaveNotices();
}

// Cancel brings back what the screen opened with, also the values config.ini holds no key for (a first start);
// the key bindings are read back from config.ini.
TEST_F(OptionsTest, CancelRestoresEveryValueTheScreenOpenedWith) {
  struct Case {
    const char* label;
    const char* config;
  } cases[] = {
      {"fresh install", "[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n"},
      {"every key stored otherwise",
       "[VIDEO]\nBrightness=0.300000\n[SOUND]\nSfxVolume=0.400000\nMusicVolume=0.1\n[MOUSE]\n"
       "MouseSensitivity=0.2\n[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile("config.ini", c.config);
    SetScreen(MainMenu);
    openOptions();
    // The opening values are noted from the screen and not from the file, since the first case
    // stores none of them.
    const float opened[4] = {value(0), value(1), value(2), value(3)};
    clickRow(Screen::kBrightness, 600);
    clickRow(Screen::kSfxVolume, 600);
    clickRow(Screen::kMusicVolume, 525);
    clickRow(Screen::kMouseSensitivity, 675);
    // Each click must really have moved its slider; otherwise the comparison after Cancel would
    // pass without anything being restored.
    for (uint32_t i = 0; i < 4; ++i) ASSERT_NE(value(i), opened[i]) << i;
    send(wm::kMouseMove, 680, 897);
    send(wm::kLButtonDown, 680, 897);
    EXPECT_EQ(ScreenState, MainMenu);
    // The tolerance of 0.01 allows for the music volume, which is kept in whole percent.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_NEAR(value(i), opened[i], 0.01f) << "slider " << i;
    // SetUp bound slot 0 to 37, so 65 here can only have come from config.ini. Slot 3 is
    // "Backwards", stored as 83.
    EXPECT_EQ(bindingKey(0), 65);
    EXPECT_EQ(bindingKey(3), 83);
    // The label's first letter tells the cases apart: the fresh install has no brightness key and
    // reads as empty, the other keeps its 0.300000 although 0.5 was clicked.
    EXPECT_EQ(Setting("VIDEO", "Brightness"), std::string(c.label[0] == 'f' ? "" : "0.300000")) << "Cancel writes nothing";
  }
}

// Pressing the button and moving the mouse drags the knob; it stops at the ends and lets go with the button.
TEST_F(OptionsTest, AKnobFollowsTheMouseWhileTheButtonIsHeld) {
  const int y = static_cast<int>(options().item(Screen::kSfxVolume).y * 1000);
  send(wm::kMouseMove, 600, y);
  // The screen is told of the held button through input_, so the key is set before the press and
  // cleared before the release.
  input_.SetKey(vk::kLButton, true);
  send(wm::kLButtonDown, 600, y);
  EXPECT_EQ(options().draggedSlider(), static_cast<int>(Screen::kSfxVolume));
  // 80 pixels down is half way to the next row at 565. Only x counts during a drag: (675 - 450) /
  // 300 = 0.75.
  send(wm::kMouseMove, 675, y + 80);  // off the row, the knob still follows
  EXPECT_NEAR(GetSfxVolume(), 0.75f, 1e-5f);
  EXPECT_EQ(options().cursor().selected, Screen::kSfxVolume) << "the rows passed over are not selected";
  // 900 would give 1.5 and 100 a negative value. A drag is cut to the nearest end, unlike an arrow
  // step, which is refused as a whole.
  send(wm::kMouseMove, 900, y);
  EXPECT_EQ(GetSfxVolume(), 1.0f) << "past the end: the end";
  send(wm::kMouseMove, 100, y);
  EXPECT_EQ(GetSfxVolume(), 0.0f);
  input_.SetKey(vk::kLButton, false);
  send(wm::kLButtonUp, 100, y);
  EXPECT_EQ(options().draggedSlider(), -1);
  send(wm::kMouseMove, 600, y);
  EXPECT_EQ(GetSfxVolume(), 0.0f) << "let go: the knob stays";
}

TEST_F(OptionsTest, BothButtonsReturnToTheScreenTheOptionsWereOpenedFrom) {
  for (int from : {MainMenu, PauseMenu}) {
    for (uint32_t button : {Screen::kOk, Screen::kCancel}) {
      SetScreen(from);
      openOptions();
      const MenuItem& b = options().item(button);
      send(wm::kMouseMove, static_cast<int>(b.x * 1000), static_cast<int>(b.y * 1000));
      key(vk::kSpace);
      EXPECT_EQ(ScreenState, from) << "button " << button;
    }
  }
}

TEST_F(OptionsTest, DrawsBackdropTitleFourSlidersAndTwoButtons) {
  // Only the calls of the Render below may count, not those recorded earlier.
  device_.calls.clear();
  options().Render(device_);
  EXPECT_EQ(quadsOf("menuback1.tga").size(), 1u);
  EXPECT_EQ(quadsOf("menuzas.tga").size(), 1u);
  EXPECT_EQ(quadsOf("slider_panel.tga").size(), 4u);
  auto knobs = quadsOf("slider.tga");
  ASSERT_EQ(knobs.size(), 4u);
  for (const auto& k : knobs) EXPECT_EQ(k.colour, 0xAAAAAAAAu) << "Cancel is selected, no slider";
  EXPECT_EQ(quadsOf("menubutton.tga").size(), 2u);
  // Each knob stands at its value along its track (450 ... 750 pixels).
  EXPECT_NEAR((knobs[0].left + knobs[0].right) / 2, 450 + GetBrightness() * 300, 1.0f);
  // The quads come in drawing order, so the index is the slider number: the effects knob is
  // centred at 450 + 225 = 675 and the sensitivity knob at 600. The music knob is left out because
  // SetUp does not set its value.
  EXPECT_NEAR((knobs[1].left + knobs[1].right) / 2, 450 + 0.75f * 300, 1.0f);
  EXPECT_NEAR((knobs[3].left + knobs[3].right) / 2, 450 + 0.5f * 300, 1.0f);
}

// The focused row is lit as a whole: its label in the highlighted font over a light band, the others plain.
TEST_F(OptionsTest, TheFocusedSliderIsPlainlyMarked) {
  send(wm::kMouseMove, 600, static_cast<int>(options().item(Screen::kMouseSensitivity).y * 1000));
  ASSERT_EQ(options().cursor().selected, Screen::kMouseSensitivity);
  device_.calls.clear();
  options().Render(device_);
  std::vector<Quad> lit = quadsOf("font_p.tga");
  ASSERT_FALSE(lit.empty());
  const float rowY = options().item(Screen::kMouseSensitivity).y * 1000;
  // Its label stands on two lines, 0.03 above and below the row.
  for (const Quad& q : lit) EXPECT_NEAR((q.top + q.bottom) / 2, rowY, 31.0f) << "only the focused row is lit";
  int bands = 0;
  // The cast picks the Texture* overload; a bare nullptr would fit the const char* one just as
  // well and not compile. Null selects untextured rectangles, and the blending, height and width
  // tests pick the band out of them.
  for (const Quad& q : quadsOf(static_cast<Texture*>(nullptr)))
    if (q.blending && std::fabs((q.top + q.bottom) / 2 - rowY) < 1.0f && q.right - q.left > 500) ++bands;
  EXPECT_EQ(bands, 1);
  std::vector<Quad> knobs = quadsOf("slider.tga");
  ASSERT_EQ(knobs.size(), 4u);
  // A selected knob is drawn at full white, an unselected one at 0xAAAAAAAA.
  EXPECT_EQ(knobs[Screen::kMouseSensitivity].colour, 0xFFFFFFFFu);
}

// A lit row's band holds its whole label, also a long German one, and reaches no other row's text.
TEST_F(OptionsTest, TheLightBandOfEveryRowKeepsToItsOwnRow) {
  // The German section has the long words, to try the band with a wider label than the English
  // one.
  writeFile("language.ini",
            "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz<>!.\nLanguageTitle=English\n"
            "Mouse Sensitivity=Mouse Sensitivity\nMouse=Mouse\nSensitivity=Sensitivity\nLanguage=Language\n"
            "[DEUTSCH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz<>!.\nLanguageTitle=Deutsch\n"
            "Brightness=Helligkeit\nMouse Sensitivity=Mausempfindlichkeit\nMouse=Maus\n"
            "Sensitivity=Empfindlichkeit\nLanguage=Sprache\nCancel=Abbrechen\n");
  for (const char* language : {"ENGLISH", "DEUTSCH"}) {
    SetLanguageName(language);
    // The screen is still open from the round before; going back to the main menu first makes
    // openOptions open it anew in the language just set.
    SetScreen(MainMenu);
    openOptions();
    for (uint32_t row = Screen::kBrightness; row <= Screen::kLanguage; ++row) {
      const MenuItem& item = options().item(row);
      send(wm::kMouseMove, static_cast<int>(item.x * 1000), static_cast<int>(item.y * 1000));
      EXPECT_EQ(options().cursor().selected, row) << language;
      device_.calls.clear();
      options().Render(device_);
      std::vector<Quad> bands;
      for (const Quad& q : quadsOf(static_cast<Texture*>(nullptr)))
        if (q.blending && q.right - q.left > 500) bands.push_back(q);
      EXPECT_EQ(bands.size(), 1u) << language << " row " << row;
      // The check above does not end the test, so an empty list must be skipped before bands[0] is
      // read; the remaining rows are still tried.
      if (bands.empty()) continue;
      const Quad& band = bands[0];
      for (const Quad& g : quadsOf("font_p.tga")) {
        EXPECT_GE(g.left, band.left) << language << " row " << row << ": the label sticks out of its band";
        EXPECT_LE(g.bottom, band.bottom + 1.0f) << language << " row " << row;
        EXPECT_GE(g.top, band.top - 1.0f) << language << " row " << row;
      }
      for (const Quad& g : quadsOf("font.tga")) {
        // A glyph in the plain font belongs to text that is not lit. It is covered only if it
        // overlaps the band both across and down; edges that merely touch do not count.
        const bool across = g.left < band.right && g.right > band.left;
        EXPECT_FALSE(across && g.top < band.bottom && g.bottom > band.top)
            << language << " row " << row << ": the band covers a glyph at " << g.left << "," << g.top;
      }
    }
  }
  SetLanguageName("ENGLISH");
}

// Opens the options again on a file with two languages and leaves the language row selected, so a
// test can press the arrows at once. changes_ counts the calls of languageChanged.
class OptionsLanguageTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    writeFile("language.ini",
              "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz<>!.\nLanguageTitle=English\n"
              "Language=Language\nOK=OK\nCancel=Cancel\nTurn left=Turn left\n"
              "[DEUTSCH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz<>!.\nLanguageTitle=Deutsch\n"
              "Language=Sprache\nOK=OK\nCancel=Abbrechen\nTurn left=Nach links\n");
    SetScreen(MainMenu);
    openOptions();
    // The callback holds this fixture, but the screen outlives it, so TearDown must clear the
    // callback before the fixture is gone.
    options().languageChanged = [this] { ++changes_; };
    const MenuItem& row = options().item(Screen::kLanguage);
    send(wm::kMouseMove, static_cast<int>(row.x * 1000), static_cast<int>(row.y * 1000));
  }
  void TearDown() override {
    options().languageChanged = nullptr;
    SetLanguageName("ENGLISH");
    OptionsTest::TearDown();
  }
  int changes_ = 0;
};

TEST_F(OptionsLanguageTest, TheArrowsChooseALanguageOfTheFileAndItAppliesAtOnce) {
  ASSERT_EQ(options().cursor().selected, Screen::kLanguage);
  key(vk::kRight);
  EXPECT_STREQ(LanguageName(), "DEUTSCH");
  EXPECT_STREQ(options().item(Screen::kCancel).text, "Abbrechen") << "the screen's own texts follow at once";
  EXPECT_STREQ(bindingSlot(0).name, "Nach links") << "the actions keep their keys under their new names";
  EXPECT_EQ(bindingKey(0), 37);
  EXPECT_EQ(changes_, 1) << "every other screen is told";
  // The choice wraps in both directions: right from the second language gives the first, and left
  // from the first gives the second again.
  key(vk::kRight);
  EXPECT_STREQ(LanguageName(), "ENGLISH") << "past the last language: the first again";
  key(vk::kLeft);
  EXPECT_STREQ(LanguageName(), "DEUTSCH");
  EXPECT_EQ(Setting("LANGUAGE", "Name"), "") << "nothing is stored before OK";
  key(vk::kDown);  // OK
  key(vk::kReturn);
  EXPECT_EQ(Setting("LANGUAGE", "Name"), "DEUTSCH");
  // The key in config.ini is the translated action name, so the same binding is stored under "Nach
  // links" once German is chosen.
  EXPECT_EQ(Setting("CONTROLS", "Nach links"), "37");
}

TEST_F(OptionsLanguageTest, CancelBringsTheLanguageBack) {
  const MenuItem& row = options().item(Screen::kLanguage);
  send(wm::kLButtonDown, static_cast<int>(row.x * 1000), static_cast<int>(row.y * 1000));  // a click: the next one
  EXPECT_STREQ(LanguageName(), "DEUTSCH");
  key(vk::kEscape);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_STREQ(LanguageName(), "ENGLISH");
  // The click to German is the first change and the return to English on Cancel the second, so the
  // listeners are told both times.
  EXPECT_EQ(changes_, 2);
  EXPECT_STREQ(bindingSlot(0).name, "Turn left");
}

// Without a sound device the volume sliders are dimmed, skipped by the keys and deaf to the mouse, and a line
// says why.
TEST_F(OptionsTest, WithoutSoundTheVolumeSlidersAreOffAndSaySo) {
  // The screen was opened in SetUp while sound still worked, so the sliders must go off on a
  // screen that is already open.
  ShutdownSound();
  ASSERT_FALSE(SoundEnabled());
  const float sfx = GetSfxVolume();
  // Pixel 700 would give 250 / 300, about 0.83, clearly different from the 0.75 of SetUp, so an
  // unchanged value proves the click was ignored.
  clickRow(Screen::kSfxVolume, 700);
  EXPECT_EQ(GetSfxVolume(), sfx);
  // The mouse passing over the row did not select it either; Cancel is still selected from the
  // opening.
  EXPECT_EQ(options().cursor().selected, Screen::kCancel);
  send(wm::kMouseMove, 600, static_cast<int>(options().item(Screen::kBrightness).y * 1000));
  key(vk::kDown);
  EXPECT_EQ(options().cursor().selected, Screen::kMouseSensitivity) << "both volume rows are passed over";
  key(vk::kUp);
  EXPECT_EQ(options().cursor().selected, Screen::kBrightness);
  EXPECT_FALSE(options().itemEnabled(Screen::kMusicVolume));
  device_.calls.clear();
  options().Render(device_);
  std::vector<Quad> knobs = quadsOf("slider.tga");
  ASSERT_EQ(knobs.size(), 4u);
  // A slider that is off is drawn darker than one that is merely unselected: 0x55 in each channel
  // against 0xAA.
  EXPECT_EQ(knobs[Screen::kSfxVolume].colour, 0x55555555u);
  EXPECT_EQ(knobs[Screen::kMusicVolume].colour, 0x55555555u);
}

}  // namespace
}  // namespace trevox
