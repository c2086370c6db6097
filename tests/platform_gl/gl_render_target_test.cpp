// Render targets on the OpenGL device: drawn into instead of the back buffer, copied back 1:1 wherever the back
// buffer stands in the window.
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace trevox::test {
namespace {

// Draws into an off-screen target, switches back to the back buffer, copies part of the target
// over it and compares single pixels read back. The parameterised test repeats this for each
// Shape, which pairs a window size with a back buffer size set through Reset. A second fixture, on
// the default window, checks which bindings and copies are refused and what a released target
// leaves bound.
struct Shape {
  int windowWidth, windowHeight;
  uint32_t backWidth, backHeight;
  const char* what;
};

class GlRenderTargetTest : public GlDeviceTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override { Open(GetParam().windowWidth, GetParam().windowHeight); }
};

TEST_P(GlRenderTargetTest, WhatIsDrawnIntoATargetIsCopiedBackPixelForPixel) {
  ASSERT_TRUE(window_ && window_->Ok());
  const Shape& shape = GetParam();
  PresentParams params = Device().Presentation();
  params.backBufferWidth = shape.backWidth;
  params.backBufferHeight = shape.backHeight;
  ASSERT_EQ(Device().Reset(params), kOk);

  std::unique_ptr<Texture> target;
  // Sized like the back buffer, not the window, so one pair of coordinates means the same pixel in
  // both.
  ASSERT_EQ(Device().CreateRenderTarget(shape.backWidth, shape.backHeight, &target), kOk);
  ASSERT_EQ(Device().SetRenderTarget(target.get()), kOk);
  Begin(0xFFFF0000);  // red, with a green square from (10, 20) to (110, 70)
  DrawScreenQuad(Device(), 10, 20, 110, 70, 0xFF00FF00);
  // Must come before the blue clear, which would otherwise wipe the red and green out of the
  // target.
  ASSERT_EQ(Device().SetRenderTarget(nullptr), kOk);

  Device().Clear(true, true, false, 0xFF0000FF, 1.0f, 0);
  DrawScreenQuad(Device(), 300, 300, 310, 310, 0xFFFFFFFF);  // the back buffer is drawn into again
  // The right and bottom edges are exclusive and cut through the green square: (59, 49) is the
  // last green pixel, while (60, 30) and (30, 50) keep the blue clear.
  ASSERT_EQ(Device().CopyRenderTarget(target.get(), 0, 0, 60, 50), kOk);
  Device().EndScene();
  Picture p = Read(Device());
  ASSERT_EQ(p.width, shape.backWidth) << shape.what;
  EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xFF0000u) << shape.what;
  EXPECT_EQ(p.At(9, 49) & 0xFFFFFF, 0xFF0000u) << shape.what;
  EXPECT_EQ(p.At(10, 20) & 0xFFFFFF, 0x00FF00u) << shape.what;
  EXPECT_EQ(p.At(59, 49) & 0xFFFFFF, 0x00FF00u) << shape.what;
  EXPECT_EQ(p.At(60, 30) & 0xFFFFFF, 0x0000FFu) << "right of the copied rectangle, " << shape.what;
  EXPECT_EQ(p.At(30, 50) & 0xFFFFFF, 0x0000FFu) << "below the copied rectangle, " << shape.what;
  EXPECT_EQ(p.At(305, 305) & 0xFFFFFF, 0xFFFFFFu) << shape.what;
}

// The last shape leaves (1920 - 1440) / 2 = 240 columns of bar on each side, so a copy that
// ignored that offset would land in the wrong place.
INSTANTIATE_TEST_SUITE_P(Shapes, GlRenderTargetTest,
                         ::testing::Values(Shape{1152, 864, 1152, 864, "the window's own size"},
                                           Shape{1152, 864, 800, 600, "a smaller back buffer, scaled"},
                                           Shape{1920, 1080, 1440, 1080, "in place between bars"}));

class GlRenderTargetRulesTest : public GlDeviceTest {};

TEST_F(GlRenderTargetRulesTest, OnlyTargetsAreDrawnIntoAndATargetIsNotCopiedOntoItself) {
  ASSERT_TRUE(window_ && window_->Ok());
  std::unique_ptr<Texture> picture, target;
  ASSERT_EQ(Device().CreateTexture(16, 16, 1, &picture), kOk);
  ASSERT_EQ(Device().CreateRenderTarget(64, 64, &target), kOk);
  EXPECT_EQ(Device().SetRenderTarget(picture.get()), kInvalidCall);
  EXPECT_EQ(Device().CopyRenderTarget(picture.get(), 0, 0, 8, 8), kInvalidCall);
  ASSERT_EQ(Device().SetRenderTarget(target.get()), kOk);
  // The target is still bound here, so source and destination would be the same texture.
  EXPECT_EQ(Device().CopyRenderTarget(target.get(), 0, 0, 8, 8), kInvalidCall);
  // A target released while drawn into gives the back buffer back.
  target.reset();
  // No SetRenderTarget(nullptr) precedes this clear, so green at (5, 5) depends on the release
  // itself having unbound the target.
  Begin(0xFF00FF00);
  Device().EndScene();
  EXPECT_EQ(Read(Device()).At(5, 5) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace trevox::test
