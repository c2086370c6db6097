// GameApplication over the fake platform: scene set-up, screen switch, message routing, dispatch, resources.
#include "app/game_application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../frame/fake_platform.h"
#include "../frame/test_frame.h"
#include "app/frame_rate.h"
#include "app/screen_state.h"
#include "core/language.h"
#include "core/random.h"
#include "core/settings.h"
#include "frame/frame_timer.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/recording/scripted_input.h"

namespace trevox {
namespace {

using testing::FakeDevice;
using testing::FakeGraphics;
using testing::FakeWindowSystem;

// Drives GameApplication through creation, messages, frames and shutdown with fakes in place of
// the window, the graphics and the world. The fixture binds a fixed-step clock and scripted input,
// CreateApp hands over the factories and registers a FakeScreen for each screen, and Send feeds in
// messages. Tests then read what the fakes recorded. ScreenState is a global shared with the
// application, so SetUp gives it a known value before anything is created. The last tests check
// the FrameRateMeter on its own.
struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

// The screens share one drawn list, so it shows the order of drawing across screens, while each
// keeps its own list of messages.
class FakeScreen final : public Screen {
 public:
  explicit FakeScreen(std::vector<int>* drawn, int id) : drawn_(drawn), id_(id) {}
  void Render(RenderDevice&) override {
    drawn_->push_back(id_);
    // The switch happens in the middle of the frame, after this screen is noted as drawn. A
    // negative switchTo leaves the current screen alone.
    if (switchTo >= 0) SetScreen(switchTo);
  }
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    received.push_back({message, wParam, lParam});
  }
  std::vector<Received> received;
  int switchTo = -1;

 private:
  std::vector<int>* drawn_;
  int id_;
};

// Stands in for the game world and notes each call. deltaSets counts the calls apart from the
// value, so a test can tell "never set" from "set to the same number".
class FakeWorld final : public GameLink {
 public:
  int GameMode() const override { return mode; }
  void SetMouseDeltaX(float d) override {
    mouseDeltaX = d;
    ++deltaSets;
  }
  void SetMousePosition(int x, int y) override {
    mouseX = x;
    mouseY = y;
  }
  // The screen change comes from the world, not from the application, so a test that finds
  // PauseMenu knows this call was made.
  void EnterPause() override {
    ++pauses;
    SetScreen(PauseMenu);
  }
  void SetRenderDevice(RenderDevice* d) override { device = d; }
  void ReloadTheme() override { ++reloads; }
  uint32_t VideoQuality() const override { return videoQuality; }
  void ReleaseModels() override { ++modelReleases; }
  void Tick(RenderDevice&) override { ++ticks; }

  // In mode 3 the mouse steers during play; tests change the mode to see that stop.
  int mode = 3;
  float mouseDeltaX = 0;
  int deltaSets = 0, mouseX = -1, mouseY = -1, pauses = 0, reloads = 0, modelReleases = 0, ticks = 0;
  uint32_t videoQuality = 0;
  RenderDevice* device = nullptr;
};

// A file that cannot be opened gives an empty string, so a missing log shows up as text not found.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindClock(&clock_);
    ResetFrameTimer();
    BindInput(&input_);
    graphics_.adapters = {testing::StandardAdapter()};
    // This value comes back in the restore test, which expects a maximum anisotropy of 8 on the
    // device.
    graphics_.adapters[0].hal.caps.maxAnisotropy = 8;
    // Creation switches to the logo, and this is the screen it must then report as the previous
    // one.
    ScreenState = MainMenu;
  }
  void TearDown() override {
    // The application goes first, while the clock and input it may use are still bound. Both are
    // members of the fixture, so the global bindings are cleared before they are destroyed.
    app_.reset();
    BindInput(nullptr);
    BindClock(nullptr);
    ResetFrameTimer();
  }
  // Call this once per test: a second call would append more screens, and screens_[s] would still
  // mean the first set. Anything the application reads while being created, such as adapter caps,
  // withWorld_ or stored settings, must be set beforehand.
  void CreateApp() {
    FramePlatform platform;
    platform.windows = &windows_;
    // The factory holds its own copy, so changes to graphics_ after this point do not reach the
    // application.
    FakeGraphics copy = graphics_;
    platform.createGraphics = [copy]() -> std::unique_ptr<GraphicsSystem> { return std::make_unique<FakeGraphics>(copy); };
    SceneServices services;
    services.createWorld = [this]() -> std::unique_ptr<GameLink> {
      if (!withWorld_) return nullptr;
      auto world = std::make_unique<FakeWorld>();
      // The application owns the world; world_ is a plain pointer for the tests and is valid only
      // as long as the application keeps that world.
      world_ = world.get();
      return world;
    };
    app_ = std::make_unique<GameApplication>(platform, services);
    for (int s = 0; s < kScreenCount; ++s) {
      screens_.push_back(std::make_unique<FakeScreen>(&drawn_, s));
      app_->SetScreenHandler(s, screens_.back().get());
    }
    ASSERT_EQ(app_->Create(), kOk);
  }
  // Calls the handler directly, without the window's message queue, so the effects can be checked
  // as soon as this returns.
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return app_->HandleMessage(app_->MainWindow(), message, wParam, lParam);
  }
  FakeDevice* Device() { return static_cast<FakeDevice*>(app_->Device()); }

  // Declared first, so it is made before the other members and destroyed after them.
  testing::ScratchFolder folder_{std::string("App_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  FixedStepClock clock_{0.01};
  ScriptedInput input_;
  FakeGraphics graphics_;
  FakeWindowSystem windows_;
  std::unique_ptr<GameApplication> app_;
  std::vector<std::unique_ptr<FakeScreen>> screens_;
  std::vector<int> drawn_;
  bool withWorld_ = true;
  FakeWorld* world_ = nullptr;
};

TEST_F(ApplicationTest, CreationSettingsAndDeviceChoice) {
  // The adapter offers both hardware transform and a pure device, yet the mixed mode is the one
  // expected below.
  graphics_.adapters[0].hal.caps.hardwareTransformAndLight = true;
  graphics_.adapters[0].hal.caps.pureDevice = true;
  CreateApp();
  EXPECT_EQ(windows_.created.title, "Trevox");
  EXPECT_EQ(windows_.created.clientWidth, 1152u);
  EXPECT_EQ(windows_.created.clientHeight, 864u);
  EXPECT_TRUE(app_->Presentation().autoDepthStencil);
  EXPECT_EQ(app_->Presentation().depthFormat, format::kD16);
  EXPECT_EQ(app_->BehaviorFlags(), behavior::kMixedVertexProcessing);
}

TEST_F(ApplicationTest, SceneSetUpWritesTheDefaultLanguageBackAndShowsTheLogo) {
  CreateApp();
  char value[kSettingSize] = "";
  ASSERT_TRUE(ReadSetting("LANGUAGE", "Name", value));
  EXPECT_STREQ(value, "ENGLISH");
  EXPECT_STREQ(LanguageName(), "ENGLISH");
  EXPECT_EQ(ScreenState, Logo);
  EXPECT_EQ(PreviousScreen(), MainMenu);
  ASSERT_NE(world_, nullptr);
  EXPECT_EQ(world_->device, app_->Device());
}

TEST_F(ApplicationTest, StoredLanguageIsKept) {
  // Stored before creation, because the language is read while the scene is set up.
  WriteSetting("LANGUAGE", "Name", "GERMAN");
  CreateApp();
  EXPECT_STREQ(LanguageName(), "GERMAN");
  char value[kSettingSize] = "";
  ReadSetting("LANGUAGE", "Name", value);
  EXPECT_STREQ(value, "GERMAN");
}

TEST_F(ApplicationTest, SeedOverrideReplaysTheSameNumbers) {
  app_.reset();
  CreateApp();  // clock-seeded: at time 0 the seed is 0
  int clockSeeded = NextRandom();
  SeedRandom(0);
  // Both are the first number after seeding with 0, so this also fails if creation draws a number
  // after it seeds.
  EXPECT_EQ(clockSeeded, NextRandom());

  app_.reset();
  FramePlatform platform;
  platform.windows = &windows_;
  FakeGraphics copy = graphics_;
  platform.createGraphics = [copy]() -> std::unique_ptr<GraphicsSystem> { return std::make_unique<FakeGraphics>(copy); };
  // Built without scene services, so it has neither a world nor screens; the seed has to be set
  // before Create.
  GameApplication seeded(platform);
  seeded.SetSeed(12345u);
  ASSERT_EQ(seeded.Create(), kOk);
  int first = NextRandom(), second = NextRandom();
  SeedRandom(12345u);
  EXPECT_EQ(first, NextRandom());
  EXPECT_EQ(second, NextRandom());
}

TEST_F(ApplicationTest, RestoreSetsViewAndRenderStatesAndLogs) {
  CreateApp();
  FakeDevice* device = Device();
  Matrix view;
  device->GetTransform(TransformType::View, &view);
  // The camera stands at (0, -40, 50) and looks at the origin with y up.
  Matrix expected = MatrixLookAtLH({0, -40, 50}, {0, 0, 0}, {0, 1, 0});
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(view.m[r][c], expected.m[r][c], 1e-4) << r << "," << c;
  }
  EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 1u);
  EXPECT_EQ(device->GetRenderState(RenderState::ZFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
  EXPECT_EQ(device->GetRenderState(RenderState::Lighting), 1u);
  EXPECT_EQ(device->GetRenderState(RenderState::ColorVertex), 0u);
  EXPECT_EQ(device->GetRenderState(RenderState::SpecularEnable), 1u);
  EXPECT_EQ(device->GetRenderState(RenderState::NormalizeNormals), 1u);
  EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::MaxAnisotropy), 8u);
  EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::MinFilter),
            static_cast<uint32_t>(TextureFilter::Anisotropic));
  EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::MipFilter), static_cast<uint32_t>(TextureFilter::Linear));
  EXPECT_NE(ReadFile("app.log").find("Restore Device Objects..."), std::string::npos);
  // The first restore, made during creation, does not reload the theme; the next test covers the
  // later ones.
  EXPECT_EQ(world_->reloads, 0);
}

TEST_F(ApplicationTest, LaterRestoresReloadTheThemeAndMultisampleChangeResets) {
  CreateApp();
  // The next frame finds a quality that differs from the device's and resets it: models are
  // released and the theme is reloaded, once each. The second frame finds 4 on both sides and
  // leaves the device alone.
  world_->videoQuality = 4;
  ASSERT_EQ(app_->RenderFrame(), kOk);
  EXPECT_EQ(Device()->resets, 1);
  EXPECT_EQ(Device()->Presentation().multisampleType, 4u);
  EXPECT_EQ(world_->reloads, 1);
  EXPECT_EQ(world_->modelReleases, 1);
  ASSERT_EQ(app_->RenderFrame(), kOk);
  EXPECT_EQ(Device()->resets, 1);
  EXPECT_NE(ReadFile("app.log").find("Invalidate Device Objects..."), std::string::npos);
}

TEST_F(ApplicationTest, SetScreenRemembersThePreviousScreenAndMovesTheCursor) {
  CreateApp();
  // Odd sizes, so that halving them shows the rounding: 575.5 becomes 575 and 431.5 becomes 431.
  input_.SetClientSize(1151, 863);
  input_.SetCursorPos(100, 200);
  SetScreen(Options);
  EXPECT_EQ(PreviousScreen(), Logo);
  int x = 0, y = 0;
  input_.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 100);
  // Switching to a menu leaves x alone and moves the cursor down by one pixel, from 200 to 201.
  EXPECT_EQ(y, 201);
  SetScreen(Game);
  EXPECT_EQ(PreviousScreen(), Options);
  input_.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 575);  // 1151 x 0.5 truncated
  EXPECT_EQ(y, 431);  // 863 / 2
}

TEST_F(ApplicationTest, FocusLostPausesOnlyTheGame) {
  CreateApp();
  SetScreen(MainMenu);
  Send(wm::kKillFocus);
  EXPECT_EQ(world_->pauses, 0);
  EXPECT_EQ(ScreenState, MainMenu);
  // Outside the game the lost focus is passed to the menu screen like any other message.
  ASSERT_EQ(screens_[MainMenu]->received.size(), 1u);
  SetScreen(Game);
  Send(wm::kKillFocus);
  EXPECT_EQ(world_->pauses, 1);
  EXPECT_EQ(ScreenState, PauseMenu);
}

TEST_F(ApplicationTest, MouseMoveInPlaySetsTheOffsetFromTheCentre) {
  CreateApp();
  SetScreen(Game);
  // A value no move here produces, so that even an offset of 0 written at the centre would be
  // noticed.
  world_->mouseDeltaX = 7;
  input_.SetCursorPos(0, 0);
  Send(wm::kMouseMove, 0, MakeLParam(576, 300));  // exactly the centre of 1152
  EXPECT_EQ(world_->deltaSets, 0);
  EXPECT_EQ(world_->mouseDeltaX, 7);
  int x = 0, y = 0;
  input_.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 0);  // not moved
  EXPECT_EQ(world_->mouseX, 576);
  EXPECT_EQ(world_->mouseY, 300);

  Send(wm::kMouseMove, 0, MakeLParam(560, 310));
  // 560 - 576 = -16. The cursor then goes back to the centre column but keeps its height, so the
  // next move is again measured from 576.
  EXPECT_EQ(world_->mouseDeltaX, -16);
  input_.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 576);
  EXPECT_EQ(y, 310);
  Send(wm::kMouseMove, 0, MakeLParam(580, 310));
  // 580 - 576 = 4; adding to the earlier offset would have given -12.
  EXPECT_EQ(world_->mouseDeltaX, 4);  // assigned, not added
}

TEST_F(ApplicationTest, MouseMoveOutsidePlayOnlyRecordsThePosition) {
  CreateApp();
  for (int mode : {0, 1, 5, 6, 7}) {
    SetScreen(Game);
    world_->mode = mode;
    Send(wm::kMouseMove, 0, MakeLParam(100, 50));
    EXPECT_EQ(world_->deltaSets, 0) << mode;
  }
  world_->mode = 3;
  SetScreen(MainMenu);
  Send(wm::kMouseMove, 0, MakeLParam(10, 20));
  EXPECT_EQ(world_->deltaSets, 0);
  EXPECT_EQ(world_->mouseX, 10);
  EXPECT_EQ(world_->mouseY, 20);
  EXPECT_EQ(screens_[MainMenu]->received.back().message, wm::kMouseMove);
}

TEST_F(ApplicationTest, MessagesReachOnlyTheCurrentMenuScreen) {
  CreateApp();
  for (int screen : {MainMenu, PlayerSelect, Welcome, PauseMenu, HighScores, Options, Help, Editor}) {
    // Assigned directly, which skips SetScreen and its cursor move.
    ScreenState = screen;
    Send(wm::kKeyDown, 0x0D, 1);
    Send(wm::kLButtonDown, 1, MakeLParam(3, 4));
  }
  for (int screen = 0; screen < kScreenCount; ++screen) {
    // Every screen but these two must have received both messages, so a newly added menu screen
    // has to join the list above.
    bool menu = screen != Game && screen != Logo;
    EXPECT_EQ(screens_[screen]->received.size(), menu ? 2u : 0u) << screen;
  }
  EXPECT_EQ(screens_[Options]->received[0].wParam, 0x0Du);
  EXPECT_EQ(screens_[Options]->received[1].lParam, MakeLParam(3, 4));
}

TEST_F(ApplicationTest, GameAndLogoScreensTakeNoMessages) {
  CreateApp();
  for (int screen : {Game, Logo}) {
    ScreenState = screen;
    Send(wm::kKeyDown, 0x25, 1);
    Send(wm::kKeyUp, 0x25, 1);
    Send(wm::kLButtonDown, 1, 0);
    EXPECT_TRUE(screens_[screen]->received.empty()) << screen;
  }
  // The frame's own handling still runs for them.
  ScreenState = Game;
  Send(wm::kSize, wm::kSizeMinimized, 0);
  EXPECT_FALSE(app_->Active());
}

TEST_F(ApplicationTest, DispatchTestsEachScreenInTurnAgainstTheCurrentValue) {
  CreateApp();
  SetScreen(PlayerSelect);
  screens_[PlayerSelect]->switchTo = PauseMenu;  // later in the order: drawn in the same frame
  screens_[PauseMenu]->switchTo = Welcome;       // earlier: waits for the next frame
  drawn_.clear();
  // PlayerSelect is drawn and switches to PauseMenu, whose turn is still to come, so it is drawn
  // as well. That one switches to Welcome, whose turn has passed, so Welcome is current but not
  // drawn.
  ASSERT_EQ(app_->RenderFrame(), kOk);
  EXPECT_EQ(drawn_, (std::vector<int>{PlayerSelect, PauseMenu}));
  EXPECT_EQ(ScreenState, Welcome);
  EXPECT_EQ(Device()->clearColor, 0u);

  SetScreen(Game);
  drawn_.clear();
  ASSERT_EQ(app_->RenderFrame(), kOk);
  // A FakeScreen is registered for Game too, yet the frame goes to the world's Tick instead.
  EXPECT_TRUE(drawn_.empty());
  EXPECT_EQ(world_->ticks, 1);
}

TEST_F(ApplicationTest, FailedSceneBeginDrawsNothing) {
  CreateApp();
  Device()->beginResult = kFail;
  drawn_.clear();
  // A scene that cannot begin skips the drawing but does not count as a failed frame.
  EXPECT_EQ(app_->RenderFrame(), kOk);
  EXPECT_TRUE(drawn_.empty());
}

TEST_F(ApplicationTest, WithoutAWorldTheGameStepsAreSkipped) {
  withWorld_ = false;
  CreateApp();
  EXPECT_EQ(app_->World(), nullptr);
  SetScreen(Game);
  Send(wm::kKillFocus);
  Send(wm::kMouseMove, 0, MakeLParam(10, 10));
  // With no world there is nobody to enter the pause, so the screen stays as it was.
  EXPECT_EQ(ScreenState, Game);
  EXPECT_EQ(app_->RenderFrame(), kOk);
  EXPECT_EQ(app_->UpdateFrame(), kOk);
}

TEST_F(ApplicationTest, CursorIsHiddenInGameAndLogoUnlessTheGameIsComplete) {
  CreateApp();
  struct Case {
    int screen, mode;
    bool shown;
  } cases[] = {{Game, 3, false}, {Logo, 3, false}, {Game, 1, true}, {Logo, 1, true},
               {MainMenu, 3, true}, {PauseMenu, 3, true}, {Options, 1, true}};
  for (const Case& c : cases) {
    ScreenState = c.screen;
    world_->mode = c.mode;
    app_->UpdateFrame();
    // The input's cursor and the application's own flag must agree in each case.
    EXPECT_EQ(input_.CursorShown(), c.shown) << c.screen << " " << c.mode;
    EXPECT_EQ(app_->CursorShown(), c.shown) << c.screen << " " << c.mode;
  }
}

TEST_F(ApplicationTest, CloseShutsDownAndLogsTheSessionEnd) {
  CreateApp();
  // The message waits in the queue until Run picks it up, which is what lets Run return.
  app_->MainWindow()->PostMessage(wm::kClose);
  EXPECT_EQ(app_->Run(), 0);
  // The world is gone although the application object still exists, so world_ must not be used
  // from here on.
  EXPECT_EQ(app_->World(), nullptr);
  std::string log = ReadFile("app.log");
  // Searched as one piece, so the end line must directly follow the release of the device objects.
  EXPECT_NE(log.find("Invalidate Device Objects...\n*** Session finished ***\n"), std::string::npos) << log;
}

struct RateCase {
  std::vector<float> calls;  // seconds at each call
  float rate;                // after the last call
};

class FrameRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, CountsFramesOverEachPeriodLongerThanASecond) {
  FrameRateMeter meter;
  // No expected rate is negative, so a result of -1 would mean that Measure was never called.
  float rate = -1;
  for (float t : GetParam().calls) rate = meter.Measure(t);
  EXPECT_NEAR(rate, GetParam().rate, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Periods, FrameRateTest,
                         ::testing::Values(RateCase{{0.1f, 0.5f, 0.9f}, 0}, RateCase{{0.5f, 1.0f}, 0},
                                           RateCase{{0.5f, 1.0f, 1.25f}, 3 / 1.25f},
                                           RateCase{{0.5f, 1.0f, 1.25f, 1.5f, 2.0f}, 3 / 1.25f},
                                           RateCase{{0.5f, 1.0f, 1.25f, 2.0f, 2.5f}, 2 / 1.25f}));

}  // namespace
}  // namespace trevox
