// The scripted input source: its own keys and toggles, and what it leaves to or passes on to a real source.
#include "platform/recording/scripted_input.h"

#include <gtest/gtest.h>

namespace trevox {
namespace {

// Tests ScriptedInput alone and on top of another source, for which this class stands in with
// fixed answers and a record of what it was told. Keys may come from either source, cursor changes
// are passed down, and the base's window size holds until the script sets its own.
class RealInput final : public InputSource {
 public:
  bool KeyHeld(int vk) const override { return vk == 'Q'; }
  bool KeyToggled(int) const override { return false; }
  void ClientSize(uint32_t* w, uint32_t* h) const override {
    *w = 800;
    *h = 600;
  }
  void GetCursorPos(int* x, int* y) const override {
    *x = x_;
    *y = y_;
  }
  void SetCursorPos(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void ShowCursor(bool show) override { shown = show; }
  int x_ = 5, y_ = 6;
  bool shown = true;
};

// The toggle flips only when a key goes from up to down: the first press turns it on, the repeated
// "down" and the release leave it alone, and the second press turns it off.
TEST(ScriptedInputTest, KeysAreHeldUntilReleasedAndDownPressesToggle) {
  ScriptedInput input;
  input.SetKey(vk::kCapital, true);
  EXPECT_TRUE(input.KeyHeld(vk::kCapital));
  EXPECT_TRUE(input.KeyToggled(vk::kCapital));
  input.SetKey(vk::kCapital, true);  // still held: no second press
  input.SetKey(vk::kCapital, false);
  EXPECT_FALSE(input.KeyHeld(vk::kCapital));
  EXPECT_TRUE(input.KeyToggled(vk::kCapital));
  input.SetKey(vk::kCapital, true);
  EXPECT_FALSE(input.KeyToggled(vk::kCapital));
  input.SetKey(-1, true);  // out of range: ignored
  input.SetKey(300, true);
  EXPECT_FALSE(input.KeyHeld(300));
}

// A press is remembered apart from the held state. Without that, a key that went down and up
// before the frame looked would be lost; ForgetPresses ends the memory, and only a new press after
// a release sets it again.
TEST(ScriptedInputTest, ATapBetweenTwoFramesIsPressedUntilTheFrameForgetsIt) {
  ScriptedInput input;
  input.SetKey(vk::kSpace, true);
  input.SetKey(vk::kSpace, false);
  EXPECT_FALSE(input.KeyHeld(vk::kSpace));
  EXPECT_TRUE(input.KeyPressed(vk::kSpace));
  EXPECT_TRUE(input.KeyDownOrTapped(vk::kSpace));
  input.ForgetPresses();
  EXPECT_FALSE(input.KeyDownOrTapped(vk::kSpace));
  input.SetKey(vk::kEscape, true);
  input.ForgetPresses();
  input.SetKey(vk::kEscape, true);  // held on: not pressed again
  EXPECT_FALSE(input.KeyPressed(vk::kEscape));
  EXPECT_TRUE(input.KeyDownOrTapped(vk::kEscape));
  EXPECT_FALSE(input.KeyPressed(-1));
  EXPECT_FALSE(input.KeyPressed(300));
}

TEST(ScriptedInputTest, WithoutABaseItKeepsItsOwnCursorAndSize) {
  ScriptedInput input;
  uint32_t w = 0, h = 0;
  input.ClientSize(&w, &h);
  EXPECT_EQ(w, 1152u);
  EXPECT_EQ(h, 864u);
  input.SetCursorPos(10, 20);
  int x = 0, y = 0;
  input.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  input.ShowCursor(false);
  EXPECT_FALSE(input.CursorShown());
}

TEST(ScriptedInputTest, ARealBaseStillCountsAndFollowsTheCursor) {
  RealInput real;
  ScriptedInput input(&real);
  EXPECT_TRUE(input.KeyHeld('Q'));
  // Held in neither source, so the next check can only succeed through the script's own key.
  EXPECT_FALSE(input.KeyHeld('W'));
  input.SetKey('W', true);
  EXPECT_TRUE(input.KeyHeld('W'));
  uint32_t w = 0, h = 0;
  input.ClientSize(&w, &h);
  EXPECT_EQ(w, 800u);
  input.SetCursorPos(70, 80);
  EXPECT_EQ(real.x_, 70);
  EXPECT_EQ(real.y_, 80);
  input.ShowCursor(false);
  EXPECT_FALSE(real.shown);
  // From here the script's own size wins over the base's 800 by 600.
  input.SetClientSize(320, 200);
  input.ClientSize(&w, &h);
  EXPECT_EQ(w, 320u);
}

}  // namespace
}  // namespace trevox
