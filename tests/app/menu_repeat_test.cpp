// Held arrows repeating in the menus, and the note at the foot of the picture.
#include "app/menu_repeat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/screen_note.h"
#include "media/bitmap_text.h"
#include "platform/input.h"
#include "platform/recording/recording_render_device.h"
#include "platform/recording/scripted_input.h"
#include "platform/window.h"

namespace trevox {
namespace {

// Exercises two menu helpers that are handed the time as an argument, so the tests set it freely
// and never wait. MenuRepeat is told of key messages through Observe and then asked through Due,
// which returns the key to repeat now or 0. ScreenNote keeps a line given to Show until its time
// runs out, and Draw puts it on a recording device whose calls and vertices the tests inspect.
TEST(MenuRepeatTest, AHeldArrowRepeatsAfterTheDelayOnceAnIntervalAndStopsWhenLetGo) {
  MenuRepeat repeat;
  bool held = true;
  // Captures by reference, so changing held below changes what later Due calls see.
  auto isHeld = [&held](int) { return held; };
  repeat.Observe(wm::kKeyDown, vk::kDown, 1, 10.0);
  EXPECT_EQ(repeat.Due(10.2, isHeld), 0) << "within the delay";
  EXPECT_EQ(repeat.Due(10.4, isHeld), vk::kDown);
  EXPECT_EQ(repeat.Due(10.45, isHeld), 0);
  EXPECT_EQ(repeat.Due(10.5, isHeld), vk::kDown);
  EXPECT_EQ(repeat.Due(12.0, isHeld), vk::kDown) << "a long frame gives one repeat, not a burst";
  // The next repeat is timed from the one given at 12.0. Were the intervals missed since 10.5 made
  // up for, one would still be due here.
  EXPECT_EQ(repeat.Due(12.05, isHeld), 0);
  held = false;
  EXPECT_EQ(repeat.Due(13.0, isHeld), 0);
  held = true;
  EXPECT_EQ(repeat.Due(14.0, isHeld), 0) << "let go once, the repeat is over until the next press";
}

TEST(MenuRepeatTest, OnlyArrowsRepeatTheLastPressedWinsAndItsReleaseEndsIt) {
  MenuRepeat repeat;
  // Says that every key is held throughout, so when the repeat stops, the observed release must
  // have stopped it.
  auto held = [](int) { return true; };
  repeat.Observe(wm::kKeyDown, vk::kReturn, 1, 0.0);
  EXPECT_EQ(repeat.Due(1.0, held), 0) << "Enter never repeats";
  repeat.Observe(wm::kKeyDown, vk::kUp, 1, 0.0);
  repeat.Observe(wm::kKeyDown, vk::kRight, 1, 0.2);
  // Right went down at 0.2, so 0.41 s have passed since its own press.
  EXPECT_EQ(repeat.Due(0.61, held), vk::kRight);
  repeat.Observe(wm::kKeyUp, vk::kUp, 1, 0.7);
  EXPECT_EQ(repeat.Due(0.8, held), vk::kRight) << "another key's release changes nothing";
  repeat.Observe(wm::kKeyUp, vk::kRight, 1, 0.85);
  EXPECT_EQ(repeat.Due(1.0, held), 0);
}

TEST(MenuRepeatTest, TheSystemsOwnArrowRepeatsAreTold) {
  EXPECT_TRUE(MenuRepeat::IsSystemRepeat(wm::kKeyDown, vk::kLeft, MenuRepeat::kRepeatLParam));
  // An lParam of 1 is a first press: a repeat count of one, with the key up before.
  EXPECT_FALSE(MenuRepeat::IsSystemRepeat(wm::kKeyDown, vk::kLeft, 1));
  EXPECT_FALSE(MenuRepeat::IsSystemRepeat(wm::kKeyDown, vk::kBack, MenuRepeat::kRepeatLParam))
      << "Backspace keeps the system's repeat";
}

TEST(ScreenNoteTest, ALineIsShownForItsTimeThenNothing) {
  RecordingRenderDevice device;
  ScreenNote note;
  note.Draw(device, 0.0);
  EXPECT_TRUE(device.calls.empty());
  note.Show("Picture saved", 5.0, 2.5);
  EXPECT_EQ(note.Shown(6.0), "Picture saved");
  note.Draw(device, 6.0);
  EXPECT_FALSE(device.calls.empty());
  device.calls.clear();
  // Shown at 5.0 for 2.5 s, the line ends at 7.5, and that moment itself no longer counts.
  EXPECT_EQ(note.Shown(7.5), "");
  note.Draw(device, 7.5);
  EXPECT_TRUE(device.calls.empty());
}

// A failed save's notice keeps the foot line (drawn 0.03 high there): a note shown meanwhile stands wholly above it.
TEST(ScreenNoteTest, ANoteGoesAboveTheFootLineWhileASaveNoticeHoldsIt) {
  ScriptedInput input;
  // With 1000 pixels each way, a height given as a fraction turns into pixels by multiplying by
  // 1000.
  input.SetClientSize(1000, 1000);
  BindInput(&input);
  ScreenNote note;
  note.Show("Picture saved", 0.0, 2.5);
  for (bool footTaken : {false, true}) {
    RecordingRenderDevice device;
    note.Draw(device, 1.0, footTaken);
    // Starts inside out, so if no screen vertex is found, top stays above bottom and the ASSERT_LT
    // below fails.
    float top = 1e9f, bottom = -1e9f;
    for (const RecordedCall* draw : device.Draws()) {
      if (!draw->state || draw->state->layout != VertexLayout::Screen) continue;
      for (const ScreenVertex& v : draw->VerticesAs<ScreenVertex>()) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
      }
    }
    ASSERT_LT(top, bottom) << "something is drawn";
    // The upper edge of the foot line: half its height of 0.03 above kFootY. Y grows downwards, so
    // a smaller value is higher up.
    const float footTop = (ScreenNote::kFootY - 0.015f) * 1000.0f;
    if (footTaken) {
      EXPECT_LE(bottom, footTop) << "band and text clear of the save notice";
    } else {
      EXPECT_GT(bottom, footTop) << "alone, the note sits at the foot";
    }
  }
  // The bound source is a local of this test and must not stay bound after it.
  BindInput(nullptr);
}

}  // namespace
}  // namespace trevox
