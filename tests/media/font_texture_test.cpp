// Tests of the overlay font: face lookup, glyph sheet size and contents, batched drawing and its states.
#include <gtest/gtest.h>

#include <string>

#include "fake_render_device.h"
#include "media/font_texture.h"

namespace trevox::testing {
namespace {

// Runs FontTexture against FakeRenderDevice, so the glyph sheet's texels and the vertices of each
// draw can be read back without a graphics card. A font first builds its glyph sheet on a device
// and then its draw resources; the sheet tests need just the first step, and the OverlayTextTest
// fixture does both. Expected glyph positions are worked out from the font's own rectangles, so
// they do not hang on exact letter widths. The face is looked up at run time, so Liberation Sans
// has to be found for Arial.
TEST(FontTexture, ArialResolvesToAMetricCompatibleFace) {
  FakeRenderDevice device;
  FontTexture font("Arial", 12, 0);
  ASSERT_EQ(font.CreateGlyphSheet(&device), kOk);
  EXPECT_NE(font.FaceFile().find("LiberationSans"), std::string::npos) << font.FaceFile();
  FontTexture bold("Arial", 12, kFontBold);
  ASSERT_EQ(bold.CreateGlyphSheet(&device), kOk);
  EXPECT_NE(bold.FaceFile().find("Bold"), std::string::npos) << bold.FaceFile();
}

TEST(FontTexture, SheetSizeFollowsTheHeight) {
  struct Case {
    uint32_t points, sheet;
  };
  // The sizes sit on both sides of each limit: 20 still fits a 256 sheet and 21 needs 512, 40
  // still fits 512 and 41 needs 1024.
  for (const Case& c : {Case{10, 256}, Case{20, 256}, Case{21, 512}, Case{40, 512}, Case{41, 1024}}) {
    FakeRenderDevice device;
    FontTexture font("Arial", c.points, 0);
    ASSERT_EQ(font.CreateGlyphSheet(&device), kOk);
    EXPECT_EQ(font.SheetSize(), c.sheet) << c.points;
    EXPECT_EQ(font.Scale(), 1.0f);
    ASSERT_NE(font.GlyphTexture(), nullptr);
    EXPECT_EQ(font.GlyphTexture()->Width(), c.sheet);
    EXPECT_EQ(font.GlyphTexture()->Levels(), 1u);
  }
}

TEST(FontTexture, TexelsAreWhiteWithFourBitAlphaOrFullyZero) {
  FakeRenderDevice device;
  FontTexture font("Arial", 25, 0);
  ASSERT_EQ(font.CreateGlyphSheet(&device), kOk);
  // The device is new, so the last texture created is the glyph sheet, which the font still keeps
  // alive.
  const auto& texels = device.created.back()->texels[0];
  size_t covered = 0;
  for (uint32_t t : texels) {
    if (t == 0) continue;
    ++covered;
    ASSERT_EQ(t & 0x00FFFFFFu, 0x00FFFFFFu);
    // A four-bit alpha widened to eight bits is a multiple of 0x11: 8 becomes 0x88, which is 8 *
    // 17. A value such as 0x80 would leave 9.
    ASSERT_EQ((t >> 24) % 0x11, 0u);
  }
  // Without this a blank sheet would pass, as the loop skips zero texels.
  EXPECT_GT(covered, 1000u);
  // Glyph rectangles run left to right and wrap; '!' follows ' ' on its row.
  const auto& space = font.Rect(' ');
  const auto& bang = font.Rect('!');
  EXPECT_EQ(space.left, 0.0f);
  EXPECT_EQ(space.top, 0.0f);
  // At 25 points the sheet is 512 wide, so 1/512 is a gap of one texel between neighbours.
  EXPECT_NEAR(bang.left, space.right + 1.0f / 512, 1e-6);
  EXPECT_EQ(font.Rect('~').bottom - font.Rect('~').top, space.bottom - space.top);
  // The last character must have wrapped to a lower row.
  EXPECT_GT(font.Rect('~').top, 0.0f);
  for (char c = ' '; c <= '~'; ++c) EXPECT_LE(font.Rect(c).right, 1.0f) << c;
}

TEST(FontTexture, ScaledDownSheetKeepsTheDrawnSize) {
  FakeRenderDevice full, small;
  // Set before the sheet is built. The font wants 1024 at 50 points, so a limit of 256 leaves a
  // scale of 256 / 1024 = 0.25.
  small.caps.maxTextureWidth = 256;
  FontTexture a("Arial", 50, 0), b("Arial", 50, 0);
  ASSERT_EQ(a.CreateGlyphSheet(&full), kOk);
  ASSERT_EQ(b.CreateGlyphSheet(&small), kOk);
  EXPECT_EQ(a.SheetSize(), 1024u);
  EXPECT_EQ(b.SheetSize(), 256u);
  EXPECT_FLOAT_EQ(b.Scale(), 0.25f);
  // Turns texture coordinates into drawn pixels: times the sheet size gives texels, and dividing
  // by the scale undoes the shrinking. A glyph 10 texels wide at scale 0.25 is drawn 40 wide.
  auto pixels = [](const FontTexture& f, char c) {
    const auto& r = f.Rect(c);
    return std::pair<float, float>((r.right - r.left) * f.SheetSize() / f.Scale(), (r.bottom - r.top) * f.SheetSize() / f.Scale());
  };
  for (char c : {'W', 'i', 'M', ' '}) {
    // One texel of the small sheet stands for 4 pixels, so rounding alone can shift a size by
    // several.
    EXPECT_NEAR(pixels(a, c).first, pixels(b, c).first, 6) << c;
    EXPECT_NEAR(pixels(a, c).second, pixels(b, c).second, 6) << c;
  }
}

class OverlayTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(font_.CreateGlyphSheet(&device_), kOk);
    ASSERT_EQ(font_.CreateDrawResources(), kOk);
  }
  // Declared before the font, so it is destroyed after it and outlives the font's resources.
  FakeRenderDevice device_;
  FontTexture font_{"Arial", 12, 0};
};

// Each character takes two triangles, so 120 characters split into 50, 50 and 20 give 100, 100 and
// 40. The last, partly filled batch must be drawn too.
TEST_F(OverlayTextTest, BatchesFiftyCharactersPerDraw) {
  const std::string text(120, 'x');
  ASSERT_EQ(font_.DrawOverlayText(2, 2, 0x50FFFFFF, text.c_str(), 0), kOk);
  ASSERT_EQ(device_.draws.size(), 3u);
  EXPECT_EQ(device_.draws[0].triangles, 100u);
  EXPECT_EQ(device_.draws[1].triangles, 100u);
  EXPECT_EQ(device_.draws[2].triangles, 40u);
  EXPECT_EQ(device_.draws[0].layout, VertexLayout::ScreenNoSpecular);
  EXPECT_EQ(device_.draws[0].texture, font_.GlyphTexture());
}

TEST_F(OverlayTextTest, PlacesGlyphsAtTheirMeasuredWidths) {
  ASSERT_EQ(font_.DrawOverlayText(10, 20, 0x50FFFFFF, "Ab\tc\nd", 0), kOk);
  ASSERT_EQ(device_.draws.size(), 1u);
  const DrawCall& d = device_.draws[0];
  ASSERT_EQ(d.triangles, 8u);  // the tab is skipped
  // Twelve points use a 256 sheet at scale 1, so a coordinate difference times 256 is a width in
  // pixels.
  auto width = [&](char c) { return (font_.Rect(c).right - font_.Rect(c).left) * 256; };
  const float lineHeight = (font_.Rect(' ').bottom - font_.Rect(' ').top) * 256;
  const auto a = d.Vertex<ScreenVertexNoSpecular>(1);  // top-left of 'A'
  // The position asked for, 10, less half a pixel.
  EXPECT_FLOAT_EQ(a.x, 9.5f);
  EXPECT_FLOAT_EQ(a.y, 19.5f);
  EXPECT_FLOAT_EQ(a.z, 0.9f);
  EXPECT_EQ(a.diffuse, 0x50FFFFFFu);
  EXPECT_FLOAT_EQ(a.u, font_.Rect('A').left);
  // Each glyph has six vertices with its top-left corner second, so the corners of the four glyphs
  // are 1, 7, 13 and 19.
  EXPECT_FLOAT_EQ(d.Vertex<ScreenVertexNoSpecular>(7).x, 9.5f + width('A'));
  // 'c' starts right where 'b' ends: the tab adds no width either.
  EXPECT_FLOAT_EQ(d.Vertex<ScreenVertexNoSpecular>(13).x, 9.5f + width('A') + width('b'));
  const auto dTopLeft = d.Vertex<ScreenVertexNoSpecular>(19);
  // The newline takes x back to the start and moves y down by one line.
  EXPECT_FLOAT_EQ(dTopLeft.x, 9.5f);
  EXPECT_FLOAT_EQ(dTopLeft.y, 19.5f + lineHeight);
  EXPECT_FLOAT_EQ(d.Vertex<ScreenVertexNoSpecular>(18).y - dTopLeft.y, lineHeight);
}

TEST_F(OverlayTextTest, AppliesTheDrawingStateAndPutsTheCallersBack) {
  // Chosen to differ from what the text needs, so both the change and the return show.
  device_.SetRenderState(RenderState::ZEnable, 1);
  device_.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device_.SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Anisotropic));
  ASSERT_EQ(font_.DrawOverlayText(0, 0, 0xFFFFFFFF, "FPS: 60", 0), kOk);
  // Holds the states copied during the draw, so they can still be checked after the font has put
  // the old ones back.
  const DrawCall& d = device_.draws[0];
  EXPECT_EQ(d.State(RenderState::ZEnable), 0u);
  EXPECT_EQ(d.State(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(d.State(RenderState::AlphaTestEnable), 1u);
  // With GreaterEqual, pixels whose final alpha is 0 to 7 are dropped.
  EXPECT_EQ(d.State(RenderState::AlphaRef), 8u);
  EXPECT_EQ(d.State(RenderState::AlphaFunc), static_cast<uint32_t>(CompareFunc::GreaterEqual));
  EXPECT_EQ(device_.GetRenderState(RenderState::ZEnable), 1u);
  EXPECT_EQ(device_.GetRenderState(RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(device_.GetTextureStageState(0, TextureStageState::MagFilter),
            static_cast<uint32_t>(TextureFilter::Anisotropic));
}

TEST_F(OverlayTextTest, FilteredFlagSamplesLinearly) {
  struct Case {
    uint32_t flags;
    TextureFilter filter;
  };
  // Both cases use one font, so the filter must follow the flags of each call and not stick from
  // the last.
  for (const Case& c : {Case{0, TextureFilter::Point}, Case{kFontFiltered, TextureFilter::Linear}}) {
    ASSERT_EQ(font_.DrawOverlayText(0, 0, 0xFFFFFFFF, "x", c.flags), kOk);
    EXPECT_EQ(device_.draws.back().Stage(0, TextureStageState::MagFilter), static_cast<uint32_t>(c.filter)) << c.flags;
    EXPECT_EQ(device_.draws.back().Stage(0, TextureStageState::MinFilter), static_cast<uint32_t>(c.filter)) << c.flags;
    EXPECT_EQ(device_.draws.back().Stage(0, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Modulate));
    // Disabling stage 1 ends the texture blending after stage 0, so settings left in later stages
    // cannot tint the text.
    EXPECT_EQ(device_.draws.back().Stage(1, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Disable));
  }
}

TEST_F(OverlayTextTest, ReleasedFontDrawsNothing) {
  font_.ReleaseDrawResources();
  // The glyph sheet still exists here; losing the draw resources alone must make drawing fail.
  EXPECT_TRUE(Failed(font_.DrawOverlayText(0, 0, 0xFFFFFFFF, "x", 0)));
  font_.ReleaseGlyphSheet();
  EXPECT_EQ(font_.GlyphTexture(), nullptr);
  EXPECT_TRUE(device_.draws.empty());
}

TEST(FontTexture, UnknownDeviceFails) {
  FontTexture font("Arial", 12, 0);
  EXPECT_TRUE(Failed(font.CreateGlyphSheet(nullptr)));
  // Fails as well, since the call before left the font without a device.
  EXPECT_TRUE(Failed(font.CreateDrawResources()));
}

}  // namespace
}  // namespace trevox::testing
