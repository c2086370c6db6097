// The pad-to-key table: which keys each control presses and holds, the stick's hysteresis and steering, several
// pads at once, and a pad that goes away.
#include "platform/pad_keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/input.h"

namespace trevox {
namespace {

// Turns each key message a PadKeys sends into a string and keeps them in order, so a test can
// compare the whole sequence, releases and repeats included. Held, Pressed and Steer are asked of
// PadKeys itself and leave no trace here.
struct Recorder {
  std::vector<std::string> presses;
  PadKeys::KeySink Sink() {
    // The sink captures this, so the Recorder has to stay in place and alive for as long as the
    // sink may be called.
    return [this](bool down, int vk) { presses.push_back((down ? "down " : "up ") + std::to_string(vk)); };
  }
};

std::string Down(int vk) { return "down " + std::to_string(vk); }
std::string Up(int vk) { return "up " + std::to_string(vk); }

TEST(PadKeysTest, EachButtonPressesAndHoldsItsKeys) {
  struct Case {
    PadButton button;
    // The one key sent as a down or up message. It can differ from the held keys: X sends Delete
    // but holds Space, and A holds Space as well as Return while sending only Return.
    int pressed;             // 0: no key message
    std::vector<int> held;
  };
  const Case cases[] = {
      {PadButton::A, vk::kReturn, {vk::kReturn, vk::kSpace}},
      {PadButton::X, vk::kDelete, {vk::kSpace}},
      {PadButton::B, vk::kEscape, {vk::kEscape}},
      {PadButton::Start, vk::kEscape, {vk::kEscape}},
      {PadButton::Back, vk::kEscape, {vk::kEscape}},
      {PadButton::DpadUp, vk::kUp, {vk::kUp}},
      {PadButton::DpadDown, vk::kDown, {vk::kDown}},
      {PadButton::DpadLeft, vk::kLeft, {vk::kLeft}},
      {PadButton::DpadRight, vk::kRight, {vk::kRight}},
      {PadButton::Y, vk::kTab, {}},
      {PadButton::LeftShoulder, vk::kPrior, {}},
      {PadButton::RightShoulder, vk::kNext, {}},
      {PadButton::Guide, 0, {}},
  };
  for (const Case& c : cases) {
    // B, Start and Back share Escape, so each case starts with fresh state; a key left held by an
    // earlier case could hide a missing press.
    PadKeys keys;
    Recorder r;
    keys.Button(1, c.button, true, r.Sink());
    keys.Button(1, c.button, true, r.Sink());  // reported twice: one press
    for (int vk : c.held) EXPECT_TRUE(keys.Held(vk)) << static_cast<int>(c.button) << " holds " << vk;
    // Shift is in none of the held lists, so this catches a Held that answers true for everything.
    EXPECT_FALSE(keys.Held(vk::kShift));
    std::vector<std::string> expected;
    if (c.pressed) expected = {Down(c.pressed)};
    EXPECT_EQ(r.presses, expected) << static_cast<int>(c.button);
    keys.Button(1, c.button, false, r.Sink());
    for (int vk : c.held) EXPECT_FALSE(keys.Held(vk)) << static_cast<int>(c.button) << " let go of " << vk;
    // The list grows from the press, so the second comparison covers the whole history: for A,
    // "down 13" then "up 13", and for Guide still nothing.
    if (c.pressed) expected.push_back(Up(c.pressed));
    EXPECT_EQ(r.presses, expected) << static_cast<int>(c.button);
  }
}

TEST(PadKeysTest, TheStickPressesArrowsPastHalfWayAndLetsGoInsideTheReleasePoint) {
  PadKeys keys;
  Recorder r;
  // (axis, value) in order, and what the presses are after each.
  struct Step {
    PadAxis axis;
    float value;
    // Cumulative, because the Recorder is not cleared between steps. The order of the steps
    // matters: 0.35 keeps the arrow down only because 0.6 pressed it, while 0.4 on the way up
    // pressed nothing. The jump from -1 to 1 must release Left before it presses Right.
    std::vector<std::string> presses;
  };
  const Step steps[] = {
      {PadAxis::LeftX, 0.4f, {}},
      {PadAxis::LeftX, 0.6f, {Down(vk::kRight)}},
      {PadAxis::LeftX, 0.35f, {Down(vk::kRight)}},  // still pressed: inside the hysteresis
      {PadAxis::LeftX, 0.25f, {Down(vk::kRight), Up(vk::kRight)}},
      {PadAxis::LeftX, -1.0f, {Down(vk::kRight), Up(vk::kRight), Down(vk::kLeft)}},
      {PadAxis::LeftX, 1.0f, {Down(vk::kRight), Up(vk::kRight), Down(vk::kLeft), Up(vk::kLeft), Down(vk::kRight)}},
  };
  for (const Step& s : steps) {
    keys.Axis(3, s.axis, s.value, r.Sink());
    EXPECT_EQ(r.presses, s.presses) << s.value;
  }
  EXPECT_FALSE(keys.Held(vk::kRight)) << "the stick steers; it holds no key, so it never overrides its own steering";
  Recorder v;
  keys.Axis(3, PadAxis::LeftY, -0.8f, v.Sink());
  keys.Axis(3, PadAxis::LeftY, 0.9f, v.Sink());
  EXPECT_EQ(v.presses, (std::vector<std::string>{Down(vk::kUp), Up(vk::kUp), Down(vk::kDown)})) << "up is negative";
  Recorder other;
  // Neither the right stick nor a trigger is mapped to a key, even at full travel.
  keys.Axis(3, PadAxis::RightX, 1.0f, other.Sink());
  keys.Axis(3, PadAxis::RightTrigger, 1.0f, other.Sink());
  EXPECT_TRUE(other.presses.empty());
}

TEST(PadKeysTest, SteeringFollowsTheStickBeyondTheDeadZoneAndTheDpadPushesFully) {
  struct Case {
    float stick;
    float expected;
  };
  // The steering is rescaled from the edge of the dead zone, here 0.2, so that it starts at zero
  // without a jump: 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. Input beyond the range, such as 5.0,
  // is limited to 1.
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.15f, 0.0f}, Case{-0.2f, 0.0f}, Case{0.6f, 0.5f}, Case{-1.0f, -1.0f},
                       Case{1.0f, 1.0f}, Case{5.0f, 1.0f}}) {
    PadKeys keys;
    // Steering has to work with an empty sink too, even for values like 0.6 that pass the point
    // where an arrow is pressed.
    keys.Axis(1, PadAxis::LeftX, c.stick, nullptr);
    EXPECT_NEAR(keys.Steer(), c.expected, 1e-5) << c.stick;
  }
  PadKeys keys;
  keys.Axis(1, PadAxis::LeftX, 0.6f, nullptr);
  keys.Button(1, PadButton::DpadLeft, true, nullptr);
  // Exactly -1: the d-pad replaces the stick's 0.5 and is not added to it, which would give -0.5.
  EXPECT_EQ(keys.Steer(), -1.0f) << "the d-pad wins over the stick of its own pad";
  keys.Button(1, PadButton::DpadRight, true, nullptr);
  EXPECT_NEAR(keys.Steer(), 0.5f, 1e-5) << "both ways at once cancel, the stick remains";
  PadKeys nan;
  // NaN fails every ordered comparison, so it can slip past range checks; it must come out as no
  // steering.
  nan.Axis(1, PadAxis::LeftX, std::numeric_limits<float>::quiet_NaN(), nullptr);
  EXPECT_EQ(nan.Steer(), 0.0f);
}

// A button tapped between two polls of the game still counts once: the serve button A, tapped, presses Space.
TEST(PadKeysTest, AQuickTapIsPressedUntilForgottenAndAHeldButtonIsNotPressedAgain) {
  PadKeys keys;
  Recorder r;
  keys.Button(1, PadButton::A, true, r.Sink());
  keys.Button(1, PadButton::A, false, r.Sink());
  EXPECT_FALSE(keys.Held(vk::kSpace));
  // Held follows the button's present state, while Pressed remembers the press until
  // ForgetPresses, so a tap that ends before the game looks is not lost.
  EXPECT_TRUE(keys.Pressed(vk::kSpace));
  EXPECT_TRUE(keys.Pressed(vk::kReturn));
  keys.ForgetPresses();
  EXPECT_FALSE(keys.Pressed(vk::kSpace));
  keys.Button(1, PadButton::X, true, r.Sink());
  // Pressed goes by the keys a button holds, not by the message it sends: X sends Delete, yet
  // Space counts as pressed.
  EXPECT_TRUE(keys.Pressed(vk::kSpace));
  keys.ForgetPresses();
  keys.Button(2, PadButton::A, true, r.Sink());  // Space held already by the X of pad 1: no new press
  EXPECT_TRUE(keys.Held(vk::kSpace));
  EXPECT_FALSE(keys.Pressed(vk::kSpace));
  // Codes outside the range of virtual keys, 0 and 300 here, answer false.
  EXPECT_FALSE(keys.Pressed(0));
  EXPECT_FALSE(keys.Pressed(300));
}

TEST(PadKeysTest, TwoPadsHoldAKeyUntilBothLetGoAndARemovedPadReleasesEverything) {
  PadKeys keys;
  Recorder r;
  keys.Button(1, PadButton::DpadLeft, true, r.Sink());
  keys.Button(2, PadButton::DpadLeft, true, r.Sink());
  keys.Button(1, PadButton::DpadLeft, false, r.Sink());
  EXPECT_TRUE(keys.Held(vk::kLeft)) << "the second pad still holds it";
  keys.Axis(2, PadAxis::LeftY, 1.0f, r.Sink());
  keys.Button(2, PadButton::A, true, r.Sink());
  // Cleared so that the list compared below holds only the releases sent by Remove.
  r.presses.clear();
  keys.Remove(2, r.Sink());
  for (int vk : {vk::kLeft, vk::kReturn, vk::kSpace, vk::kDown}) EXPECT_FALSE(keys.Held(vk)) << vk;
  // The order is part of the check: the buttons' keys first, then the stick's arrow. Space has no
  // entry because A never sends it as a message, though it was held.
  EXPECT_EQ(r.presses, (std::vector<std::string>{Up(vk::kReturn), Up(vk::kLeft), Up(vk::kDown)}));
  EXPECT_EQ(keys.Steer(), 0.0f);
  keys.Remove(7, r.Sink());  // never seen: nothing happens
}

TEST(PadNamesTest, ButtonsAndAxesGoByTheirMappingNamesInAnyCase) {
  PadButton b;
  ASSERT_TRUE(PadButtonFromName("A", &b));
  EXPECT_EQ(b, PadButton::A);
  ASSERT_TRUE(PadButtonFromName("dpleft", &b));
  EXPECT_EQ(b, PadButton::DpadLeft);
  ASSERT_TRUE(PadButtonFromName("Start", &b));
  EXPECT_EQ(b, PadButton::Start);
  // Only letter case is forgiven; the spelling must match, so an added underscore or an empty name
  // is refused.
  EXPECT_FALSE(PadButtonFromName("dpad_left", &b));
  EXPECT_FALSE(PadButtonFromName("", &b));
  PadAxis a;
  ASSERT_TRUE(PadAxisFromName("LEFTX", &a));
  EXPECT_EQ(a, PadAxis::LeftX);
  ASSERT_TRUE(PadAxisFromName("righttrigger", &a));
  EXPECT_EQ(a, PadAxis::RightTrigger);
  EXPECT_FALSE(PadAxisFromName("leftz", &a));
}

}  // namespace
}  // namespace trevox
