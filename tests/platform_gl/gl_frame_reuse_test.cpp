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
    DrawPicture(*device_, picture_.get());
  }
  void TearDown() override {
    picture_.reset();
    device_.reset();
  }
  void States() { States(*device_); }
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

  // The kept picture: four coloured quarters.
  static void DrawPicture(RenderDevice& d, Texture* picture) {
    ASSERT_EQ(d.SetRenderTarget(picture), kOk);
    States(d);
    d.Clear(true, true, false, 0xFF202020, 1.0f, 0);
    DrawScreenQuad(d, 0, 0, kW / 2, kH / 2, 0xFFFF0000);
    DrawScreenQuad(d, kW / 2, kH / 2, kW, kH, 0xFF0000FF);
    ASSERT_EQ(d.SetRenderTarget(nullptr), kOk);
  }
  static void States(RenderDevice& d) {
    d.SetRenderState(RenderState::Lighting, 0);
    d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.SetRenderState(RenderState::ZEnable, 0);
  }
  static void SetBlend(RenderDevice& d, Blend source, Blend destination) {
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(source));
    d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(destination));
  }
  static std::unique_ptr<Texture> SmallTexture(RenderDevice& d, uint32_t texel) {
    std::unique_ptr<Texture> t;
    EXPECT_EQ(d.CreateTexture(8, 8, 1, &t), kOk);
    if (t) Fill(t.get(), texel);
    return t;
  }
  static void Fill(Texture* t, uint32_t texel) {
    const std::vector<uint32_t> texels(64, texel);
    EXPECT_EQ(t->SetLevel(0, texels.data()), kOk);
  }
  // A frame of the kinds of op a menu or a play frame gives, changing as frame k says: a translucent box moving
  // every frame; a triangle drawn as a scene only in frames 3 to 6, in the middle of the ops; a still translucent
  // box over the flames' left end; three additive flames brightening every third frame, drawn before the still
  // box from frame 10 on; a depth clear; a small texture (given new texels before frame 8 by the caller); a strip
  // of the picture put back.
  static void MenuFrame(RenderDevice& d, Texture* picture, Texture* small, int k) {
    d.Clear(true, true, false, 0xFF000000, 1.0f, 0);
    d.BeginScene();
    EXPECT_EQ(d.CopyRenderTarget(picture, 0, 0, kW, kH), kOk);
    States(d);
    d.SetTexture(0, nullptr);
    SetBlend(d, Blend::SrcAlpha, Blend::One);  // a state of its own: draws of one state are drawn as one
    const float x = 60.0f + 7.0f * static_cast<float>(k);
    DrawScreenQuad(d, x, 60, x + 50, 300, 0x80FFFFFF);
    if (k >= 3 && k < 7) {
      d.SetRenderState(RenderState::AlphaBlendEnable, 0);
      d.SetTransform(TransformType::Projection, Ortho(kW, kH, 0, 10));
      d.SetTransform(World, Translation(static_cast<float>(10 * k), -60, 1));
      d.SetVertexLayout(VertexLayout::Scene);
      SceneVertex v[3] = {{{0, 0, 0}, {}, 0xFF00FF00, 0, 0},
                          {{60, 0, 0}, {}, 0xFF00FF00, 0, 0},
                          {{0, 60, 0}, {}, 0xFF00FF00, 0, 0}};
      EXPECT_EQ(d.DrawTriangles(1, v, sizeof(SceneVertex)), kOk);
      d.SetTransform(World, Matrix{});
      d.SetTransform(TransformType::Projection, Matrix{});
    }
    auto still = [&d] {
      SetBlend(d, Blend::SrcAlpha, Blend::InvSrcAlpha);
      DrawScreenQuad(d, 360, 140, 440, 220, 0xA0FF8000);
    };
    auto flames = [&d, k] {
      SetBlend(d, Blend::One, Blend::One);
      const uint32_t v = 0x30u + 0x10u * static_cast<uint32_t>(k / 3);
      for (int f = 0; f < 3; ++f) {
        const float left = 400.0f + 30.0f * static_cast<float>(f);
        DrawScreenQuad(d, left, 50, left + 90, 170, 0xFF000000u | v << 16 | v << 8);
      }
    };
    if (k >= 10) flames();
    still();
    if (k < 10) flames();
    SetBlend(d, Blend::One, Blend::Zero);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.Clear(false, true, false, 0, 1.0f, 0);
    d.SetTexture(0, small);
    DrawScreenQuad(d, 200, 380, 232, 412, 0xFFFFFFFF);
    d.SetTexture(0, nullptr);
    EXPECT_EQ(d.CopyRenderTarget(picture, 0, 90, 50, 130), kOk);
    d.EndScene();
  }
  static int Differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
      n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return a.pixels.size() == b.pixels.size() ? n : -1;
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


TEST_F(GlFrameReuseTest, FramesAreDrawnAgainOnlyWhereTheyDifferFromTheLastAndComeOutAsIfDrawnWhole) {
  constexpr int kFrames = 13;
  // The same frames drawn whole, as they come, by a device of another context that does not draw over its last
  // frame.
  std::vector<Picture> whole;
  {
    GlWindow other(kW, kH);
    ASSERT_TRUE(other.Ok());
    RenderDevice& d = other.Device();
    EXPECT_FALSE(d.DrawsOverLastFrame());
    std::unique_ptr<Texture> picture;
    ASSERT_EQ(d.CreateRenderTarget(kW, kH, &picture), kOk);
    DrawPicture(d, picture.get());
    auto small = SmallTexture(d, 0xFF0000FF);
    for (int k = 0; k < kFrames; ++k) {
      if (k == 8) Fill(small.get(), 0xFFFFFF00);
      MenuFrame(d, picture.get(), small.get(), k);
      whole.push_back(Read(d));
      EXPECT_EQ(d.Present(), kOk);
    }
  }
  window_->MakeCurrent();
  auto small = SmallTexture(*device_, 0xFF0000FF);
  for (int k = 0; k < kFrames; ++k) {
    if (k == 8) Fill(small.get(), 0xFFFFFF00);
    MenuFrame(*device_, picture_.get(), small.get(), k);
    EXPECT_EQ(device_->Present(), kOk);
    EXPECT_EQ(Differing(Read(*device_), whole[static_cast<size_t>(k)]), 0) << "frame " << k;
    if (k == 0) continue;
    EXPECT_LT(Area(shown_), long{kW} * kH / 4) << "frame " << k;
    EXPECT_TRUE(Covers(shown_, 100 + 7 * k, 200)) << "the moving box, frame " << k;
    EXPECT_EQ(Covers(shown_, 330 + 10 * std::clamp(k, 3, 6), 290), k >= 3 && k <= 7) << "the triangle, frame " << k;
    if (k == 10) {
      EXPECT_TRUE(Covers(shown_, 540, 160) || Covers(shown_, 370, 210)) << "the flames or the still box went first";
    } else {
      EXPECT_EQ(Covers(shown_, 540, 160), k % 3 == 0) << "the flames' right end, frame " << k;
      EXPECT_FALSE(Covers(shown_, 370, 210)) << "the still box, frame " << k;
    }
    EXPECT_EQ(Covers(shown_, 216, 396), k == 8) << "the small texture, frame " << k;
  }
  // The same frame again: nothing differs, and nothing is drawn or shown.
  MenuFrame(*device_, picture_.get(), small.get(), kFrames - 1);
  EXPECT_EQ(static_cast<GlRenderDevice&>(*device_).GlDrawsThisFrame(), 0u);
  EXPECT_EQ(device_->Present(), kOk);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Differing(Read(*device_), whole.back()), 0);
  EXPECT_EQ(static_cast<GlRenderDevice&>(*device_).EarlyRealizes(), 0u);
}

TEST_F(GlFrameReuseTest, FramesOfMoreVerticesThanKeptAreDrawnAsTheyComeAndTheNextOneWhole) {
  auto& gl = static_cast<GlRenderDevice&>(*device_);
  Frame(40, 200);
  gl.SetRecordLimit(100);  // less than one quad's
  // Frame 1 is compared with frame 0 up to its first quad, and every frame after one not kept is shown whole.
  for (int f = 1; f < 7; ++f) {
    if (f == 4) gl.SetRecordLimit(GlRenderDevice::kRecordLimit);
    EXPECT_EQ(Wrong(Frame(40 + 30 * f, 200 + 25 * f), 40 + 30 * f, 200 + 25 * f), 0) << "frame " << f;
    if (f == 1 || f > 4) {
      EXPECT_LT(Area(shown_), long{kW} * kH / 10) << "frame " << f;
    } else {
      EXPECT_EQ(Area(shown_), long{kW} * kH) << "frame " << f;
    }
  }
}

TEST_F(GlFrameReuseTest, TexelsGivenAfterADrawThatReadsThemDoNotReachThatDraw) {
  auto small = SmallTexture(*device_, 0xFFFF0000);
  for (int k = 0; k < 2; ++k) {
    device_->Clear(true, true, false, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(device_->CopyRenderTarget(picture_.get(), 0, 0, kW, kH), kOk);
    States();
    Fill(small.get(), 0xFFFF0000);
    device_->SetTexture(0, small.get());
    DrawScreenQuad(*device_, 100, 300, 140, 340, 0xFFFFFFFF);
    Fill(small.get(), 0xFF00FF00);
    DrawScreenQuad(*device_, 200, 300, 240, 340, 0xFFFFFFFF);
    device_->SetTexture(0, nullptr);
    ASSERT_EQ(device_->Present(), kOk);
    const Picture p = Read(*device_);
    EXPECT_EQ(p.At(120, 320) & 0xFFFFFF, 0xFF0000u) << "frame " << k;
    EXPECT_EQ(p.At(220, 320) & 0xFFFFFF, 0x00FF00u) << "frame " << k;
  }
  EXPECT_EQ(static_cast<GlRenderDevice&>(*device_).EarlyRealizes(), 2u);
}

}  // namespace
}  // namespace trevox::test
