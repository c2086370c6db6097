// The frame's start-up, frame loop, pause, message handling and error boxes over the fake platform.
#include "frame/app_frame.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "frame/frame_timer.h"
#include "manual_clock.h"
#include "test_frame.h"

namespace trevox {
namespace {

using testing::FakeGraphics;
using testing::FakeWindowSystem;
using testing::ManualClock;
using testing::TestFrame;

// Runs a TestFrame on fake windows, fake graphics and a clock that moves only when a test advances
// it. The hooks record their names in frame_.calls, which lets the tests compare whole sequences.
// frame_ is declared last because it holds pointers to the two fakes: it is built after them and
// destroyed before them.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is bound before the reset, so the timer starts from this clock's count and not
    // from one read off another clock.
    BindClock(&clock_);
    ResetFrameTimer();
    graphics_.adapters = {testing::StandardAdapter()};
  }
  void TearDown() override {
    // The bound clock is global and clock_ dies with the fixture, so it is unbound here while it
    // still exists.
    BindClock(nullptr);
    ResetFrameTimer();
  }
  // Brings the frame to its running state and forgets the start-up hooks, so later checks on
  // `calls` hold only what the test caused. A failed ASSERT leaves this helper, not the calling
  // test.
  void CreateFrame() {
    ASSERT_EQ(frame_.Create(), kOk);
    frame_.calls.clear();
  }

  testing::ScratchFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  ManualClock clock_;
  FakeGraphics graphics_;
  FakeWindowSystem windows_;
  TestFrame frame_{&windows_, &graphics_};
};

TEST_F(FrameTest, CreateRunsTheHooksInOrderAndStartsWindowed) {
  ASSERT_EQ(frame_.Create(), kOk);
  EXPECT_EQ(frame_.calls, (std::vector<std::string>{"InitScene", "CreateDeviceResources", "RestoreDeviceResources"}));
  EXPECT_TRUE(frame_.Ready());
  EXPECT_TRUE(frame_.Active());
  EXPECT_TRUE(frame_.Windowed());
  EXPECT_EQ(windows_.created.title, "Test");
  EXPECT_EQ(windows_.created.clientWidth, 1152u);
  EXPECT_EQ(frame_.Presentation().backBufferWidth, 1152u);
  EXPECT_EQ(frame_.Presentation().backBufferHeight, 864u);
  EXPECT_EQ(frame_.Presentation().backBufferFormat, format::kX8R8G8B8);
  EXPECT_TRUE(windows_.lastWindow->shown);
}

TEST_F(FrameTest, NoGraphicsSystemIsFatalWithoutWindow) {
  TestFrame frame(&windows_, nullptr);
  EXPECT_EQ(frame.Create(), frame_error::kNoDirect3D);
  ASSERT_EQ(windows_.boxes.size(), 1u);
  EXPECT_EQ(windows_.boxes[0].kind, MessageBoxKind::Error);
  EXPECT_EQ(windows_.boxes[0].title, "Test");
  // The failure comes before the scene is set up, so there is nothing to shut down.
  EXPECT_EQ(frame.Count("ShutdownScene"), 0);
}

TEST_F(FrameTest, FailedSceneSetUpShowsFatalErrorAndClosesTheWindow) {
  frame_.initSceneResult = kOutOfMemory;
  EXPECT_EQ(frame_.Create(), kOutOfMemory);
  ASSERT_EQ(windows_.boxes.size(), 1u);
  EXPECT_EQ(windows_.boxes[0].text, "Not enough memory.\n\nThis sample will now exit.");
  // ShutdownScene is called even though InitScene failed, so the hook must cope with a scene that
  // is only partly set up.
  EXPECT_EQ(frame_.Count("ShutdownScene"), 1);
  EXPECT_EQ(windows_.lastWindow->destroyed, 1);
}

TEST_F(FrameTest, FailedHardwareDeviceFallsBackToTheReferenceDevice) {
  // The HAL device still passes enumeration and fails only when it is created. The frame then
  // tries REF and tells the user with a warning of the switching kind, while Create itself
  // succeeds.
  graphics_.adapters[0].hal.createResult = kOutOfVideoMemory;
  ASSERT_EQ(frame_.Create(), kOk);
  EXPECT_EQ(graphics_.createdTypes, (std::vector<DeviceType>{DeviceType::Hal, DeviceType::Ref}));
  ASSERT_EQ(windows_.boxes.size(), 1u);
  EXPECT_EQ(windows_.boxes[0].text, ErrorMessageText(kOutOfVideoMemory, ErrorKind::Switching));
}

TEST_F(FrameTest, FailedRestoreReleasesAndEndsFatalWhenNoDeviceRemains) {
  frame_.restoreResult = kFail;
  EXPECT_EQ(frame_.Create(), kFail);
  // HAL, then REF, both fail in the restore hook; each failure released what it had created.
  EXPECT_EQ(frame_.Count("RestoreDeviceResources"), 2);
  // At least two, one for each failed attempt; further releases during the final clean-up are
  // allowed.
  EXPECT_GE(frame_.Count("ReleaseDeviceResources"), 2);
  EXPECT_EQ(frame_.Device(), nullptr);
  // Only the last box is checked, since the switch from HAL to REF may have shown one before it.
  EXPECT_EQ(windows_.boxes.back().kind, MessageBoxKind::Error);
}

TEST_F(FrameTest, FrameWithNoElapsedTimeIsSkippedEntirely) {
  CreateFrame();
  // The clock has not moved since Create, so the elapsed time is zero and neither a hook nor a
  // present may happen.
  ASSERT_EQ(frame_.RenderStep(), kOk);
  EXPECT_TRUE(frame_.calls.empty());
  EXPECT_EQ(frame_.Fake()->presents, 0);

  clock_.AdvanceMs(16);
  ASSERT_EQ(frame_.RenderStep(), kOk);
  EXPECT_EQ(frame_.calls, (std::vector<std::string>{"UpdateFrame", "RenderFrame"}));
  EXPECT_EQ(frame_.Fake()->presents, 1);
}

TEST_F(FrameTest, FailedUpdateIsReturnedWithoutDrawing) {
  CreateFrame();
  frame_.updateResult = kFail;
  clock_.AdvanceMs(16);
  EXPECT_EQ(frame_.RenderStep(), kFail);
  EXPECT_EQ(frame_.Count("RenderFrame"), 0);
  EXPECT_EQ(frame_.Fake()->presents, 0);
}

TEST_F(FrameTest, LostDeviceSkipsAndResettableDeviceIsResetAndRestored) {
  CreateFrame();
  clock_.AdvanceMs(16);
  // Time has already moved on by 16 ms, so this step is skipped because of the device state and
  // not for lack of elapsed time.
  frame_.Fake()->state = DeviceState::Lost;
  ASSERT_EQ(frame_.RenderStep(), kOk);
  EXPECT_TRUE(frame_.calls.empty());
  frame_.Fake()->state = DeviceState::CanReset;
  ASSERT_EQ(frame_.RenderStep(), kOk);
  // The step that resets the device draws nothing: UpdateFrame and RenderFrame are absent from the
  // list.
  EXPECT_EQ(frame_.calls, (std::vector<std::string>{"ReleaseDeviceResources", "RestoreDeviceResources"}));
  EXPECT_EQ(frame_.Fake()->resets, 1);
}

// Pauses are counted, and time runs only at a count of zero. After 1000 ms two pauses raise the
// count to 2; the next 5000 ms are not counted, and one resume leaves the count at 1 with the time
// still 1.0. The second resume starts the timer again, so 500 ms more give 1.5 and not 6.5.
TEST_F(FrameTest, PauseNestsAndStopsTime) {
  CreateFrame();
  clock_.AdvanceMs(1000);
  frame_.SetPaused(true);
  frame_.SetPaused(true);
  EXPECT_FALSE(frame_.Ready());
  clock_.AdvanceMs(5000);
  frame_.SetPaused(false);
  EXPECT_FALSE(frame_.Ready());
  EXPECT_NEAR(FrameTimer(TimerGetAppTime), 1.0f, 1e-3);
  frame_.SetPaused(false);
  EXPECT_TRUE(frame_.Ready());
  EXPECT_EQ(frame_.PauseCount(), 0);
  clock_.AdvanceMs(500);
  EXPECT_NEAR(FrameTimer(TimerGetAppTime), 1.5f, 1e-3);
}

TEST_F(FrameTest, MenuLoopMessagesPauseAndResume) {
  CreateFrame();
  frame_.HandleMessage(frame_.MainWindow(), wm::kEnterMenuLoop, 0, 0);
  EXPECT_FALSE(frame_.Ready());
  frame_.HandleMessage(frame_.MainWindow(), wm::kExitMenuLoop, 0, 0);
  EXPECT_TRUE(frame_.Ready());
}

TEST_F(FrameTest, MinimisedWindowIsInactiveUntilRestored) {
  CreateFrame();
  // Restoring at the end of each pass makes the window active again, so the second kind is tested
  // from the same state as the first.
  for (uintptr_t kind : {wm::kSizeMinimized, wm::kSizeMaxHide}) {
    frame_.HandleMessage(frame_.MainWindow(), wm::kSize, kind, 0);
    EXPECT_FALSE(frame_.Active()) << kind;
    frame_.HandleMessage(frame_.MainWindow(), wm::kSize, wm::kSizeRestored, MakeLParam(1152, 864));
    EXPECT_TRUE(frame_.Active());
  }
}

TEST_F(FrameTest, CloseReleasesShutsDownAndRunReturnsTheQuitCode) {
  CreateFrame();
  // The message is posted, not handled at once, so it is Run that takes it from the queue, closes
  // the window and ends with the quit code.
  frame_.MainWindow()->PostMessage(wm::kClose);
  EXPECT_EQ(frame_.Run(), 0);
  EXPECT_EQ(frame_.calls,
            (std::vector<std::string>{"ReleaseDeviceResources", "DestroyDeviceResources", "ShutdownScene"}));
  EXPECT_EQ(frame_.FakeMain()->destroyed, 1);
  EXPECT_EQ(frame_.Device(), nullptr);
}

TEST_F(FrameTest, RunDrawsFramesWhileNoMessageWaits) {
  CreateFrame();
  // Frames are numbered from 0, so closing after frame 2 means that frames 0, 1 and 2 were drawn:
  // three in all.
  struct Closer : FrameObserver {
    Window* window;
    void AfterFrame(uint64_t frame) override {
      if (frame == 2) window->PostMessage(wm::kClose);
    }
  } closer;
  closer.window = frame_.MainWindow();
  frame_.SetFrameObserver(&closer);
  // Each frame moves the count by 10 at 1000 counts a second, which is 0.01 s. A clock that stood
  // still would leave each frame without elapsed time, and none would be drawn.
  struct MovingClock : Clock {
    uint64_t CounterFrequency() const override { return 1000; }
    uint64_t Counter() const override { return ticks; }
    uint32_t Milliseconds() const override { return static_cast<uint32_t>(ticks); }
    void BeginFrame() override { ticks += 10; }
    uint64_t ticks = 0;
  } moving;
  // Replaces the clock bound in SetUp. The timer is then reset and started again, since its stored
  // counts belong to the old clock.
  BindClock(&moving);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  EXPECT_EQ(frame_.Run(), 0);
  EXPECT_EQ(frame_.Count("RenderFrame"), 3);
  EXPECT_EQ(frame_.FramesRun(), 3u);
}

TEST_F(FrameTest, FailedFrameClosesTheWindowWithoutAMessage) {
  CreateFrame();
  frame_.updateResult = kFail;
  FixedStepClock fixed(0.01);
  BindClock(&fixed);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  // A failing frame ends the loop through the normal close: the scene is shut down, the quit code
  // is still 0 and no box appears.
  EXPECT_EQ(frame_.Run(), 0);
  EXPECT_EQ(frame_.Count("ShutdownScene"), 1);
  EXPECT_TRUE(windows_.boxes.empty());
}

TEST_F(FrameTest, ResizeResetsTheDeviceAtTheNewClientSize) {
  CreateFrame();
  frame_.HandleMessage(frame_.MainWindow(), wm::kEnterSizeMove, 0, 0);
  frame_.FakeMain()->clientWidth = 800;
  frame_.FakeMain()->clientHeight = 500;
  frame_.HandleMessage(frame_.MainWindow(), wm::kExitSizeMove, 0, 0);
  EXPECT_EQ(frame_.Fake()->resets, 1);
  // The picture stays 4:3: the largest such inside the new client area, the rest is black bars.
  EXPECT_EQ(frame_.Fake()->Presentation().backBufferWidth, 667u);
  // At a height of 500, a 4:3 picture is 500 * 4 / 3 = 666.67 wide, rounded to 667. Using the full
  // width of 800 would need a height of 600, more than the window has.
  EXPECT_EQ(frame_.Fake()->Presentation().backBufferHeight, 500u);
  EXPECT_EQ(frame_.calls, (std::vector<std::string>{"ReleaseDeviceResources", "RestoreDeviceResources"}));
  // No pause from the size move may be left over, or the frame would stay stopped.
  EXPECT_TRUE(frame_.Ready());

  frame_.HandleMessage(frame_.MainWindow(), wm::kExitSizeMove, 0, 0);  // same size: nothing to do
  EXPECT_EQ(frame_.Fake()->resets, 1);
}

TEST_F(FrameTest, FailedResizeResetIsFatal) {
  CreateFrame();
  frame_.Fake()->resetResult = kOutOfVideoMemory;
  // Only the width changes, which is enough to make the size differ and start a reset.
  frame_.FakeMain()->clientWidth = 640;
  frame_.HandleMessage(frame_.MainWindow(), wm::kExitSizeMove, 0, 0);
  ASSERT_EQ(windows_.boxes.size(), 1u);
  // The box shows the frame's own resize error, not the kOutOfVideoMemory that the device
  // returned.
  EXPECT_EQ(windows_.boxes[0].text, ErrorMessageText(frame_error::kResizeFailed, ErrorKind::Fatal));
  EXPECT_EQ(frame_.Count("ShutdownScene"), 1);
}

TEST_F(FrameTest, WindowedLeavesSystemCommandsToTheDefault) {
  CreateFrame();
  // A result of 0 leaves the message to the default handling, so a windowed game can be moved and
  // hit-tested as usual. The full-screen test below expects 1 for the same two messages.
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kSysCommand, wm::kScMove, 0), 0);
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kNcHitTest, 0, 0), 0);
  // Returning 1 agrees to the suspend request; another power event, such as 4, gets no answer of
  // its own.
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kPowerBroadcast, wm::kPbtQuerySuspend, 0), 1);
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kPowerBroadcast, 4, 0), 0);
}

struct VSyncCase {
  const char* stored;  // nullptr: no value
  bool vsync;
};

class VSyncTest : public FrameTest, public ::testing::WithParamInterface<VSyncCase> {};

TEST_P(VSyncTest, OnlyExactOffDisablesTheWaitInFullScreen) {
  // The settings must be written before CreateFrame, because start-up reads them. A stored mode is
  // also what makes the frame start in full screen.
  WriteSetting("VIDEO", "Mode", "800 x 600");
  if (GetParam().stored) WriteSetting("VIDEO", "VSync", GetParam().stored);
  CreateFrame();
  EXPECT_FALSE(frame_.Windowed());
  EXPECT_EQ(frame_.Presentation().backBufferWidth, 800u);
  EXPECT_EQ(frame_.Presentation().backBufferFormat, format::kR5G6B5);
  EXPECT_EQ(frame_.Presentation().vsync, GetParam().vsync);
  // Windows uses the low four bits of a system command for itself, so the frame has to mask them
  // off before comparing. The added 2 fails a plain comparison with kScMove.
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kSysCommand, wm::kScMove | 2, 0), 1);
  EXPECT_EQ(frame_.HandleMessage(frame_.MainWindow(), wm::kNcHitTest, 0, 0), 1);
}

// The comparison is case-sensitive and the wait is the default: "off" and "OFF" leave it on, as
// does a missing value.
INSTANTIATE_TEST_SUITE_P(Values, VSyncTest,
                         ::testing::Values(VSyncCase{"Off", false}, VSyncCase{"off", true}, VSyncCase{"OFF", true},
                                           VSyncCase{"On", true}, VSyncCase{nullptr, true},
                                           VSyncCase{"Off ", false}));  // trailing blanks are dropped on reading

}  // namespace
}  // namespace trevox
