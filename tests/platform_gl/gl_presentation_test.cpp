// The back buffer on a window of another size or shape: scaled to fit, centred, black bars, never stretched;
// screenshots read what the window shows.
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace trevox::test {
namespace {

class GlPresentationTest : public GlDeviceTest {
 protected:
  void SetUp() override { Open(1920, 1080); }
  // Resets to a back buffer of that size and draws it: white left half, red right half, over blue.
  void DrawHalves(uint32_t width, uint32_t height) {
    PresentParams params = Device().Presentation();
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    ASSERT_EQ(Device().Reset(params), kOk);
    Begin(0xFF0000FF);
    DrawScreenQuad(Device(), 0, 0, width / 2.0f, static_cast<float>(height), 0xFFFFFFFF);
    DrawScreenQuad(Device(), width / 2.0f, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFF0000);
    Device().EndScene();
  }
  Picture Screen() {
    Picture p;
    EXPECT_EQ(Device().ReadScreen(&p.pixels, &p.width, &p.height), kOk);
    return p;
  }
};

TEST_F(GlPresentationTest, ASmallerBackBufferIsScaledIntoThePillarBox) {
  DrawHalves(800, 600);
  Picture back = Read(Device());
  ASSERT_EQ(back.width, 800u);
  ASSERT_EQ(back.height, 600u);
  EXPECT_EQ(back.At(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(back.At(790, 590) & 0xFFFFFF, 0xFF0000u);

  Picture screen = Screen();
  ASSERT_EQ(screen.width, 1920u);
  ASSERT_EQ(screen.height, 1080u);
  // Bars at x < 240 and x >= 1680; the halves meet at the middle, 960.
  for (uint32_t y : {0u, 540u, 1079u}) {
    EXPECT_EQ(screen.At(0, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(screen.At(238, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(screen.At(1681, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(screen.At(1919, y) & 0xFFFFFF, 0u) << y;
    EXPECT_EQ(screen.At(242, y) & 0xFFFFFF, 0xFFFFFFu) << y;
    EXPECT_EQ(screen.At(955, y) & 0xFFFFFF, 0xFFFFFFu) << y;
    EXPECT_EQ(screen.At(965, y) & 0xFFFFFF, 0xFF0000u) << y;
    EXPECT_EQ(screen.At(1677, y) & 0xFFFFFF, 0xFF0000u) << y;
  }
  Device().Present();
  // The next frame draws into the back buffer again, not into the window.
  DrawHalves(800, 600);
  EXPECT_EQ(Read(Device()).At(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(GlPresentationTest, ABackBufferOfThePictureSizeIsDrawnInPlaceAndItsClearStaysInside) {
  DrawHalves(1440, 1080);
  Picture back = Read(Device());
  ASSERT_EQ(back.width, 1440u);
  EXPECT_EQ(back.At(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(back.At(1439, 1079) & 0xFFFFFF, 0xFF0000u);
  // A blue clear does not reach the bars.
  Begin(0xFF0000FF);
  Device().EndScene();
  Picture screen = Screen();
  EXPECT_EQ(screen.At(239, 500) & 0xFFFFFF, 0u);
  EXPECT_EQ(screen.At(240, 500) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(screen.At(1679, 500) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(screen.At(1680, 500) & 0xFFFFFF, 0u);
}

TEST_F(GlPresentationTest, AWindowOfTheBackBuffersSizeShowsItAsItIs) {
  DrawHalves(1920, 1080);
  Picture screen = Screen();
  Picture back = Read(Device());
  ASSERT_EQ(screen.width, back.width);
  EXPECT_EQ(screen.pixels, back.pixels);
}

}  // namespace
}  // namespace trevox::test
