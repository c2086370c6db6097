// Window or full screen: the 4:3 picture inside any window or mode, the letterbox geometry and mouse
// mapping, Alt+Enter and the choice for one run, the full-screen start, the end asked by the system.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "support/setting_value.h"
#include "frame/app_frame.h"
#include "frame/frame_timer.h"
#include "manual_clock.h"
#include "platform/input.h"
#include "platform/letterbox.h"
#include "test_frame.h"

namespace trevox {
namespace {

using test::Setting;

// Checks how a 4:3 picture is placed in a window or full-screen mode, first as plain arithmetic
// and then through a whole frame on fake windows and graphics. The letterbox tests compute the
// shown rectangle and map points through it in both directions. The frame tests write settings
// before Create, send window messages to the main window, and read the result from the fake
// device's back buffer and the fake window. Settings must be in place before Create, because the
// start-up choice between window and full screen is made there.
struct FitCase {
  const char* name;
  uint32_t windowWidth, windowHeight, pictureWidth, pictureHeight;
  // Left and top are the first pixel inside the picture, right and bottom the first one past it,
  // so the width is right minus left.
  Rect shown;
};

TEST(LetterboxTest, ThePictureFillsTheWindowAsFarAsItsShapeAllowsCentred) {
  // The expected bars are half the space left over: at 2560 x 1080 the picture is 1440 wide and
  // (2560 - 1440) / 2 = 560 remains on each side. The "odd" window gives 500 * 4 / 3 = 666.67,
  // rounded to 667, then (1001 - 667) / 2 = 167 for the left edge and 167 + 667 = 834 for the
  // right.
  const FitCase cases[] = {
      {"4:3", 1152, 864, 1152, 864, {0, 0, 1152, 864}},
      {"16:9", 1920, 1080, 1440, 1080, {240, 0, 1680, 1080}},
      {"21:9", 2560, 1080, 1440, 1080, {560, 0, 2000, 1080}},
      {"5:4", 1280, 1024, 1280, 960, {0, 32, 1280, 992}},
      {"16:9 scaled up", 1920, 1080, 800, 600, {240, 0, 1680, 1080}},
      {"4:3 scaled down", 640, 480, 1600, 1200, {0, 0, 640, 480}},
      {"odd", 1001, 500, 4, 3, {167, 0, 834, 500}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight), c.shown) << c.name;
  }
  uint32_t w = 0, h = 0;
  FourByThreeInside(1920, 1080, &w, &h);
  // Width and height are packed into one number so that a single check covers both; this works
  // while the height stays below 10000.
  EXPECT_EQ(w * 10000 + h, 1440u * 10000 + 1080u);
  FourByThreeInside(1280, 1024, &w, &h);
  EXPECT_EQ(w * 10000 + h, 1280u * 10000 + 960u);
  // 500 * 4 / 3 is 666.67, so the width must be rounded to the nearest pixel, not cut to 666.
  FourByThreeInside(800, 500, &w, &h);
  EXPECT_EQ(w * 10000 + h, 667u * 10000 + 500u);
}

struct MapCase {
  const char* name;
  uint32_t windowWidth, windowHeight, pictureWidth, pictureHeight;
};

// Menus hit-test in picture pixels: the picture's corners, centre and the bars map where they should.
TEST(LetterboxTest, MousePositionsMapThroughTheSameScale) {
  const MapCase cases[] = {{"4:3", 1024, 768, 1024, 768},   {"16:9", 1920, 1080, 1440, 1080},
                           {"21:9", 2560, 1080, 1440, 1080}, {"5:4", 1280, 1024, 1280, 960},
                           {"16:9 from 800 x 600", 1920, 1080, 800, 600}};
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rect shown = FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
    int px = 0, py = 0;
    WindowToPicture(shown, c.pictureWidth, c.pictureHeight, shown.left, shown.top, &px, &py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    // The last shown pixel must give the last picture pixel. From 800 x 600 on 1920 x 1080, 1439 *
    // 800 / 1440 = 799.4, which has to be rounded down to 799.
    WindowToPicture(shown, c.pictureWidth, c.pictureHeight, shown.right - 1, shown.bottom - 1, &px, &py);
    EXPECT_EQ(px, static_cast<int>(c.pictureWidth) - 1);
    EXPECT_EQ(py, static_cast<int>(c.pictureHeight) - 1);
    WindowToPicture(shown, c.pictureWidth, c.pictureHeight, static_cast<int>(c.windowWidth / 2),
                    static_cast<int>(c.windowHeight / 2), &px, &py);
    EXPECT_NEAR(px, c.pictureWidth / 2.0, 1.0);
    EXPECT_NEAR(py, c.pictureHeight / 2.0, 1.0);
    // On a bar: outside the picture, so no menu item is hit.
    if (shown.left > 0) {
      // One pixel left of the picture is -1 * 800 / 1440 = -0.56 in the scaled case. It must
      // become -1; cutting towards zero would give 0 and let the bar hit the first picture column.
      WindowToPicture(shown, c.pictureWidth, c.pictureHeight, shown.left - 1, shown.top, &px, &py);
      EXPECT_LT(px, 0);
      WindowToPicture(shown, c.pictureWidth, c.pictureHeight, shown.right, shown.top, &px, &py);
      EXPECT_GE(px, static_cast<int>(c.pictureWidth));
    }
    if (shown.top > 0) {
      WindowToPicture(shown, c.pictureWidth, c.pictureHeight, shown.left, shown.top - 1, &px, &py);
      EXPECT_LT(py, 0);
    }
    // Placing the cursor at a picture pixel and reading it back gives that pixel.
    for (int p : {0, 1, 17, static_cast<int>(c.pictureWidth) / 3, static_cast<int>(c.pictureWidth) - 1}) {
      int x = 0, y = 0;
      // When the picture is enlarged, the window pixel must be chosen so that it maps back: at a
      // scale of 1.8, picture column 1 starts at 1.8, and window offset 1 would read back as 0
      // while offset 2 gives 1. The row p * 3 / 4 stays inside a 4:3 picture, for example 799
      // gives 599 of 600 rows.
      PictureToWindow(shown, c.pictureWidth, c.pictureHeight, p, p * 3 / 4, &x, &y);
      WindowToPicture(shown, c.pictureWidth, c.pictureHeight, x, y, &px, &py);
      EXPECT_EQ(px, p);
      EXPECT_EQ(py, p * 3 / 4);
    }
  }
}

// Gives each test a frame on one fake adapter with a 1920 x 1080 desktop, and a manual clock. The
// tests call Create themselves, so they can write settings or set a size first.
class WindowModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindClock(&clock_);
    ResetFrameTimer();
    testing::FakeAdapter adapter = testing::StandardAdapter();
    adapter.desktop = {1920, 1080, 60, format::kX8R8G8B8};
    // Both colour depths get the extra modes, so a mode lookup finds 1280 x 1024 and 1920 x 1080
    // in either format.
    for (uint32_t f : {format::kR5G6B5, format::kX8R8G8B8}) {
      adapter.modes.push_back({1280, 1024, 60, f});
      adapter.modes.push_back({1920, 1080, 60, f});
    }
    graphics_.adapters = {adapter};
  }
  void TearDown() override {
    // The clock is a member of this fixture, so it is unbound before the fixture is destroyed.
    BindClock(nullptr);
    ResetFrameTimer();
  }
  void Message(uint32_t message, uintptr_t wParam = 0) {
    frame_.HandleMessage(frame_.MainWindow(), message, wParam, 0);
  }
  uint32_t BackWidth() const { return frame_.Fake()->Presentation().backBufferWidth; }
  uint32_t BackHeight() const { return frame_.Fake()->Presentation().backBufferHeight; }

  // The folder carries the test's name, which keeps the files of one test apart from those of
  // another.
  testing::ScratchFolder folder_{std::string("WindowMode_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  testing::ManualClock clock_;
  testing::FakeGraphics graphics_;
  testing::FakeWindowSystem windows_;
  // Declared last because it takes pointers to the two fakes above; members are destroyed in
  // reverse order, so the frame goes before them.
  testing::TestFrame frame_{&windows_, &graphics_};
};

TEST_F(WindowModeTest, AWindowDrawsTheLargest4To3PictureInsideItsClientArea) {
  frame_.SetCreateSize(1920, 1080);
  ASSERT_EQ(frame_.Create(), kOk);
  EXPECT_TRUE(frame_.Windowed());
  EXPECT_EQ(BackWidth(), 1440u);
  EXPECT_EQ(BackHeight(), 1080u);
  EXPECT_EQ(frame_.FakeMain()->pictureWidth, 1440u) << "the window maps positions into the picture";
  EXPECT_EQ(frame_.FakeMain()->pictureHeight, 1080u);
  // A resize to 5:4 letterboxes top and bottom.
  frame_.FakeMain()->clientWidth = 1280;
  frame_.FakeMain()->clientHeight = 1024;
  Message(wm::kExitSizeMove);
  EXPECT_EQ(BackWidth(), 1280u);
  EXPECT_EQ(BackHeight(), 960u);
  EXPECT_EQ(frame_.FakeMain()->pictureHeight, 960u);
}

TEST_F(WindowModeTest, FullScreenDrawsTheConfiguredModeAs4To3AndShowsItsWindow) {
  struct Case {
    const char* mode;
    uint32_t width, height;
  } cases[] = {{"800 x 600", 800, 600}, {"1280 x 1024", 1280, 960}, {"1920 x 1080", 1440, 1080}};
  for (const Case& c : cases) {
    WriteSetting("VIDEO", "Mode", c.mode);
    testing::FakeWindowSystem windows;
    testing::TestFrame frame(&windows, &graphics_);
    ASSERT_EQ(frame.Create(), kOk);
    EXPECT_FALSE(frame.Windowed()) << c.mode;
    EXPECT_TRUE(windows.lastWindow->fullscreen) << c.mode;
    EXPECT_TRUE(windows.lastWindow->shown) << c.mode << ": a hidden full-screen window shows nothing";
    EXPECT_EQ(frame.Fake()->Presentation().backBufferWidth, c.width) << c.mode;
    EXPECT_EQ(frame.Fake()->Presentation().backBufferHeight, c.height) << c.mode;
  }
}

TEST_F(WindowModeTest, AltEnterSwitchesAndRemembersTheChoiceButNotTheMode) {
  WriteSetting("VIDEO", "Mode", "800 x 600");
  ASSERT_EQ(frame_.Create(), kOk);
  ASSERT_FALSE(frame_.Windowed());
  // Alt+Enter arrives as a system key press with Return as its key.
  Message(wm::kSysKeyDown, vk::kReturn);
  EXPECT_TRUE(frame_.Windowed());
  EXPECT_FALSE(frame_.FakeMain()->fullscreen);
  EXPECT_EQ(BackWidth(), 1152u);  // the window's own client area
  EXPECT_EQ(BackHeight(), 864u);
  EXPECT_EQ(Setting("VIDEO", "Fullscreen"), "Off");
  // The stored mode must survive the switch to a window, as the second Alt+Enter goes back to 800
  // x 600.
  EXPECT_EQ(Setting("VIDEO", "Mode"), "800 x 600");
  EXPECT_TRUE(frame_.Ready());

  Message(wm::kSysKeyDown, vk::kReturn);
  EXPECT_FALSE(frame_.Windowed());
  EXPECT_TRUE(frame_.FakeMain()->fullscreen);
  EXPECT_EQ(BackWidth(), 800u);
  EXPECT_EQ(Setting("VIDEO", "Fullscreen"), "On");
  // Two switches, two resets of the device.
  EXPECT_EQ(frame_.Fake()->resets, 2);

  Message(wm::kSysKeyDown, vk::kF1);  // only Enter switches
  EXPECT_FALSE(frame_.Windowed());
}

TEST_F(WindowModeTest, TheStoredChoiceHoldsAtTheNextStartAndARunsChoiceIsNotStored) {
  WriteSetting("VIDEO", "Mode", "800 x 600");
  WriteSetting("VIDEO", "Fullscreen", "Off");
  {
    testing::FakeWindowSystem windows;
    testing::TestFrame frame(&windows, &graphics_);
    ASSERT_EQ(frame.Create(), kOk);
    EXPECT_TRUE(frame.Windowed());
  }
  // With no mode stored, the full-screen choice falls back to the desktop's 1920 x 1080, hence the
  // 1440-wide picture.
  WriteSetting("VIDEO", "Mode", nullptr);
  WriteSetting("VIDEO", "Fullscreen", "On");
  {
    testing::FakeWindowSystem windows;
    testing::TestFrame frame(&windows, &graphics_);
    ASSERT_EQ(frame.Create(), kOk);
    EXPECT_FALSE(frame.Windowed()) << "no mode matched: full screen at the display's own size";
    EXPECT_EQ(frame.Fake()->Presentation().backBufferWidth, 1440u);
  }
  // "On" is stored at this point, so the pass with false is the telling one: the run must be
  // windowed while the setting still reads "On" afterwards.
  for (bool fullscreen : {false, true}) {
    testing::FakeWindowSystem windows;
    testing::TestFrame frame(&windows, &graphics_);
    frame.SetFullscreenForRun(fullscreen);
    ASSERT_EQ(frame.Create(), kOk);
    EXPECT_EQ(frame.Windowed(), !fullscreen);
    EXPECT_EQ(Setting("VIDEO", "Fullscreen"), "On") << "a choice for one run is not stored";
  }
}

TEST_F(WindowModeTest, TheSystemEndingTheProgramClosesItAsTheCloseBoxDoes) {
  ASSERT_EQ(frame_.Create(), kOk);
  // Drops what Create recorded, so the count below covers only the shutdown.
  frame_.calls.clear();
  Message(wm::kEndSession);
  EXPECT_EQ(frame_.Count("ShutdownScene"), 1);
  EXPECT_FALSE(frame_.MainWindow()->Exists());
  WindowMessage quit;
  // The window is gone by now, but the quit message must still be waiting in its queue to end the
  // message loop.
  ASSERT_TRUE(frame_.MainWindow()->PeekMessage(&quit, true));
  EXPECT_EQ(quit.message, wm::kQuit);
}

}  // namespace
}  // namespace trevox
