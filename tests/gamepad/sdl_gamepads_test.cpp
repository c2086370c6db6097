// Controllers on SDL: a pad plugged in while the game runs is opened, its presses become keys, and one pulled out
// lets go of what it held. SDL's virtual joystick stands in for the hardware.
#include "platform/sdl/sdl_gamepads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sdl/sdl_start.h"

namespace trevox {
namespace {

class SdlGamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pads_ = std::make_unique<SdlGamepads>();
  }
  void TearDown() override {
    pads_.reset();
    SDL_Quit();
  }
  // What a frame's event pump would hand the window.
  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      pads_->Translate(event, [this](bool down, int vk) { presses_.push_back((down ? "down " : "up ") + std::to_string(vk)); });
    }
  }
  std::unique_ptr<SdlGamepads> pads_;
  std::vector<std::string> presses_;
};

TEST_F(SdlGamepadsTest, APluggedInPadIsOpenedAndItsButtonsAndStickBecomeKeys) {
  std::unique_ptr<PadDriver> pad = AttachSdlVirtualPad();
  ASSERT_NE(pad, nullptr);
  Pump();
  EXPECT_EQ(pads_->Connected(), 1u);
  pad->SetButton(PadButton::DpadDown, true);
  pad->SetAxis(PadAxis::LeftX, -1.0f);
  Pump();
  EXPECT_TRUE(pads_->Keys().Held(vk::kDown));
  EXPECT_NEAR(pads_->Keys().Steer(), -1.0f, 1e-3);
  std::sort(presses_.begin(), presses_.end());
  EXPECT_EQ(presses_, (std::vector<std::string>{"down 37", "down 40"})) << "the d-pad's arrow and the stick's";
  pad->SetButton(PadButton::DpadDown, false);
  Pump();
  EXPECT_FALSE(pads_->Keys().Held(vk::kDown));
}

TEST_F(SdlGamepadsTest, APadPulledOutWhileHeldLetsGoOfItsKeys) {
  std::unique_ptr<PadDriver> pad = AttachSdlVirtualPad();
  ASSERT_NE(pad, nullptr);
  Pump();
  pad->SetButton(PadButton::A, true);
  pad->SetAxis(PadAxis::LeftX, 0.8f);
  Pump();
  ASSERT_TRUE(pads_->Keys().Held(vk::kSpace));
  presses_.clear();
  pad.reset();  // unplugged
  Pump();
  EXPECT_EQ(pads_->Connected(), 0u);
  EXPECT_FALSE(pads_->Keys().Held(vk::kSpace));
  EXPECT_FALSE(pads_->Keys().Held(vk::kReturn));
  EXPECT_EQ(pads_->Keys().Steer(), 0.0f);
  std::sort(presses_.begin(), presses_.end());
  EXPECT_EQ(presses_, (std::vector<std::string>{"up 13", "up 39"}));
  // And a pad plugged in again works as the first did.
  pad = AttachSdlVirtualPad();
  Pump();
  EXPECT_EQ(pads_->Connected(), 1u);
  pad->SetButton(PadButton::Start, true);
  Pump();
  EXPECT_TRUE(pads_->Keys().Held(vk::kEscape));
}

TEST_F(SdlGamepadsTest, OtherEventsAreNotThePadsBusiness) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads_->Translate(key, nullptr));
}

}  // namespace
}  // namespace trevox
