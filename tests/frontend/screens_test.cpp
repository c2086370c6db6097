// The front-end screens: which object answers each screen, and the stand-ins of screens still to come.
#include <gtest/gtest.h>

#include <map>

#include "app/screen_state.h"
#include "frontend/interim_screen.h"
#include "frontend/screens.h"
#include "menu_fixture.h"
#include "platform/window.h"

namespace trevox {
namespace {

class ScreensTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    BindFrontEndScreens([this](int screen, Screen* handler) { screens_[screen] = handler; });
  }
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
  for (int screen : {PlayerSelect, Welcome, PauseMenu, HighScores, Options}) {
    EXPECT_TRUE(screens_.count(screen) && screens_[screen]) << "screen " << screen;
  }
  EXPECT_EQ(screens_.count(Game), 0u) << "the game screen is the world's own";
}

TEST_F(ScreensTest, AStandInDrawsItsTitleOverTheBackdropAndEscapeGoesBack) {
  input_.SetClientSize(1000, 1000);
  // No screen stands in any more; one is put where the options screen is to try the stand-in itself.
  InterimScreen standIn("OPTIONS");
  screens_[Options] = &standIn;
  const std::map<int, std::string> titles = {{Options, "Options"}};
  for (const auto& [screen, title] : titles) {
    SCOPED_TRACE(title);
    SetScreen(MainMenu);
    SetScreen(screen);
    device_.calls.clear();
    current()->Render(device_);
    EXPECT_EQ(quadsOf("menuback1.tga").size(), 1u);
    EXPECT_EQ(quadsOf("menuzas.tga").size(), 1u);
    // The title's glyphs (spaces draw too) and the lit "Back" of its button.
    EXPECT_EQ(quadsOf("font.tga").size(), title.size());
    EXPECT_EQ(quadsOf("font_p.tga").size(), 4u);
    key(vk::kDown);
    EXPECT_EQ(ScreenState, screen) << "only leaving keys leave";
    key(vk::kEscape);
    EXPECT_EQ(ScreenState, MainMenu);
  }
  EXPECT_EQ(heard("choose.wav"), 1);
}

TEST_F(ScreensTest, AStandInReturnsToTheScreenItCameFromByBackOrARightClick) {
  input_.SetClientSize(1000, 1000);
  InterimScreen standIn("OPTIONS");
  screens_[Options] = &standIn;
  SetScreen(PauseMenu);
  SetScreen(Options);
  click(wm::kLButtonDown, 0.5f, 0.5f);
  EXPECT_EQ(ScreenState, Options) << "a click beside the button";
  click(wm::kLButtonDown, 0.5f, 0.85f);
  EXPECT_EQ(ScreenState, PauseMenu);
  SetScreen(Options);
  click(wm::kRButtonDown, 0.1f, 0.1f);
  EXPECT_EQ(ScreenState, PauseMenu);
}

}  // namespace
}  // namespace trevox
