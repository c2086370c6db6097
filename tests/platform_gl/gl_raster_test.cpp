// Rasterisation read back from the OpenGL device: sprite rectangles, culling, alpha test, blending, depth, mips.
#include <cmath>
#include <cstdio>

#include "gl_fixture.h"

namespace trevox::test {
namespace {

// Draws on the OpenGL device, reads the target back and compares pixels, so a test judges what
// landed on screen. A test calls Begin() before its draws, sets the states, textures and layout
// they need, and calls Read() after them. The parameterised fixtures take their cases from tables
// of structs, whose name field becomes part of the test's name. Colours are 0xAARRGGBB; masking
// with 0xFFFFFF leaves alpha out of a comparison.
struct SpriteCase {
  const char* name;
  int width, height;
  float cx, cy, w, h;
};

// The sprite routine's pixel rectangle: centre and size as fractions of the client area.
void SpriteRect(const SpriteCase& c, int* left, int* top, int* right, int* bottom) {
  // Each product is cut to a whole pixel before the subtraction. Odd sizes put their spare pixel
  // to the right and below: the glyph case has ph = 43, so top is 172 - 21 = 151 and bottom is
  // 194.
  int pw = static_cast<int>(c.width * c.w), ph = static_cast<int>(c.height * c.h);
  *left = static_cast<int>(c.width * c.cx) - pw / 2;
  *top = static_cast<int>(c.height * c.cy) - ph / 2;
  *right = *left + pw;
  *bottom = *top + ph;
}

class SpriteRectTest : public GlDeviceTest, public ::testing::WithParamInterface<SpriteCase> {
 protected:
  void SetUp() override { Open(GetParam().width, GetParam().height); }
};

TEST_P(SpriteRectTest, CoversExactlyItsPixelRectangle) {
  const SpriteCase& c = GetParam();
  int left, top, right, bottom;
  SpriteRect(c, &left, &top, &right, &bottom);
  Begin();
  Device().SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
  DrawScreenQuad(Device(), left, top, right, bottom, 0xFFFFFFFF);
  Picture p = Read(Device());
  ASSERT_EQ(p.width, static_cast<uint32_t>(c.width));
  ASSERT_EQ(p.height, static_cast<uint32_t>(c.height));
  int wrong = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      bool inside = x >= left && x < right && y >= top && y < bottom;
      bool white = (p.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
      // Holes inside and stray pixels outside both count. The increment sits in the condition, so
      // only the first five mismatches print while the total goes on growing.
      if (inside != white && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " not" : "") << " drawn";
    }
  EXPECT_EQ(wrong, 0) << "rectangle " << left << "," << top << " to " << right << "," << bottom;
}

// background_1152 comes to 898 by 846 pixels around (460, 443), so it runs from (11, 20) to (909,
// 866); its last two rows lie below the target and the pixel loop never asks for them. panel_1024
// covers columns 803 to 1022, so the last column must stay undrawn.
INSTANTIATE_TEST_SUITE_P(Targets, SpriteRectTest,
                         ::testing::Values(SpriteCase{"full_1152", 1152, 864, 0.5f, 0.5f, 1.0f, 1.0f},
                                           SpriteCase{"full_1024", 1024, 768, 0.5f, 0.5f, 1.0f, 1.0f},
                                           SpriteCase{"background_1152", 1152, 864, 0.4f, 0.513f, 0.78f, 0.98f},
                                           SpriteCase{"left_wall_1152", 1152, 864, 0.0075f, 0.5f, 0.015f, 1.0f},
                                           SpriteCase{"panel_1024", 1024, 768, 0.8925f, 0.5f, 0.215f, 1.0f},
                                           SpriteCase{"bottom_wall_1024", 1024, 768, 0.4f, 0.97f, 0.78f, 0.014f},
                                           SpriteCase{"glyph_1152", 1152, 864, 0.3f, 0.2f, 0.0333f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under an orthographic projection of one unit per pixel, scene edges fall on the same pixels as sprite edges.
TEST_F(GlDeviceTest, SceneQuadEdgesMatchScreenPixels) {
  Begin();
  RenderDevice& d = Device();
  d.SetTransform(TransformType::Projection, Ortho(1152, 864, 0, 10));
  d.SetVertexLayout(VertexLayout::Scene);
  // Pixels 100..199 across and 50..89 down: x from -476, y from 432 - 50 (y up).
  float l = -476, r = -376, t = 382, b = 342;
  // Both triangles run clockwise on screen and share the diagonal from lower left to upper right;
  // a gap along it would show as wrong pixels.
  SceneVertex v[6] = {{{l, t, 1}, {}, 0xFFFFFFFF, 0, 0}, {{r, t, 1}, {}, 0xFFFFFFFF, 0, 0},
                      {{l, b, 1}, {}, 0xFFFFFFFF, 0, 0}, {{r, b, 1}, {}, 0xFFFFFFFF, 0, 0},
                      {{l, b, 1}, {}, 0xFFFFFFFF, 0, 0}, {{r, t, 1}, {}, 0xFFFFFFFF, 0, 0}};
  ASSERT_EQ(d.DrawTriangles(2, v, sizeof(SceneVertex)), kOk);
  Picture p = Read(d);
  int wrong = 0;
  // Includes a margin of ten pixels around the rectangle, so an edge that spills over counts as
  // well as one that falls short.
  for (int y = 40; y < 100; ++y)
    for (int x = 90; x < 210; ++x) {
      bool inside = x >= 100 && x < 200 && y >= 50 && y < 90;
      if (inside != ((p.At(x, y) & 0xFFFFFF) == 0xFFFFFF)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GlDeviceTest, ResetResizesTheViewport) {
  PresentParams params = Device().Presentation();
  params.backBufferWidth = 1024;
  params.backBufferHeight = 768;
  ASSERT_EQ(Device().Reset(params), kOk);
  // A reset returns the states to their defaults.
  EXPECT_EQ(Device().GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::CCW));
  EXPECT_EQ(Device().GetRenderState(RenderState::Lighting), 1u);
  // Has to follow the reset, which would wipe states set before it.
  Begin();
  DrawScreenQuad(Device(), 0, 0, 1024, 384, 0xFFFFFFFF);
  Picture p = Read(Device());
  ASSERT_EQ(p.width, 1024u);
  ASSERT_EQ(p.height, 768u);
  EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  // Right and bottom edges are exclusive: the quad ends at column 1023 and row 383, and row 384
  // keeps the background. Together with pixel (0, 0) this pins the picture's scale and its
  // top-left origin.
  EXPECT_EQ(p.At(1023, 383) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(p.At(1023, 384) & 0xFFFFFF, 0u);
}

// A mode names the winding it removes, as seen on screen whatever the vertex layout: Cull::CCW
// leaves the clockwise triangles.
struct CullCase {
  const char* name;
  Cull mode;
  bool clockwiseDrawn, counterClockwiseDrawn;
};

class CullTest : public GlDeviceTest, public ::testing::WithParamInterface<CullCase> {};

// Triangles wound both ways, on screen (y down) and in a left-handed y-up scene, each in its own corner.
TEST_P(CullTest, CullsByScreenWinding) {
  const CullCase& c = GetParam();
  Begin();
  Device().SetRenderState(RenderState::CullMode, static_cast<uint32_t>(c.mode));
  Device().SetVertexLayout(VertexLayout::Screen);
  // Going right and then down is clockwise while y grows downwards. Swapping the last two corners
  // winds the same shape the other way, and the shift of 500 keeps the two apart.
  ScreenVertex cw[3] = {{100, 100, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {300, 100, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                        {100, 300, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
  ScreenVertex ccw[3] = {cw[0], cw[2], cw[1]};
  for (auto& v : ccw) v.x += 500;
  ASSERT_EQ(Device().DrawTriangles(1, cw, sizeof(ScreenVertex)), kOk);
  ASSERT_EQ(Device().DrawTriangles(1, ccw, sizeof(ScreenVertex)), kOk);
  // Scene: x right, y up; (0,0) (1,0) (0,1) turns counter-clockwise as seen.
  Device().SetTransform(TransformType::Projection, Ortho(4, 3, 0, 10));
  Device().SetVertexLayout(VertexLayout::Scene);
  // The projection shows 4 by 3 units on 1152 by 864 pixels, 288 to a unit, with the origin in the
  // middle. The corner (-1.5, -1.2) lands at x = 576 - 432 = 144 and y = 432 + 345.6 = 777.6.
  SceneVertex up[3] = {{{-1.5f, -1.2f, 1}, {0, 0, -1}, 0xFFFFFFFF, 0, 0},
                       {{-0.5f, -1.2f, 1}, {0, 0, -1}, 0xFFFFFFFF, 0, 0},
                       {{-1.5f, -0.2f, 1}, {0, 0, -1}, 0xFFFFFFFF, 0, 0}};
  SceneVertex down[3] = {up[0], up[2], up[1]};
  for (auto& v : down) v.position.x += 2;
  ASSERT_EQ(Device().DrawTriangles(1, up, sizeof(SceneVertex)), kOk);
  ASSERT_EQ(Device().DrawTriangles(1, down, sizeof(SceneVertex)), kOk);
  Picture p = Read(Device());
  auto drawn = [&](int x, int y) { return (p.At(x, y) & 0xFFFFFF) != 0; };
  EXPECT_EQ(drawn(150, 150), c.clockwiseDrawn);
  EXPECT_EQ(drawn(650, 150), c.counterClockwiseDrawn);
  // Scene triangles: the counter-clockwise one sits lower left, the clockwise one lower right.
  EXPECT_EQ(drawn(1152 * 1 / 8 + 30, 864 * 7 / 10), c.counterClockwiseDrawn);
  // The shift of 2 units is 576 pixels, which puts the left edge at 720; 30 more steps inside it,
  // and row 604 lies between the top near 490 and the base near 778.
  EXPECT_EQ(drawn(1152 * 5 / 8 + 30, 864 * 7 / 10), c.clockwiseDrawn);
}

INSTANTIATE_TEST_SUITE_P(Modes, CullTest,
                         ::testing::Values(CullCase{"ccw", Cull::CCW, true, false}, CullCase{"cw", Cull::CW, false, true},
                                           CullCase{"none", Cull::None, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes a texture with a single level. SetLevel gets no length, so texels must hold w * h colours,
// top row first. The caller owns the result and keeps it until the draw is done, because
// SetTexture is given a bare pointer.
std::unique_ptr<Texture> MakeTexture(RenderDevice& d, uint32_t w, uint32_t h, const std::vector<uint32_t>& texels) {
  std::unique_ptr<Texture> t;
  EXPECT_EQ(d.CreateTexture(w, h, 1, &t), kOk);
  EXPECT_EQ(t->SetLevel(0, texels.data()), kOk);
  return t;
}

TEST_F(GlDeviceTest, AlphaTestCutsTexelsBelowTheReference) {
  Begin(0xFF0000FF);
  // 0x7F is just under the reference and 0x80 right on it, which tells GreaterEqual from Greater.
  auto tex = MakeTexture(Device(), 4, 1, {0xFFFF0000, 0x7FFF0000, 0x80FF0000, 0x00FF0000});
  Device().SetTexture(0, tex.get());
  Device().SetRenderState(RenderState::AlphaTestEnable, 1);
  Device().SetRenderState(RenderState::AlphaRef, 0x80);
  Device().SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::GreaterEqual));
  // Four texels over 400 pixels make bands 100 wide, and the probes sit in the middle of each.
  // Blue is the background showing where a texel was cut.
  DrawScreenQuad(Device(), 0, 0, 400, 100, 0xFFFFFFFF);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(50, 50) & 0xFFFFFF, 0xFF0000u);   // alpha 0xFF passes
  EXPECT_EQ(p.At(150, 50) & 0xFFFFFF, 0x0000FFu);  // 0x7F is cut
  EXPECT_EQ(p.At(250, 50) & 0xFFFFFF, 0xFF0000u);  // 0x80 equals the reference and passes
  EXPECT_EQ(p.At(350, 50) & 0xFFFFFF, 0x0000FFu);  // 0x00 is cut
}

TEST_F(GlDeviceTest, TextureRowsRunFromTheTopAndTexelsMapOneToOne) {
  Begin();
  auto tex = MakeTexture(Device(), 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  Device().SetTexture(0, tex.get());
  // Two texels on two pixels each way give one colour per pixel, so a flipped row order would swap
  // red with blue. White vertices leave the texel colours unchanged.
  DrawScreenQuad(Device(), 10, 20, 12, 22, 0xFFFFFFFF);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(10, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(p.At(11, 20) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(p.At(10, 21) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(p.At(11, 21) & 0xFFFFFF, 0xFFFFFFu);
}

// The overlay font's corners sit half a pixel up and left, so that even linear filtering hits texel centres.
TEST_F(GlDeviceTest, HalfPixelOffsetQuadSamplesTexelCentresUnderLinearFiltering) {
  Begin();
  auto tex = MakeTexture(Device(), 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  Device().SetTexture(0, tex.get());
  Device().SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
  Device().SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
  // Pixel 10 samples at (10 - 9.5) / 2 = 0.25 and pixel 11 at 0.75, the centres of the two texels,
  // so linear filtering has nothing to mix in. With the corner at 10 the first sample would fall
  // on 0, a texel edge.
  DrawScreenQuad(Device(), 9.5f, 19.5f, 11.5f, 21.5f, 0xFFFFFFFF);
  Picture p = Read(Device());
  EXPECT_LE(ColorDistance(p.At(10, 20), 0xFFFF0000), 2) << std::hex << p.At(10, 20);
  EXPECT_LE(ColorDistance(p.At(11, 20), 0xFF00FF00), 2) << std::hex << p.At(11, 20);
  EXPECT_LE(ColorDistance(p.At(10, 21), 0xFF0000FF), 2) << std::hex << p.At(10, 21);
  EXPECT_LE(ColorDistance(p.At(11, 21), 0xFFFFFFFF), 2) << std::hex << p.At(11, 21);
  // The half pixel must not widen the quad: its neighbours on all four sides stay black.
  EXPECT_EQ(p.At(9, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.At(12, 20) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.At(10, 19) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.At(10, 22) & 0xFFFFFF, 0u);
}

struct BlendCase {
  const char* name;
  Blend src, dst;
  Color background, color, expected;
};

class BlendTest : public GlDeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, MixesWithTheTarget) {
  const BlendCase& c = GetParam();
  Begin(c.background);
  Device().SetRenderState(RenderState::AlphaBlendEnable, 1);
  Device().SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(c.src));
  Device().SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(c.dst));
  DrawScreenQuad(Device(), 0, 0, 64, 64, c.color);
  Picture p = Read(Device());
  EXPECT_LE(ColorDistance(p.At(32, 32), c.expected), 1) << std::hex << p.At(32, 32);
}

// Per channel the result is color * src + background * dst, capped at 0xFF: C0 + 80 is 140 in hex
// and becomes FF. In src_alpha_quarter alpha is 64 / 255, so blue gives 64 (0x40) and the red
// target keeps 191 (0xBF).
INSTANTIATE_TEST_SUITE_P(
    Factors, BlendTest,
    ::testing::Values(BlendCase{"additive", Blend::One, Blend::One, 0xFF204060, 0xFF402010, 0xFF606070},
                      BlendCase{"additive_saturates", Blend::One, Blend::One, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},
                      BlendCase{"src_alpha_half", Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFF000000, 0x80FFFFFF,
                                0xFF808080},
                      BlendCase{"src_alpha_quarter", Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFFFF0000, 0x400000FF,
                                0xFFBF0040},
                      BlendCase{"zero_one_keeps_target", Blend::Zero, Blend::One, 0xFF123456, 0xFFFFFFFF,
                                0xFF123456}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase {
  const char* name;
  uint32_t zEnable, zWrite;
  CompareFunc func;
  Color expected;  // red is drawn first at depth 0.3, then green at 0.6
};

class DepthTest : public GlDeviceTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTest, OrdersByDepth) {
  const DepthCase& c = GetParam();
  Begin();
  Device().SetRenderState(RenderState::ZEnable, c.zEnable);
  Device().SetRenderState(RenderState::ZWriteEnable, c.zWrite);
  Device().SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(c.func));
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFFFF0000, 0.3f);
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFF00FF00, 0.6f);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(32, 32) & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << p.At(32, 32);
}

// The depth buffer starts at 1. Under Greater both 0.3 and 0.6 fail against it and the pixel stays
// black. Without depth writes red leaves the 1 in place, so green at 0.6 passes too; with writes
// the stored 0.3 turns it away under LessEqual.
INSTANTIATE_TEST_SUITE_P(
    States, DepthTest,
    ::testing::Values(DepthCase{"near_stays", 1, 1, CompareFunc::LessEqual, 0xFFFF0000},
                      DepthCase{"greater_fails_against_a_clear_to_one", 1, 1, CompareFunc::Greater, 0xFF000000},
                      DepthCase{"always_passes", 1, 1, CompareFunc::Always, 0xFF00FF00},
                      DepthCase{"less_keeps_equal_out", 1, 1, CompareFunc::Less, 0xFFFF0000},
                      DepthCase{"no_test", 0, 1, CompareFunc::LessEqual, 0xFF00FF00},
                      DepthCase{"no_write_does_not_block", 1, 0, CompareFunc::LessEqual, 0xFF00FF00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlDeviceTest, DepthClearWorksWhileWritesAreOff) {
  Begin();
  Device().SetRenderState(RenderState::ZEnable, 1);
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFFFF0000, 0.1f);
  Device().SetRenderState(RenderState::ZWriteEnable, 0);
  // OpenGL's clear obeys the depth write mask, so the device has to lift the mask for it. Of the
  // three flags just the depth one is set, and the red stays in the picture.
  Device().Clear(false, true, false, 0, 1.0f, 0);
  // Had the clear done nothing, the stored 0.1 would still reject green at 0.6.
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFF00FF00, 0.6f);
  EXPECT_EQ(Read(Device()).At(32, 32) & 0xFFFFFF, 0x00FF00u);
}

struct MipCase {
  const char* name;
  TextureFilter mip;
  int size;  // on-screen size of the 64 x 64 texture
  Color expected;
};

class MipTest : public GlDeviceTest, public ::testing::WithParamInterface<MipCase> {};

// Each level of the chain has its own colour, so the level sampled shows in the picture.
TEST_P(MipTest, SamplesTheLevelItsSizeAsksFor) {
  const MipCase& c = GetParam();
  const Color colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};
  std::unique_ptr<Texture> tex;
  // A level count of 0 asks for the full chain, 64 down to 1 in seven halvings of size, and
  // colours is indexed by level.
  ASSERT_EQ(Device().CreateTexture(64, 64, 0, &tex), kOk);
  ASSERT_EQ(tex->Levels(), 7u);
  for (uint32_t l = 0; l < tex->Levels(); ++l) {
    uint32_t side = 64 >> l;
    std::vector<uint32_t> texels(side * side, colours[l]);
    ASSERT_EQ(tex->SetLevel(l, texels.data()), kOk);
  }
  // Levels run from 0 to 6, so 7 is refused.
  EXPECT_EQ(tex->SetLevel(7, nullptr), kInvalidCall);
  Begin();
  Device().SetTexture(0, tex.get());
  Device().SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
  Device().SetTextureStageState(0, TextureStageState::MipFilter, static_cast<uint32_t>(c.mip));
  DrawScreenQuad(Device(), 100, 100, 100 + c.size, 100 + c.size, 0xFFFFFFFF);
  Picture p = Read(Device());
  int mid = 100 + c.size / 2;
  EXPECT_EQ(p.At(mid, mid) & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << p.At(mid, mid);
}

// The level follows from how far the texture shrinks: 64 texels on 16 pixels is a factor of 4, and
// log2(4) = 2 picks blue; on 8 pixels level 3 gives yellow. With TextureFilter::None the size does
// not matter and level 0 is used.
INSTANTIATE_TEST_SUITE_P(Filters, MipTest,
                         ::testing::Values(MipCase{"no_mips_takes_level0", TextureFilter::None, 16, 0xFFFF0000},
                                           MipCase{"quarter_size_takes_level2", TextureFilter::Point, 16, 0xFF0000FF},
                                           MipCase{"eighth_size_takes_level3", TextureFilter::Point, 8, 0xFFFFFF00},
                                           MipCase{"full_size_takes_level0", TextureFilter::Linear, 64, 0xFFFF0000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trevox::test
