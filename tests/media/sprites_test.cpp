// Tests of sprite layout and colour, bitmap text placement, sheet quads and the scene lights.
#include <gtest/gtest.h>

#include <cmath>

#include "core/language.h"
#include "core/settings.h"
#include "fake_render_device.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "media_fixture.h"

namespace trevox::testing {
namespace {

// Runs the drawing code against a fake device that records draw calls, then compares the recorded
// vertices and render states with numbers worked out by hand. The fixtures prepare what a drawing
// path needs: a bound input that gives the screen size, a font loaded from a scratch folder, or
// just a texture for quads in the scene. Brightness, the bound input, the loaded textures and the
// chosen font outlive a single test, so the fixtures set them before the body and reset them
// afterwards. Covered reduces a sprite's six vertices to the rectangle that the layout tests
// compare.
struct Rect {
  float left, top, right, bottom;
};

// The rectangle a sprite draw covers, from its six vertices.
Rect Covered(const DrawCall& call) {
  // The bounds start inverted and far outside the screen, so the first vertex replaces all four.
  Rect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i < 6; ++i) {
    const auto v = call.Vertex<ScreenVertex>(i);
    r.left = std::min(r.left, v.x);
    r.right = std::max(r.right, v.x);
    r.top = std::min(r.top, v.y);
    r.bottom = std::max(r.bottom, v.y);
  }
  return r;
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At brightness 1 colours pass through unscaled, so tests can compare them with the value they
    // passed in.
    SetBrightness(1.0f);
    BindInput(&input_);
  }
  void TearDown() override {
    // The binding points at a member of this fixture, so it must go before the fixture is
    // destroyed.
    BindInput(nullptr);
    SetBrightness(kDefaultBrightness);
  }
  FixedInput input_{1024, 768};
  FakeRenderDevice device_;
  FakeTexture texture_{16, 16, 1};
};

// Centre and size become whole pixels by dropping the fraction, and half the size is then taken
// off the centre. In the last case 1.1 x 1024 gives 1126 and the width 512, so left is 1126 - 256
// = 870. The centre y of -0.2 x 768 = -153.6 becomes -153, towards zero, and top is -153 - 192 =
// -345; rounding down would give -346.
TEST_F(SpriteTest, PixelRectangleFollowsTheTruncationRules) {
  struct Case {
    float cx, cy, w, h;
    Rect expected;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 1.0f, 1.0f, {0, 0, 1024, 768}},
      {0.25f, 0.5f, 0.1f, 0.1f, {205, 346, 307, 422}},  // pw 102, ph 76
      {0.0f, 0.0f, 0.003f, 0.003f, {-1, -1, 2, 1}},     // pw 3 (3.07), ph 2 (2.3): odd widths lean left
      {1.1f, -0.2f, 0.5f, 0.5f, {870, -345, 1382, 39}}, // off screen parts are not clipped
  };
  for (const Case& c : cases) {
    device_.draws.clear();
    ASSERT_EQ(DrawSprite(&device_, &texture_, c.cx, c.cy, c.w, c.h, 0, 0, 1, 1, 0xFFFFFFFF), kOk);
    ASSERT_EQ(device_.draws.size(), 1u);
    const Rect r = Covered(device_.draws[0]);
    EXPECT_EQ(r.left, c.expected.left) << c.cx;
    EXPECT_EQ(r.top, c.expected.top) << c.cy;
    EXPECT_EQ(r.right, c.expected.right) << c.cx;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy;
  }
}

// On the 1024 x 768 screen a half-size sprite at the centre spans x 256 to 768 and y 192 to 576.
// These are exact floats, so the checks can tell the corners apart with ==.
TEST_F(SpriteTest, CornersCarryTheirTextureCoordinates) {
  ASSERT_EQ(DrawSprite(&device_, &texture_, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, 0x80FF0000), kOk);
  const DrawCall& d = device_.draws[0];
  EXPECT_EQ(d.triangles, 2u);
  EXPECT_EQ(d.layout, VertexLayout::Screen);
  EXPECT_EQ(d.texture, &texture_);
  for (size_t i = 0; i < 6; ++i) {
    const auto v = d.Vertex<ScreenVertex>(i);
    EXPECT_FLOAT_EQ(v.u, v.x == 256 ? 0.1f : 0.3f);
    EXPECT_FLOAT_EQ(v.v, v.y == 192 ? 0.2f : 0.4f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.diffuse, 0x80FF0000u);
    EXPECT_EQ(v.specular, 0u);
  }
  // Top-left, top-right, bottom-left, then bottom-right, bottom-left, top-right.
  const float xs[] = {256, 768, 256, 768, 256, 768}, ys[] = {192, 192, 576, 576, 576, 192};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(d.Vertex<ScreenVertex>(i).x, xs[i]) << i;
    EXPECT_EQ(d.Vertex<ScreenVertex>(i).y, ys[i]) << i;
  }
}

// Alpha is scaled like the colour channels, and fractions are dropped. At 0.8, 0x80402010 gives
// 102.4, 51.2, 25.6 and 12.8, which become 0x66, 0x33, 0x19 and 0x0C. The same result is checked
// in ScaleColor alone and in a drawn vertex.
TEST_F(SpriteTest, BrightnessScalesEveryChannel) {
  struct Case {
    float brightness;
    Color in, out;
  };
  for (const Case& c : {Case{0.5f, 0xFFFFFFFF, 0x7F7F7F7F}, Case{0.8f, 0x80402010, 0x6633190C}, Case{0.0f, 0xFFFFFFFF, 0},
                        Case{1.0f, 0x12345678, 0x12345678}}) {
    EXPECT_EQ(ScaleColor(c.in, c.brightness), c.out) << c.brightness;
    SetBrightness(c.brightness);
    device_.draws.clear();
    DrawSprite(&device_, &texture_, 0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 1, 1, c.in);
    EXPECT_EQ(device_.draws[0].Vertex<ScreenVertex>(0).diffuse, c.out);
  }
}

// The device starts with the opposite of what a sprite needs. Each draw call holds the states in
// force when it was made, so d.State shows the values during the draw and GetRenderState those
// left afterwards.
TEST_F(SpriteTest, DrawsWithoutLightingAndMultisamplingThenRestores) {
  device_.SetRenderState(RenderState::Lighting, 1);
  device_.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  device_.SetRenderState(RenderState::MultisampleAntialias, 1);
  DrawSprite(&device_, nullptr, 0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 1, 1, 0xFFFFFFFF);
  const DrawCall& d = device_.draws[0];
  EXPECT_EQ(d.texture, nullptr);  // no texture: untextured
  EXPECT_EQ(d.State(RenderState::Lighting), 0u);
  EXPECT_EQ(d.State(RenderState::CullMode), static_cast<uint32_t>(Cull::CCW));
  EXPECT_EQ(d.State(RenderState::MultisampleAntialias), 0u);
  EXPECT_EQ(device_.GetRenderState(RenderState::Lighting), 1u);
  EXPECT_EQ(device_.GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::None));
  EXPECT_EQ(device_.GetRenderState(RenderState::MultisampleAntialias), 1u);
}

TEST_F(SpriteTest, DeviceErrorIsReturnedBeforeDrawing) {
  device_.failSetTexture = kInvalidCall;
  EXPECT_EQ(DrawSprite(&device_, &texture_, 0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 1, 1, 0xFFFFFFFF), kInvalidCall);
  EXPECT_TRUE(device_.draws.empty());
}

// Draws with a 31-symbol list whose order decides which cell of the font texture a character uses.
// The font image can be 2 x 2 because the tests look at texture coordinates, not texels.
class BitmapTextTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    WriteText("language.ini", "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123\n");
    SetLanguageName("ENGLISH");
    WriteFile("Graphics/font.tga", MakeTga({2, 2, {0xFFFFFFFF, 0, 0, 0xFFFFFFFF}}, 32, false));
    // Textures left by an earlier test would otherwise still be found by name.
    ReleaseTextures();
    LoadTextureFolder(&device_, "Graphics\\");
    // LoadTextureFolder also applies the stored brightness, so 1 is stored for tests that load
    // again, and set directly for the load already done.
    WriteSetting("VIDEO", "Brightness", "1");
    SetBrightness(1.0f);
    BindInput(&input_);
    // The font is looked up among the loaded textures, so the folder must be loaded first. A fatal
    // failure here makes the test body be skipped.
    ASSERT_NE(SelectFont("font.tga"), nullptr);
    device_.draws.clear();
  }
  void TearDown() override {
    BindInput(nullptr);
    ReleaseTextures();
    // No texture has this name, so the font chosen in SetUp is dropped.
    SelectFont("none");
    SetBrightness(kDefaultBrightness);
    ScratchFolderTest::TearDown();
  }
  // Centre x of each drawn glyph, in pixels.
  std::vector<float> Centres() const {
    std::vector<float> centres;
    for (const DrawCall& d : device_.draws) {
      const Rect r = Covered(d);
      centres.push_back((r.left + r.right) / 2);
    }
    return centres;
  }
  FixedInput input_{1000, 800};
  FakeRenderDevice device_;
};

// Glyphs are wider than their advance, so neighbours overlap. Four characters put 3 x 0.042 =
// 0.126 between the first and last centres: centred text reaches 0.063 to either side, while left
// and right alignment start half an advance, 0.021, from x.
TEST_F(BitmapTextTest, GlyphCentresForEachAlignment) {
  struct Case {
    int alignment;
    float first, last;  // centres of glyphs 0 and 3 of a four-character text, as fractions
  };
  // size 0.1: glyphs 0.06 wide, advance 0.042.
  for (const Case& c : {Case{kAlignCentre, 0.5f - 0.063f, 0.5f + 0.063f}, Case{kAlignRight, 0.5f - 0.147f, 0.5f - 0.021f},
                        Case{kAlignLeft, 0.5f + 0.021f, 0.5f + 0.147f}}) {
    EXPECT_NEAR(GlyphCentre(0.5f, 0.1f, c.alignment, 0, 4), c.first, 1e-6) << c.alignment;
    EXPECT_NEAR(GlyphCentre(0.5f, 0.1f, c.alignment, 3, 4), c.last, 1e-6) << c.alignment;
  }
}

TEST_F(BitmapTextTest, RightAlignedTextEndsJustPastX) {
  // The last glyph's right half passes x by 0.09 x size.
  const float centre = GlyphCentre(0.6f, 0.2f, kAlignRight, 4, 5);
  // Worked through: the last centre is 0.6 - 0.042 = 0.558, and half a glyph is 0.06, so the edge
  // lies at 0.618.
  EXPECT_NEAR(centre + 0.2f * 0.6f / 2, 0.6f + 0.09f * 0.2f, 1e-6);
  // Centred text is symmetric about x.
  EXPECT_NEAR(GlyphCentre(0.5f, 0.2f, kAlignCentre, 0, 5) + GlyphCentre(0.5f, 0.2f, kAlignCentre, 4, 5), 1.0f, 1e-6);
}

// Cells form a 16 x 16 grid filled row by row in symbol list order. Symbol 26 is row 1, column 10,
// so u is 10/16 = 0.625 and v is 1/16 = 0.0625. The space is in the list, so it is drawn like a
// letter and three draws are expected.
TEST_F(BitmapTextTest, DrawsOneBlendedSpritePerGlyphFromItsCell) {
  ASSERT_EQ(DrawBitmapText(&device_, 0.5f, 0.5f, 0.1f, 0xFFFFFFFF, kAlignLeft, "B 1"), kOk);
  ASSERT_EQ(device_.draws.size(), 3u);
  struct Cell {
    float u, v;
  };
  const Cell cells[] = {{0.0625f, 0}, {0.625f, 0.0625f}, {0.75f, 0.0625f}};  // 'B' 1, ' ' 26, '1' 28
  for (size_t i = 0; i < 3; ++i) {
    const DrawCall& d = device_.draws[i];
    EXPECT_EQ(d.State(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.State(RenderState::SrcBlend), static_cast<uint32_t>(Blend::SrcAlpha));
    EXPECT_EQ(d.State(RenderState::DestBlend), static_cast<uint32_t>(Blend::InvSrcAlpha));
    // The starting values lie outside the 0 to 1 range of texture coordinates, so the first vertex
    // replaces them.
    float uMin = 2, vMin = 2, uMax = -1, vMax = -1;
    for (size_t k = 0; k < 6; ++k) {
      const auto v = d.Vertex<ScreenVertex>(k);
      uMin = std::min(uMin, v.u), uMax = std::max(uMax, v.u), vMin = std::min(vMin, v.v), vMax = std::max(vMax, v.v);
    }
    EXPECT_FLOAT_EQ(uMin, cells[i].u) << i;
    EXPECT_FLOAT_EQ(vMin, cells[i].v) << i;
    EXPECT_FLOAT_EQ(uMax - uMin, 0.0625f);
    EXPECT_FLOAT_EQ(vMax - vMin, 0.0625f);
    const Rect r = Covered(d);
    EXPECT_EQ(r.right - r.left, 60);   // 0.06 of 1000
    EXPECT_EQ(r.bottom - r.top, 80);   // 0.1 of 800
  }
  EXPECT_EQ(device_.GetRenderState(RenderState::AlphaBlendEnable), 0u);
}

TEST_F(BitmapTextTest, MissingSymbolKeepsItsPlace) {
  DrawBitmapText(&device_, 0.5f, 0.5f, 0.1f, 0xFFFFFFFF, kAlignCentre, "A#C");
  const std::vector<float> centres = Centres();
  ASSERT_EQ(centres.size(), 2u);
  // The gap is two advances of 42 pixels: the '#' is skipped but counted.
  EXPECT_NEAR(centres[1] - centres[0], 84, 1);
  // Both ends stay balanced around x = 500, at about 458 and 542, because the skipped character
  // still counts in the text length. The tolerance of 1 allows for whole-pixel placement.
  EXPECT_NEAR((centres[0] + centres[1]) / 2, 500, 1);
}

// Having no font is not an error: the call returns kOk and draws nothing. A failed choice also
// replaces the earlier font but leaves the symbol list alone.
TEST_F(BitmapTextTest, NothingWithoutAFont) {
  EXPECT_EQ(SelectFont("font_p.tga"), nullptr);
  EXPECT_EQ(DrawBitmapText(&device_, 0.5f, 0.5f, 0.1f, 0xFFFFFFFF, kAlignLeft, "ABC"), kOk);
  EXPECT_TRUE(device_.draws.empty());
  EXPECT_EQ(CurrentSymbolList(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123");
}

TEST_F(BitmapTextTest, ReleasedTexturesTakeTheFontWithThem) {
  ReleaseTextures();
  EXPECT_EQ(CurrentFont(), nullptr);
  DrawBitmapText(&device_, 0.5f, 0.5f, 0.1f, 0xFFFFFFFF, kAlignLeft, "ABC");
  EXPECT_TRUE(device_.draws.empty());
  LoadTextureFolder(&device_, "Graphics\\");
  EXPECT_EQ(CurrentFont(), nullptr);  // reloading alone does not choose it again
  ASSERT_NE(SelectFont("font.tga"), nullptr);
  DrawBitmapText(&device_, 0.5f, 0.5f, 0.1f, 0xFFFFFFFF, kAlignLeft, "ABC");
  EXPECT_EQ(device_.draws.size(), 3u);
}

class SheetQuadTest : public ::testing::Test {
 protected:
  void SetUp() override { SetBrightness(1.0f); }
  void TearDown() override { SetBrightness(kDefaultBrightness); }
  FakeRenderDevice device_;
  FakeTexture texture_{64, 64, 1};
};

// The grid has as many columns as the whole part of the square root of count: 10 frames give 3, so
// frame 7 sits in column 7 % 3 = 1 and row 7 / 3 = 2. A count of 0 is treated as one column, which
// puts frame 3 at v = 3.
TEST_F(SheetQuadTest, FrameCellsOfTheGrid) {
  struct Case {
    int frame, count;
    float u0, v0, k;
  };
  for (const Case& c : {Case{0, 16, 0, 0, 0.25f}, Case{5, 16, 0.25f, 0.25f, 0.25f}, Case{15, 16, 0.75f, 0.75f, 0.25f},
                        Case{7, 10, 1.0f / 3, 2.0f / 3, 1.0f / 3}, Case{0, 1, 0, 0, 1}, Case{3, 0, 0, 3, 1}}) {
    device_.draws.clear();
    DrawSheetQuad(&device_, &texture_, 0, 0, 0, 0, 0, 0, 2.0f, c.frame, c.count);
    ASSERT_EQ(device_.draws.size(), 1u);
    const DrawCall& d = device_.draws[0];
    EXPECT_EQ(d.layout, VertexLayout::Scene);
    // Corner order: (-s/2, +s/2) (+s/2, +s/2) (-s/2, -s/2), then (+s/2, -s/2) (-s/2, -s/2) (+s/2, +s/2).
    const auto v0 = d.Vertex<SceneVertex>(0), v1 = d.Vertex<SceneVertex>(1), v2 = d.Vertex<SceneVertex>(2),
               v3 = d.Vertex<SceneVertex>(3);
    EXPECT_FLOAT_EQ(v0.position.x, -1);
    EXPECT_FLOAT_EQ(v0.position.z, 1);
    EXPECT_FLOAT_EQ(v3.position.x, 1);
    EXPECT_FLOAT_EQ(v3.position.z, -1);
    // The picture lies a quarter turn round on the quad: u grows as z falls, and v falls as x
    // grows.
    EXPECT_NEAR(v0.u, c.u0, 1e-6) << c.frame << "/" << c.count;
    EXPECT_NEAR(v0.v, c.v0 + c.k, 1e-6) << c.frame << "/" << c.count;
    EXPECT_NEAR(v1.u, c.u0, 1e-6);
    EXPECT_NEAR(v1.v, c.v0, 1e-6);
    EXPECT_NEAR(v2.u, c.u0 + c.k, 1e-6);
    EXPECT_NEAR(v2.v, c.v0 + c.k, 1e-6);
    EXPECT_NEAR(v3.u, c.u0 + c.k, 1e-6);
    EXPECT_NEAR(v3.v, c.v0, 1e-6);
    EXPECT_FLOAT_EQ(v0.normal.y, 1);
  }
}

// Three different angles make a swapped order or axis show up in the matrix. The leftmost factor
// is applied first, so the move comes last and the position is not rotated.
TEST_F(SheetQuadTest, TurnsZThenXThenYThenMoves) {
  device_.SetRenderState(RenderState::Lighting, 1);
  DrawSheetQuad(&device_, &texture_, 10, 20, 30, 0.3f, 0.5f, 0.7f, 1.0f, 0, 1);
  const DrawCall& d = device_.draws[0];
  const Matrix expected = MatrixRotationZ(0.7f) * MatrixRotationX(0.3f) * MatrixRotationY(0.5f) *
                          MatrixTranslation(10, 20, 30);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(d.world.m[r][c], expected.m[r][c], 1e-5) << r << c;
  }
  EXPECT_EQ(d.State(RenderState::Lighting), 0u);
  EXPECT_EQ(d.State(RenderState::ColorVertex), 1u);
  EXPECT_EQ(device_.GetRenderState(RenderState::Lighting), 1u);
  EXPECT_EQ(device_.GetRenderState(RenderState::ColorVertex), 0u);
  SetBrightness(0.5f);
  DrawSheetQuad(&device_, &texture_, 0, 0, 0, 0, 0, 0, 1.0f, 0, 1);
  // The first draw is still recorded, so the new one is at the back.
  EXPECT_EQ(device_.draws.back().Vertex<SceneVertex>(0).diffuse, 0x7F7F7F7Fu);
}

TEST(SceneLights, ThreeDirectionalLightsScaledByBrightness) {
  FakeRenderDevice device;
  SetBrightness(0.5f);
  SetSceneLights(&device, 2.0f);
  // There is no fixture here to reset brightness, so it is done before the first check that could
  // end the test early.
  SetBrightness(kDefaultBrightness);
  struct Case {
    Vec3 direction;
    float diffuse, specular;
  };
  const Case cases[] = {{{1, -1, 0.6f}, 1.0f, 0.5f}, {{0, 1, 0.5f}, 0.35f, 0.35f}, {{-1, 0, 0.5f}, 0.6f, 0.3f}};
  for (uint32_t i = 0; i < 3; ++i) {
    // Indexing the map would insert a missing light, so its presence is checked first.
    ASSERT_TRUE(device.lights.count(i));
    const auto& [light, enabled] = device.lights[i];
    EXPECT_TRUE(enabled);
    EXPECT_NEAR(light.diffuse.r, cases[i].diffuse, 1e-6);
    EXPECT_NEAR(light.diffuse.b, cases[i].diffuse, 1e-6);
    EXPECT_NEAR(light.specular.g, cases[i].specular, 1e-6);
    EXPECT_EQ(light.ambient.r, 0);
    EXPECT_EQ(light.range, 1000);
    EXPECT_EQ(light.position.x, cases[i].direction.x);
    EXPECT_NEAR(Length(light.direction), 1.0f, 1e-6);
    // Position keeps the direction as given, while direction is scaled to length 1. Multiplying by
    // the original length undoes that: for the first light 0.6 / 1.536 is about 0.391, and back
    // again 0.6.
    EXPECT_NEAR(light.direction.z * Length(cases[i].direction), cases[i].direction.z, 1e-6);
  }
}

}  // namespace
}  // namespace trevox::testing
