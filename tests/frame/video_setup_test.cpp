// The video setup: which modes are offered, matching the stored mode, and the dialog's preselection and buttons.
#include "frame/video_setup.h"
#include "frame/video_setup_dialog.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/ini_store.h"
#include "core/settings.h"
#include "support/setting_value.h"
#include "test_frame.h"

namespace trevox {
namespace {

using test::Setting;

// Gives each test a scratch folder of its own. For a test with parameters, name() ends in "/0",
// "/1" and so on, so its cases are kept apart as well.
class VideoSetupTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder_{std::string("VideoSetup_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// A mode needs both a 16-bit format and one of the five sizes: 800 x 600 fails in 24 or 32 bits,
// and 1280 x 960 fails although its format is right. No display size is passed, so 1152 x 864 is
// refused here.
TEST_F(VideoSetupTest, OfferedModesAreSixteenBitClassicSizes) {
  struct Case {
    ModeEntry mode;
    bool offered;
  } cases[] = {
      {{640, 480, format::kR5G6B5}, true},      {{800, 600, format::kX1R5G5B5}, true},
      {{1024, 768, format::kA1R5G5B5}, true},   {{1280, 1024, format::kR5G6B5}, true},
      {{1600, 1200, format::kR5G6B5}, true},    {{800, 600, format::kX8R8G8B8}, false},
      {{800, 600, format::kA8R8G8B8}, false},   {{800, 600, format::kR8G8B8}, false},
      {{1152, 864, format::kR5G6B5}, false},    {{1280, 960, format::kR5G6B5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsVideoSetupMode(c.mode), c.offered) << c.mode.width << "x" << c.mode.height << " " << c.mode.format;
  }
  EXPECT_EQ(ModeText(800, 600), "800 x 600");
}

TEST_F(VideoSetupTest, MatchingTheStoredModeGoesFullScreenWithTheLastEqualEntry) {
  testing::FakeGraphics graphics;
  testing::FakeAdapter adapter = testing::StandardAdapter();
  // Gives the list two entries with the text "800 x 600" that differ in format. The stored setting
  // holds the size alone, so the frame needs a rule to choose between them.
  adapter.modes.push_back({800, 600, 60, format::kX1R5G5B5});
  graphics.adapters = {adapter};
  testing::FakeWindowSystem windows;
  testing::TestFrame frame(&windows, &graphics);
  // The frame gets a copy, so the adapters have to be set before this line; later changes to the
  // local object would not reach the copy.
  frame.AdoptGraphics(std::make_unique<testing::FakeGraphics>(graphics));
  ASSERT_EQ(frame.EnumerateDevices(), kOk);

  // No mode is stored yet: the list is filled, but the frame stays in its window.
  frame.MatchConfiguredMode();
  // The display's own size (1152 x 864) is offered beside the classic sizes.
  EXPECT_EQ(frame.ModeList(),
            (std::vector<std::string>{"800 x 600", "640 x 480", "800 x 600", "1024 x 768", "1152 x 864"}));
  EXPECT_TRUE(frame.Windowed());

  WriteSetting("VIDEO", "Mode", "800 x 600");
  frame.MatchConfiguredMode();
  EXPECT_FALSE(frame.Windowed());
  const DeviceEntry& device = frame.Adapters()[0].devices[0];
  EXPECT_EQ(device.modes[device.currentMode].format, format::kR5G6B5);  // the second "800 x 600" in list order
  EXPECT_EQ(device.modes[device.currentMode].width, 800u);
}

// "selected" is an index into the entries, with -1 for no selection.
struct PreselectCase {
  std::vector<std::string> entries;
  const char* storedMode;  // nullptr: none
  int selected;
};

class PreselectTest : public VideoSetupTest, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(PreselectTest, SelectsStoredThenClassicFallbacks) {
  if (GetParam().storedMode) WriteSetting("VIDEO", "Mode", GetParam().storedMode);
  VideoSetupModel model(GetParam().entries);
  model.Open();
  EXPECT_EQ(model.Selection(), GetParam().selected);
}

// A stored mode comes first, then 800 x 600, then the other classic sizes. Equal entries are
// treated differently by the two rules: the stored "1280 x 1024" at 1 and 3 selects 3, the last,
// while the fallback "800 x 600" at 2 and 3 selects 2, the first. A stored mode that is not in the
// list, such as 1600 x 1200, gives way to the fallback.
INSTANTIATE_TEST_SUITE_P(
    Rules, PreselectTest,
    ::testing::Values(PreselectCase{{"640 x 480", "800 x 600", "1024 x 768"}, nullptr, 1},
                      PreselectCase{{"640 x 480", "1024 x 768", "800 x 600", "800 x 600"}, nullptr, 2},
                      PreselectCase{{"640 x 480", "1024 x 768"}, nullptr, 1},
                      PreselectCase{{"1280 x 1024", "640 x 480"}, nullptr, 1},
                      PreselectCase{{"1280 x 1024", "1600 x 1200"}, nullptr, -1},
                      PreselectCase{{}, nullptr, -1},
                      PreselectCase{{"640 x 480", "1280 x 1024", "800 x 600", "1280 x 1024"}, "1280 x 1024", 3},
                      PreselectCase{{"640 x 480", "800 x 600"}, "1600 x 1200", 1}));

// Today's displays often offer only their own size: the dialog then preselects it, so "OK" has a choice.
TEST_F(VideoSetupTest, WithoutClassicSizesTheDisplaysOwnSizeIsPreselected) {
  struct Case {
    std::vector<std::string> entries;
    const char* stored;
    int selected;
  } cases[] = {
      {{"1920 x 1080"}, nullptr, 0},
      {{"1280 x 1024", "1920 x 1080", "1600 x 1200"}, nullptr, 1},
      {{"1920 x 1080", "800 x 600"}, nullptr, 1},            // a classic size still comes first
      {{"1920 x 1080", "640 x 480"}, nullptr, 1},
      {{"1920 x 1080", "1600 x 1200"}, "1600 x 1200", 1},    // and the stored mode before both
      {{"1600 x 1200"}, nullptr, -1},                        // the display's size not listed: nothing
  };
  for (const Case& c : cases) {
    // A null value removes what the case before stored. Without that, the last case would still
    // find "1600 x 1200" and select entry 0 where it expects -1.
    WriteSetting("VIDEO", "Mode", c.stored);
    VideoSetupModel model(c.entries, "1920 x 1080");
    model.Open();
    EXPECT_EQ(model.Selection(), c.selected) << c.entries.size() << " " << (c.stored ? c.stored : "-");
  }
  VideoSetupModel model({"1920 x 1080"}, "1920 x 1080");
  WriteSetting("VIDEO", "Mode", nullptr);
  model.Open();
  // The display's own size counts as a full selection, so Ok succeeds and stores its text.
  EXPECT_TRUE(model.Ok());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "1920 x 1080");
}

// The two numbers after the mode are the display's size, which is accepted beside the classic ones
// if it matches exactly and the mode has 16 bits. Left out, or given as 2560 x 1440, they do not
// let 1920 x 1080 in.
TEST_F(VideoSetupTest, TheDisplaysOwnSizeIsOfferedInSixteenBitsOnly) {
  EXPECT_TRUE(IsVideoSetupMode({1920, 1080, format::kR5G6B5}, 1920, 1080));
  EXPECT_FALSE(IsVideoSetupMode({1920, 1080, format::kX8R8G8B8}, 1920, 1080));
  EXPECT_FALSE(IsVideoSetupMode({1920, 1080, format::kR5G6B5}, 2560, 1440));
  EXPECT_FALSE(IsVideoSetupMode({1920, 1080, format::kR5G6B5}));

  testing::FakeGraphics graphics;
  testing::FakeAdapter adapter;
  adapter.desktop = {1920, 1080, 60, format::kX8R8G8B8};
  // The display runs in 32 bits, but the 16-bit entry of the same size is the one that can be
  // offered.
  adapter.modes = {{1920, 1080, 60, format::kX8R8G8B8}, {1920, 1080, 60, format::kR5G6B5}};
  graphics.adapters = {adapter};
  testing::FakeWindowSystem windows;
  testing::TestFrame frame(&windows, &graphics);
  CancellingPresenter presenter;
  EXPECT_EQ(RunVideoSetup(frame, presenter), kOk);
  EXPECT_EQ(Setting("VIDEO", "Mode"), "1920 x 1080") << "a first run's Cancel stores the display's own size";
}

// The comparison minds upper and lower case: "off" and unknown words leave the box ticked, so a
// damaged setting means VSync on.
TEST_F(VideoSetupTest, VSyncBoxIsTickedUnlessStoredExactlyOff) {
  for (auto [stored, ticked] : {std::pair{"Off", false}, {"off", true}, {"On", true}, {"whatever", true}}) {
    WriteSetting("VIDEO", "VSync", stored);
    VideoSetupModel model({"800 x 600"});
    model.Open();
    EXPECT_EQ(model.VSyncTicked(), ticked) << stored;
  }
}

// Without a selection Ok returns false and stores nothing. With one it stores both values, and it
// may be called again on the same model: the second call replaces "Off" with "On".
TEST_F(VideoSetupTest, OkWritesModeAndVSyncOnlyWithASelection) {
  VideoSetupModel empty({});
  empty.Open();
  EXPECT_FALSE(empty.Ok());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "");

  VideoSetupModel model({"640 x 480", "800 x 600"});
  model.Open();
  model.Select(0);
  model.SetVSync(false);
  EXPECT_TRUE(model.Ok());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "640 x 480");
  EXPECT_EQ(Setting("VIDEO", "VSync"), "Off");
  model.SetVSync(true);
  model.Ok();
  EXPECT_EQ(Setting("VIDEO", "VSync"), "On");
}

// Nothing is stored, so Open selects the fallback at index 1, and Cancel stores that mode to give
// the game one to start with. VSync remains unset.
TEST_F(VideoSetupTest, CancelOnFirstRunStoresTheSelectionButNoVSync) {
  VideoSetupModel model({"640 x 480", "800 x 600"});
  model.Open();
  EXPECT_TRUE(model.Cancel());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "800 x 600");
  EXPECT_EQ(Setting("VIDEO", "VSync"), "");
}

// The stored mode is not in the list, so another entry is selected, but Cancel does not put that
// entry in place of the stored one.
TEST_F(VideoSetupTest, CancelKeepsAStoredMode) {
  WriteSetting("VIDEO", "Mode", "1600 x 1200");
  VideoSetupModel model({"640 x 480", "800 x 600"});
  model.Open();
  EXPECT_TRUE(model.Cancel());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "1600 x 1200");
}

// Unlike Ok, Cancel succeeds without a selection, so a user with an empty list can still leave the
// dialog.
TEST_F(VideoSetupTest, CancelWithNothingToSelectClosesWithoutWriting) {
  VideoSetupModel model({});
  model.Open();
  EXPECT_TRUE(model.Cancel());
  EXPECT_EQ(Setting("VIDEO", "Mode"), "");
}

// Open selects "800 x 600" at index 1. One step down gives 2, the next stays at 2, and five steps
// up stop at 0. Select does not stop at the ends: 7 is outside the list and clears the selection
// to -1.
TEST_F(VideoSetupTest, SelectionMovesWithinTheList) {
  VideoSetupModel model({"640 x 480", "800 x 600", "1024 x 768"});
  model.Open();
  model.MoveSelection(+1);
  model.MoveSelection(+1);
  EXPECT_EQ(model.Selection(), 2);
  model.MoveSelection(-5);
  EXPECT_EQ(model.Selection(), 0);
  model.Select(7);
  EXPECT_EQ(model.Selection(), -1);
}

TEST_F(VideoSetupTest, StandAloneRunCancelsOnAFirstRun) {
  testing::FakeGraphics graphics;
  graphics.adapters = {testing::StandardAdapter()};
  testing::FakeWindowSystem windows;
  testing::TestFrame frame(&windows, &graphics);
  CancellingPresenter presenter;
  EXPECT_EQ(RunVideoSetup(frame, presenter), kOk);
  EXPECT_EQ(Setting("VIDEO", "Mode"), "800 x 600");
  // The run must give back both the graphics and the window it made, so a game started afterwards
  // begins without them.
  EXPECT_EQ(frame.Graphics(), nullptr);
  EXPECT_EQ(frame.MainWindow(), nullptr);
}

// With no adapter to enumerate, the run returns the error to its caller and also shows it to the
// user in exactly one box.
TEST_F(VideoSetupTest, StandAloneRunWithoutDevicesShowsTheFatalMessage) {
  testing::FakeGraphics graphics;
  testing::FakeWindowSystem windows;
  testing::TestFrame frame(&windows, &graphics);
  CancellingPresenter presenter;
  EXPECT_EQ(RunVideoSetup(frame, presenter), frame_error::kNoCompatibleDevices);
  ASSERT_EQ(windows.boxes.size(), 1u);
  EXPECT_EQ(windows.boxes[0].kind, MessageBoxKind::Error);
}

}  // namespace
}  // namespace trevox

namespace trevox {
namespace {

// Tests put their messages in the queue first and then run the dialog, which takes them in order.
// An empty queue answers with a quit, so a test without a closing key ends and does not hang.
class VideoSetupDialogTest : public VideoSetupTest {
 protected:
  void Key(int vk) { windows_.nextQueue.push_back({wm::kKeyDown, static_cast<uintptr_t>(vk), 1}); }
  void Click(int x, int y) { windows_.nextQueue.push_back({wm::kLButtonDown, 1, MakeLParam(x, y)}); }
  // The entries are given directly and need not match the adapter's modes. The model is gone when
  // this returns, so tests look at the stored settings and the counters of the fakes.
  void RunDialog(std::vector<std::string> entries) {
    graphics_.adapters = {testing::StandardAdapter()};
    VideoSetupModel model(std::move(entries));
    model.Open();
    VideoSetupDialog dialog(windows_);
    dialog.Run(model, graphics_);
  }
  testing::FakeWindowSystem windows_;
  testing::FakeGraphics graphics_;
};

// Down moves from the preselected 800 x 600 to 1024 x 768. Space clears the VSync box, which
// starts ticked because nothing is stored, and Enter presses OK.
TEST_F(VideoSetupDialogTest, KeysChooseTickAndConfirm) {
  Key(vk::kDown);
  Key(vk::kSpace);
  Key(vk::kReturn);
  RunDialog({"640 x 480", "800 x 600", "1024 x 768"});
  EXPECT_EQ(Setting("VIDEO", "Mode"), "1024 x 768");
  EXPECT_EQ(Setting("VIDEO", "VSync"), "Off");
  EXPECT_EQ(windows_.created.title, "Video Setup");
  // Equal counts mean that the dialog destroyed the windows it created.
  EXPECT_EQ(windows_.windowsDestroyed, windows_.windowsCreated);
}

// Up moves the selection from index 1 to 0. As this is a first run, Cancel stores that entry but
// no VSync value.
TEST_F(VideoSetupDialogTest, EscapeIsCancel) {
  Key(vk::kUp);
  Key(vk::kEscape);
  RunDialog({"640 x 480", "800 x 600"});
  EXPECT_EQ(Setting("VIDEO", "Mode"), "640 x 480");
  EXPECT_EQ(Setting("VIDEO", "VSync"), "");
}

TEST_F(VideoSetupDialogTest, ClosingTheWindowIsCancel) {
  windows_.nextQueue.push_back({wm::kClose, 0, 0});
  RunDialog({"640 x 480", "800 x 600"});
  EXPECT_EQ(Setting("VIDEO", "Mode"), "800 x 600");
}

// Leaving through Cancel would store 800 x 600 here, as the test above shows. The end of the
// session or a quit marks the model as terminated, and the settings stay untouched, so the second
// round is a first run again.
TEST_F(VideoSetupDialogTest, TheSystemEndingTheProgramClosesTheDialogWithoutWriting) {
  for (uint32_t message : {wm::kEndSession, wm::kQuit}) {
    windows_.nextQueue.push_back({message, 0, 0});
    graphics_.adapters = {testing::StandardAdapter()};
    VideoSetupModel model({"640 x 480", "800 x 600"});
    model.Open();
    VideoSetupDialog dialog(windows_);
    dialog.Run(model, graphics_);
    EXPECT_TRUE(model.Terminated()) << message;
    EXPECT_EQ(Setting("VIDEO", "Mode"), "") << "not a Cancel: nothing is stored";
    EXPECT_EQ(windows_.windowsDestroyed, windows_.windowsCreated);
  }
}

// The stand-alone run tells its caller, which ends the program instead of starting the game.
class TerminatingPresenter final : public VideoSetupPresenter {
 public:
  // Ends the model without Ok or Cancel, so nothing is stored.
  void Run(VideoSetupModel& model, GraphicsSystem&) override { model.Terminate(); }
};

TEST_F(VideoSetupDialogTest, AStandAloneRunEndedByTheSystemSaysSo) {
  graphics_.adapters = {testing::StandardAdapter()};
  testing::TestFrame frame(&windows_, &graphics_);
  TerminatingPresenter presenter;
  EXPECT_EQ(RunVideoSetup(frame, presenter), kVideoSetupTerminated);
  EXPECT_EQ(Setting("VIDEO", "Mode"), "");
  CancellingPresenter cancelling;
  // The same frame can be used again after a terminated run, and the result of that run does not
  // stick.
  EXPECT_EQ(RunVideoSetup(frame, cancelling), kOk);
}

TEST_F(VideoSetupDialogTest, MouseSelectsARowTicksTheBoxAndPressesOk) {
  using D = VideoSetupDialog;
  // Two row heights below the top of the list begins the third row, index 2; the extra 5 puts the
  // click inside it and not on its edge.
  Click(D::kListLeft + 5, D::kListTop + D::kRowHeight * 2 + 5);  // third row
  Click(D::kCheckLeft + 2, D::kCheckTop + 2);
  Click(D::kButtonLeft + 5, D::kOkTop + 5);
  RunDialog({"640 x 480", "800 x 600", "1280 x 1024"});
  EXPECT_EQ(Setting("VIDEO", "Mode"), "1280 x 1024");
  EXPECT_EQ(Setting("VIDEO", "VSync"), "Off");
}

// Tab walks the focus over list, box, "OK" and "Cancel"; Space presses the focused button and Enter the focused
// "Cancel" (elsewhere "OK", the default button).
TEST_F(VideoSetupDialogTest, TabMovesTheFocusAndTheKeysActOnIt) {
  // In the first case Down selects 1024 x 768 and three Tabs reach Cancel, which on a first run
  // stores the mode but no VSync. In the last case four Tabs lead back to the list, where Space
  // changes the box and Enter means OK, hence "Off".
  struct Case {
    const char* label;
    std::vector<int> keys;
    const char* mode;
    const char* vsync;
  } cases[] = {
      {"Enter on Cancel", {vk::kDown, vk::kTab, vk::kTab, vk::kTab, vk::kReturn}, "1024 x 768", ""},
      {"Space on the box ticks it", {vk::kTab, vk::kSpace, vk::kReturn}, "800 x 600", "Off"},
      {"Space on OK", {vk::kTab, vk::kTab, vk::kSpace}, "800 x 600", "On"},
      {"the focus goes round", {vk::kTab, vk::kTab, vk::kTab, vk::kTab, vk::kSpace, vk::kReturn}, "800 x 600", "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove("config.ini");  // a first run each time
    // The cache must go along with the file. Values kept in memory would make the next case look
    // like a later run, in which Cancel keeps the stored mode.
    DropIniCache();
    // Messages that the case before left unread would otherwise reach the next dialog ahead of its
    // own keys.
    windows_.nextQueue.clear();
    for (int k : c.keys) Key(k);
    RunDialog({"640 x 480", "800 x 600", "1024 x 768"});
    EXPECT_EQ(Setting("VIDEO", "Mode"), c.mode);
    EXPECT_EQ(Setting("VIDEO", "VSync"), c.vsync);
  }
}

// Both Enter keys are refused because there is nothing to select, and the dialog stays open until
// Escape. That Cancel stores nothing either.
TEST_F(VideoSetupDialogTest, OkWithAnEmptyListWaitsForCancel) {
  Key(vk::kReturn);
  Key(vk::kReturn);
  Key(vk::kEscape);
  RunDialog({});
  EXPECT_EQ(Setting("VIDEO", "Mode"), "");
  EXPECT_EQ(windows_.windowsDestroyed, windows_.windowsCreated);
}

// Neither 1280 x 1024 nor 1600 x 1200 is a fallback size, and RunDialog passes no display size, so
// the single entry stays unselected and OK is refused.
TEST_F(VideoSetupDialogTest, DrawsBeforeWaitingForEachAnswer) {
  Key(vk::kReturn);  // nothing selected: OK does nothing, the dialog is drawn again
  Key(vk::kEscape);
  RunDialog({"1280 x 1024"});
  EXPECT_EQ(graphics_.presents, 1);  // both keys wait in the queue: one drawing, then both are handled
  windows_.nextQueue.clear();
  // The counter belongs to the fixture and runs on from one dialog to the next, so it is set back
  // before the second count.
  graphics_.presents = 0;
  Key(vk::kReturn);
  RunDialog({"1600 x 1200"});  // drawn, OK refused, drawn again, then closed by the quit of an empty queue
  EXPECT_EQ(graphics_.presents, 2);
}

}  // namespace
}  // namespace trevox
