// Frames drawn over the one before: a frame that starts as the last did is drawn again only where it changed,
// comes out as if drawn whole, and only the changed rectangles are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gl_fixture.h"

namespace trevox::test {
namespace {

constexpr int kW = 640, kH = 480;

class GlFrameReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<GlWindow>(kW, kH);
    if (!window_->Ok()) GTEST_SKIP() << "no OpenGL 3.3 core context";
    GlDeviceHost host;
    host.drawableSize = [](uint32_t* w, uint32_t* h) {
      *w = kW;
      *h = kH;
    };
    host.vsync = false;
    host.presentRects = [this](const std::vector<DamageRect>& rects) { shown_ = rects; };
    device_ = CreateGlRenderDevice(host);
    ASSERT_NE(device_, nullptr);
    ASSERT_EQ(device_->CreateRenderTarget(kW, kH, &picture_), kOk);
    // The kept picture: four coloured quarters.
    ASSERT_EQ(device_->SetRenderTarget(picture_.get()), kOk);
    States();
    device_->Clear(true, true, false, 0xFF202020, 1.0f, 0);
    DrawScreenQuad(*device_, 0, 0, kW / 2, kH / 2, 0xFFFF0000);
    DrawScreenQuad(*device_, kW / 2, kH / 2, kW, kH, 0xFF0000FF);
    ASSERT_EQ(device_->SetRenderTarget(nullptr), kOk);
  }
  void TearDown() override {
    picture_.reset();
    device_.reset();
  }
  void States() {
    device_->SetRenderState(RenderState::Lighting, 0);
    device_->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    device_->SetRenderState(RenderState::ZEnable, 0);
  }
  // What the picture shows at a pixel.
  static uint32_t Base(int x, int y) {
    if (x < kW / 2 && y < kH / 2) return 0xFF0000;
    if (x >= kW / 2 && y >= kH / 2) return 0x0000FF;
    return 0x202020;
  }
  // A frame as the game draws one: clear, the kept picture, a white box at x and, drawn as a scene, a green box
  // at y, both moving from frame to frame. Returns the frame's pixels as drawn.
  Picture Frame(int x, int y) {
    device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    EXPECT_EQ(device_->CopyRenderTarget(picture_.get(), 0, 0, kW, kH), kOk);
    States();
    DrawScreenQuad(*device_, static_cast<float>(x), 100, static_cast<float>(x + 20), 120, 0xFFFFFFFF);
    // One scene unit a pixel, y up from the middle: pixels x 500..519, y .. y + 19.
    device_->SetTransform(TransformType::Projection, Ortho(kW, kH, 0, 10));
    device_->SetTransform(World, Translation(0, 0, 1));
    device_->SetVertexLayout(VertexLayout::Scene);
    const float l = 500 - kW / 2.0f, r = l + 20, t = kH / 2.0f - static_cast<float>(y), b = t - 20;
    SceneVertex v[6] = {{{l, t, 0}, {}, 0xFF00FF00, 0, 0}, {{r, t, 0}, {}, 0xFF00FF00, 0, 0},
                        {{l, b, 0}, {}, 0xFF00FF00, 0, 0}, {{r, b, 0}, {}, 0xFF00FF00, 0, 0},
                        {{l, b, 0}, {}, 0xFF00FF00, 0, 0}, {{r, t, 0}, {}, 0xFF00FF00, 0, 0}};
    EXPECT_EQ(device_->DrawTriangles(2, v, sizeof(SceneVertex)), kOk);
    device_->SetTransform(World, Matrix{});
    // A strip of the picture put back over whatever crossed it, as the walls are.
    EXPECT_EQ(device_->CopyRenderTarget(picture_.get(), 0, 90, 50, 130), kOk);
    device_->EndScene();
    Picture p = Read(*device_);
    EXPECT_EQ(device_->Present(), kOk);
    return p;
  }
  static int Wrong(const Picture& p, int x, int y) {
    int wrong = 0;
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        uint32_t want = Base(px, py);
        if (px >= x && px < x + 20 && py >= 100 && py < 120) want = 0xFFFFFF;
        if (px >= 500 && px < 520 && py >= y && py < y + 20) want = 0x00FF00;
        if (px < 50 && py >= 90 && py < 130) want = Base(px, py);
        if ((p.At(px, py) & 0xFFFFFF) != want) ++wrong;
      }
    return wrong;
  }
  static long Area(const std::vector<DamageRect>& rects) {
    long a = 0;
    for (const DamageRect& r : rects) a += r.Area();
    return a;
  }
  static bool Covers(const std::vector<DamageRect>& rects, int x, int y) {
    for (const DamageRect& r : rects)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  }

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Texture> picture_;
  std::vector<DamageRect> shown_;
};

TEST_F(GlFrameReuseTest, MovingBoxesLeaveNoTrailAndOnlyWhereTheyWereAndAreIsShown) {
  EXPECT_TRUE(device_->DrawsOverLastFrame());
  int lastX = 0, lastY = 0;
  for (int f = 0; f < 6; ++f) {
    const int x = (f == 1 ? 30 : 40) + 30 * f, y = 200 + 25 * f;  // the box crosses the strip in frames 0 and 1
    EXPECT_EQ(Wrong(Frame(x, y), x, y), 0) << "frame " << f;
    if (f == 0) {
      EXPECT_EQ(Area(shown_), long{kW} * kH) << "the first frame is shown whole";
    } else {
      EXPECT_LT(Area(shown_), long{kW} * kH / 10) << "frame " << f;
      EXPECT_TRUE(Covers(shown_, std::max(lastX + 10, 50), 110)) << "where the white box was, frame " << f;
      EXPECT_TRUE(Covers(shown_, x + 15, 110)) << "where it is, frame " << f;
      EXPECT_TRUE(Covers(shown_, 510, lastY + 10)) << "where the green box was, frame " << f;
      EXPECT_TRUE(Covers(shown_, 510, y + 10)) << "where it is, frame " << f;
    }
    lastX = x;
    lastY = y;
  }
}

TEST_F(GlFrameReuseTest, APictureMendedInAClipIsShownThereAndAnotherStartIsShownWhole) {
  Frame(40, 200);
  Frame(40, 200);
  EXPECT_LT(Area(shown_), long{kW} * kH / 10) << "nothing moved";
  // A mend of the picture inside a clip: only the clip is drawn again in the back buffer.
  ASSERT_EQ(device_->SetRenderTarget(picture_.get()), kOk);
  ASSERT_EQ(device_->SetTargetClip(300, 20, 340, 60), kOk);
  device_->Clear(true, true, false, 0xFFFFFF00, 1.0f, 0);
  ASSERT_EQ(device_->SetRenderTarget(nullptr), kOk);
  Picture p = Frame(40, 200);
  EXPECT_EQ(p.At(320, 40) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(p.At(299, 40) & 0xFFFFFF, 0xFF0000u) << "left of the clip, the picture as it was";
  EXPECT_EQ(p.At(341, 40) & 0xFFFFFF, 0x202020u) << "right of the clip, the picture as it was";
  EXPECT_TRUE(Covers(shown_, 320, 40));
  EXPECT_LT(Area(shown_), long{kW} * kH / 10);
  // The picture drawn into without a clip may have changed anywhere.
  ASSERT_EQ(device_->SetRenderTarget(picture_.get()), kOk);
  DrawScreenQuad(*device_, 0, 400, 10, 410, 0xFFFF00FF);
  ASSERT_EQ(device_->SetRenderTarget(nullptr), kOk);
  p = Frame(40, 200);
  EXPECT_EQ(p.At(5, 405) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(Area(shown_), long{kW} * kH);
  // A frame that starts otherwise, without the picture, is drawn and shown whole; so is the one after it.
  device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
  device_->Present();
  EXPECT_EQ(Area(shown_), long{kW} * kH);
  Frame(40, 200);
  EXPECT_EQ(Area(shown_), long{kW} * kH);
}

}  // namespace
}  // namespace trevox::test
