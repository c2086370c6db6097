// The options screen: slider clicks and steps, refused values, "OK" writing config.ini and "Cancel" reading it
// back, and the return to the screen the options were opened from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/screen_state.h"
#include "core/save_notices.h"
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
    openOptions();
  }
  void TearDown() override {
    setDefaultBindings();
    MenuTest::TearDown();
  }
  OptionsScreen& options() { return TheOptionsScreen(); }
  void send(uint32_t message, int x, int y) { options().HandleInput(message, 0, MakeLParam(x, y)); }
  void key(int vk) { options().HandleInput(wm::kKeyDown, static_cast<uintptr_t>(vk), 0); }
  // A click at pixel x across the row of item i, in the row's middle.
  void clickRow(uint32_t i, int x) {
    const int y = static_cast<int>(options().item(i).y * 1000);
    send(wm::kMouseMove, x, y);
    send(wm::kLButtonDown, x, y);
  }
  // The four values as the screen shows them.
  float value(uint32_t slider) { return options().value(slider); }
};

TEST_F(OptionsTest, OpensWithCancelSelectedAndTheRowsWhereTheyBelong) {
  EXPECT_EQ(ScreenState, Options);
  EXPECT_EQ(options().cursor().selected, Screen::kCancel);
  EXPECT_EQ(options().cursor().count, 6u);
  const float rows[] = {0.245f, 0.405f, 0.565f, 0.725f};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_NEAR(options().item(i).y, rows[i], 1e-6f) << i;
  EXPECT_FLOAT_EQ(options().item(Screen::kOk).x, 0.32f);
  EXPECT_FLOAT_EQ(options().item(Screen::kCancel).x, 0.68f);
}

// The track runs from 450 to 750 pixels of the 1000-pixel client width; a click puts the knob where it lands.
TEST_F(OptionsTest, AClickSetsEverySliderToWhereItLands) {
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
  EXPECT_EQ(heard("choose.wav"), 16) << "every click on a slider sounds";
  EXPECT_EQ(ScreenState, Options);
}

TEST_F(OptionsTest, AClickBesideTheTrackChangesNothing) {
  for (int x : {440, 450, 750, 760}) clickRow(Screen::kBrightness, x);
  EXPECT_FLOAT_EQ(GetBrightness(), 0.8f);
  EXPECT_EQ(heard("choose.wav"), 0);
}

TEST_F(OptionsTest, ArrowsStepTheSelectedSliderAndRefuseToLeaveZeroToOne) {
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

  clickRow(Screen::kMouseSensitivity, 451);
  for (int i = 0; i < 3; ++i) key(vk::kLeft);
  EXPECT_NEAR(world_->mouseSensitivity, 1.0f / 300.0f, 1e-6f) << "a step below 0 is refused";
  // On a button the arrows move nothing.
  key(vk::kDown);
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kLeft);
  EXPECT_NEAR(world_->mouseSensitivity, 1.0f / 300.0f, 1e-6f);
}

TEST_F(OptionsTest, EscapeOnlyMovesTheSelectionToCancel) {
  clickRow(Screen::kBrightness, 600);
  key(vk::kEscape);
  EXPECT_EQ(options().cursor().selected, Screen::kCancel);
  EXPECT_EQ(ScreenState, Options);
}

TEST_F(OptionsTest, OkWritesEveryValueAsPercentFAndTheBindings) {
  clickRow(Screen::kBrightness, 600);
  clickRow(Screen::kSfxVolume, 525);
  clickRow(Screen::kMusicVolume, 675);
  clickRow(Screen::kMouseSensitivity, 450 + 30);
  key(vk::kDown);  // from the last slider to "OK"
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kReturn);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_EQ(Setting("VIDEO", "Brightness"), "0.500000");
  EXPECT_EQ(Setting("SOUND", "SfxVolume"), "0.250000");
  EXPECT_EQ(Setting("SOUND", "MusicVolume"), "0.750000");
  EXPECT_EQ(Setting("MOUSE", "MouseSensitivity"), "0.100000");
  EXPECT_EQ(Setting("CONTROLS", "Turn left"), "37");
  EXPECT_EQ(Setting("CONTROLS", "Backwards"), "40");
}

// OK on a full disk: config.ini keeps all its old values, the new ones stay in play, and the next OK saves them.
TEST_F(OptionsTest, OkThatCannotSaveKeepsTheFileWholeAndTheValuesInPlay) {
  WriteSetting("VIDEO", "Brightness", "0.800000");
  auto file = [] {
    std::string text;
    ReadWholeFile(UserFilePath("config.ini"), &text);
    return text;
  };
  const std::string before = file();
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
  openOptions();
  key(vk::kUp);  // Cancel is selected at the opening; up is OK
  ASSERT_EQ(options().cursor().selected, Screen::kOk);
  key(vk::kReturn);
  EXPECT_EQ(Setting("VIDEO", "Brightness"), "0.500000");
  EXPECT_EQ(Setting("SOUND", "SfxVolume"), "0.250000");
  EXPECT_TRUE(SaveNotice().empty());
  ResetSaveNotices();
}

TEST_F(OptionsTest, CancelRestoresWhatConfigIniHoldsAndKeepsWhatItLacks) {
  writeFile("config.ini",
            "[VIDEO]\nBrightness=0.300000\n[SOUND]\nSfxVolume=0.400000\n[MOUSE]\nMouseSensitivity=1.5\n"
            "[CONTROLS]\nTurn left=65\nTurn right=68\nForwards=87\nBackwards=83\n");
  clickRow(Screen::kBrightness, 600);
  clickRow(Screen::kSfxVolume, 600);
  clickRow(Screen::kMusicVolume, 525);
  clickRow(Screen::kMouseSensitivity, 675);
  send(wm::kMouseMove, 680, 897);
  send(wm::kLButtonDown, 680, 897);
  EXPECT_EQ(ScreenState, MainMenu);
  EXPECT_NEAR(GetBrightness(), 0.3f, 1e-6f);
  EXPECT_NEAR(GetSfxVolume(), 0.4f, 1e-6f);
  EXPECT_NEAR(value(Screen::kMusicVolume), 0.25f, 1e-5f) << "no stored music volume: the screen's value stays";
  EXPECT_NEAR(world_->mouseSensitivity, 0.75f, 1e-5f) << "a stored 1.5 is refused";
  EXPECT_EQ(bindingKey(0), 65);
  EXPECT_EQ(bindingKey(3), 83);
  EXPECT_EQ(Setting("VIDEO", "Brightness"), "0.300000") << "Cancel writes nothing";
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
  EXPECT_NEAR((knobs[1].left + knobs[1].right) / 2, 450 + 0.75f * 300, 1.0f);
  EXPECT_NEAR((knobs[3].left + knobs[3].right) / 2, 450 + 0.5f * 300, 1.0f);
}

}  // namespace
}  // namespace trevox
