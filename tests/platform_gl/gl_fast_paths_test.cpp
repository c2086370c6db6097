// The device's cheaper ways to the same picture: shader programs built per kind of draw, sprites near 1:1 from
// their top level, depth tests that cannot fail left out, blending and alpha tests left out where alpha is 1
// everywhere, lit models carried through their world matrix.
#include "gl_fixture.h"

#include "platform/gl/gl_pipeline.h"

namespace trevox::test {
namespace {

// Draws through the device's shortcuts and checks that the picture stays what the plain way would
// give. Checker, LitBox, MixedFrame and FlatTexture set up textures and draws, and Read brings the
// pixels back after flushing what is pending. Some tests compare two pictures of the same scene,
// others look at single pixels whose colour shows whether a shortcut was taken wrongly. The
// analysis tests skip drawing and ask AnalyseDraw directly which facts hold for a state and a set
// of vertices. Device state carries over from one draw to the next, so the order of the calls
// matters.
std::unique_ptr<Texture> Checker(RenderDevice& d, uint32_t side) {
  std::unique_ptr<Texture> tex;
  EXPECT_EQ(d.CreateTexture(side, side, 0, &tex), kOk);
  for (uint32_t l = 0; l < tex->Levels(); ++l) {
    // Each level halves the side, but not below one texel.
    uint32_t s = side >> l ? side >> l : 1;
    std::vector<uint32_t> texels(s * s);
    // Neighbouring texels alternate between alpha 0x80 and 0xFF, so blending and alpha tests
    // really change the picture with this texture.
    for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = ((i / s + i % s) % 2) ? 0x80FF8020u : 0xFF2040C0u;
    tex->SetLevel(l, texels.data());
  }
  return tex;
}

void LitBox(RenderDevice& d, float x, float y, Texture* texture) {
  // The box sets its own light, material and matrices, so it can be drawn at any point of a frame.
  // Blending, filters and depth states come from the caller.
  d.SetRenderState(RenderState::Lighting, 1);
  d.SetRenderState(RenderState::SpecularEnable, 1);
  d.SetRenderState(RenderState::NormalizeNormals, 1);
  Light light;
  light.diffuse = {0.8f, 0.7f, 0.6f, 1};
  light.specular = {0.5f, 0.5f, 0.5f, 1};
  light.direction = {0.3f, -0.5f, 1};
  d.SetLight(0, light);
  d.LightEnable(0, true);
  Material m;
  m.diffuse = {0.9f, 0.8f, 0.7f, 0.75f};
  m.ambient = {0.2f, 0.2f, 0.2f, 1};
  m.specular = {1, 1, 1, 1};
  m.power = 12;
  d.SetMaterial(m);
  d.SetTexture(0, texture);
  d.SetVertexLayout(VertexLayout::Mesh);
  d.SetTransform(TransformType::Projection, Ortho(11.52f, 8.64f, 0, 10));
  d.SetTransform(World, Multiply(RotationY(0.4f), Translation(x, y, 5)));
  // The normals differ from corner to corner and are not of unit length, so both NormalizeNormals
  // and the world rotation affect the lighting.
  const MeshVertex v[4] = {{{-1, 1, 0}, {0, 0, 0}, {0, 0.3f, -1}, 0, 0}, {{1, 1, 0}, {0, 0, 0}, {0.2f, 0, -1}, 1, 0},
                           {{-1, -1, 0}, {0, 0, 0}, {-0.2f, 0, -1}, 0, 1}, {{1, -1, 0}, {0, 0, 0}, {0, -0.3f, -1}, 1, 1}};
  const uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  d.DrawIndexedTriangles(4, 2, idx, v, sizeof(MeshVertex));
  // Lighting goes off again for the unlit draws that follow. The texture, the layout, the matrices
  // and SpecularEnable stay as set here, and callers must set again what they need.
  d.SetRenderState(RenderState::Lighting, 0);
}

// One frame with every kind of draw the game makes: backdrop sprite, lit textured model, blended glyphs,
// additive unlit particles, an alpha-tested sprite and an untextured one.
void MixedFrame(RenderDevice& d, Texture* texture) {
  d.Clear(true, true, false, 0xFF101820, 1.0f, 0);
  d.SetRenderState(RenderState::ZEnable, 1);
  d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  d.SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
  d.SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
  d.SetTextureStageState(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::Linear));
  // The backdrop lies at depth 0. If it wrote that depth, the models drawn after it would fail the
  // depth test and vanish.
  d.SetRenderState(RenderState::ZWriteEnable, 0);
  d.SetTexture(0, texture);
  DrawScreenQuad(d, 0, 0, 600, 500, 0xFFE0E0E0, 0, 0, 0, 7, 7);
  d.SetRenderState(RenderState::ZWriteEnable, 1);
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  // One box has a texture and the other has none, so the frame needs both kinds of lit program.
  LitBox(d, -2, 1, texture);
  LitBox(d, 2, -1, nullptr);
  // The second box left no texture bound.
  d.SetTexture(0, texture);
  // The quads are 40 pixels wide and start 30 apart, so each overlaps the next by 10 and the order
  // of blending shows in the picture.
  for (int i = 0; i < 5; ++i) DrawScreenQuad(d, 620.0f + 30 * i, 40, 660.0f + 30 * i, 90, 0xC0FFFFFF);
  // One plus One adds the colours, so the overlapping particles get brighter.
  d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  d.SetVertexLayout(VertexLayout::Scene);
  const SceneVertex quad[4] = {{{-0.5f, 0.5f, 0}, {0, 0, -1}, 0xFF603010, 0, 0},
                               {{0.5f, 0.5f, 0}, {0, 0, -1}, 0xFF603010, 1, 0},
                               {{-0.5f, -0.5f, 0}, {0, 0, -1}, 0xFF603010, 0, 1},
                               {{0.5f, -0.5f, 0}, {0, 0, -1}, 0xFF603010, 1, 1}};
  const uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    d.SetTransform(World, Translation(-1.0f + 0.4f * i, -2, 4));
    d.DrawIndexedTriangles(4, 2, idx, quad, sizeof(SceneVertex));
  }
  d.SetRenderState(RenderState::AlphaBlendEnable, 0);
  d.SetRenderState(RenderState::AlphaTestEnable, 1);
  // The reference 0xA0 lies between the two alphas of Checker, 0x80 and 0xFF, so the test drops
  // some pixels of the sprite and keeps others.
  d.SetRenderState(RenderState::AlphaRef, 0xA0);
  d.SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::GreaterEqual));
  DrawScreenQuad(d, 700, 300, 900, 500, 0xFFFFFFFF, 0.2f, 0, 0, 4, 4);
  // Alpha test and blending are both off at the end, so a second MixedFrame on the same device
  // starts its opaque backdrop without them.
  d.SetRenderState(RenderState::AlphaTestEnable, 0);
  d.SetTexture(0, nullptr);
  DrawScreenQuad(d, 950, 600, 1100, 800, 0xFF40C080, 0.5f);
}

TEST_F(GlDeviceTest, ProgramsBuiltPerKindOfDrawPaintWhatTheAllPurposeProgramPaints) {
  std::unique_ptr<Texture> texture = Checker(Device(), 64);
  Device().SetProgramVariants(false);
  MixedFrame(Device(), texture.get());
  // The reference must be read before the second frame, which clears the target and paints over
  // it.
  Picture reference = Read(Device());
  Device().SetProgramVariants(true);
  MixedFrame(Device(), texture.get());
  Picture fast = Read(Device());
  ASSERT_EQ(fast.pixels.size(), reference.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < fast.pixels.size(); ++i) differing += fast.pixels[i] != reference.pixels[i];
  // No tolerance here: a specialised program has to give the same bits as the general one.
  EXPECT_EQ(differing, 0u);
  // Two blank pictures would be equal too. The point (300, 250) lies inside the backdrop, so it
  // must no longer have the clear colour.
  EXPECT_NE(reference.At(300, 250), 0xFF101820u) << "the backdrop was drawn";
}

TEST_F(GlDeviceTest, LitModelsUnderDifferentWorldMatricesShareOneDrawAndAreLitAsAlone) {
  std::unique_ptr<Texture> texture = Checker(Device(), 64);
  Begin();
  LitBox(Device(), -2, 1, texture.get());
  Picture alone = Read(Device());  // a read flushes: this box was one draw of its own
  Device().EndScene();
  Device().Present();
  // A new frame starts the draw counters afresh, so the counts below cover these two boxes and not
  // the one before.
  Begin();
  LitBox(Device(), -2, 1, texture.get());
  LitBox(Device(), 2, -1, texture.get());
  Picture both = Read(Device());
  EXPECT_EQ(Device().DrawCallsThisFrame(), 2u);
  // Two submitted draws with different world matrices reach GL as one, which works only if each
  // box's vertices have their own matrix applied.
  EXPECT_EQ(Device().GlDrawsThisFrame(), 1u);
  int worst = 0;
  // Only the upper left quarter is compared. The first box lies there, and the second lies in the
  // opposite quarter, so it cannot disturb the result.
  for (uint32_t y = 0; y < 432; ++y)
    for (uint32_t x = 0; x < 576; ++x) worst = std::max(worst, ColorDistance(alone.At(x, y), both.At(x, y)));
  EXPECT_LE(worst, 1) << "the first box as lit on its own";
  // The projection maps 11.52 by 8.64 units, 100 pixels to a unit with the centre at (576, 432).
  // The box at (2, -1) is therefore centred on (776, 532).
  EXPECT_NE(both.At(576 + 200, 432 + 100) & 0xFFFFFF, 0u) << "the second box where its matrix puts it";
}

struct SpriteDepthCase {
  const char* name;
  CompareFunc func;
  bool greenShows;  // red is drawn at depth 0 with writes, then green at depth 0 without
};

class SpriteDepthTest : public GlDeviceTest, public ::testing::WithParamInterface<SpriteDepthCase> {};

TEST_P(SpriteDepthTest, ASpriteAtDepthZeroWithoutWritesPassesOnlyWhatItsTestPasses) {
  Begin();
  Device().SetRenderState(RenderState::ZEnable, 1);
  Device().SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
  // This sprite writes depth, so the buffer holds 0 under the next one.
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFFFF0000, 0.0f);
  Device().SetRenderState(RenderState::ZWriteEnable, 0);
  Device().SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(GetParam().func));
  // The test now compares 0 with 0: less-equal and always pass, while less, greater and never
  // fail. A depth test may be left out for a sprite at depth 0 only under the functions that pass
  // here.
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFF00FF00, 0.0f);
  Device().SetRenderState(RenderState::ZWriteEnable, 1);
  EXPECT_EQ(Read(Device()).At(32, 32) & 0xFFFFFF, GetParam().greenShows ? 0x00FF00u : 0xFF0000u);
}

// The case name becomes part of the test name, where googletest accepts letters, digits and
// underscores, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Funcs, SpriteDepthTest,
                         ::testing::Values(SpriteDepthCase{"less_equal", CompareFunc::LessEqual, true},
                                           SpriteDepthCase{"always", CompareFunc::Always, true},
                                           SpriteDepthCase{"less", CompareFunc::Less, false},
                                           SpriteDepthCase{"greater", CompareFunc::Greater, false},
                                           SpriteDepthCase{"never", CompareFunc::Never, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two triangles of a pre-transformed quad from (0, 0) to (w, h) with texture coordinates 0 to 1 on a texture.
struct QuadBytes {
  ScreenVertex v[4];
  uint32_t idx[6] = {0, 1, 2, 3, 2, 1};
  QuadBytes(float w, float h, float z = 0, float rhw = 1, Color specular = 0) {
    v[0] = {0, 0, z, 1, 0xFFFFFFFF, specular, 0, 0};
    v[1] = {w, 0, z, 1, 0xFFFFFFFF, specular, 1, 0};
    // Only this corner takes the rhw argument and the others keep 1. Any other value makes the
    // corners differ, so texture coordinates no longer run evenly over the quad.
    v[2] = {0, h, z, rhw, 0xFFFFFFFF, specular, 0, 1};
    v[3] = {w, h, z, 1, 0xFFFFFFFF, specular, 1, 1};
  }
};

TEST_F(GlDeviceTest, DrawAnalysisFindsNearOneToOneSpritesDepthZeroAndBlackSpecular) {
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(Device().CreateTexture(256, 128, 0, &tex), kOk);
  DrawState state;
  state.ResetToDefaults(true);
  state.layout = VertexLayout::Screen;
  state.textures[0] = tex.get();
  struct Case {
    const char* name;
    QuadBytes quad;
    bool nearOneToOne, depthZero, noSpecular;
  };
  // The texture is 256 by 128. A width of 205 means 256 / 205 = 1.25 texels to a pixel and still
  // counts as near; a width of 128 means 2 and does not. The worse direction decides: at 256 by 60
  // the width is exact, but the height packs 128 / 60 = 2.13 texels into a pixel. Magnifying is no
  // obstacle, since it does not need the smaller levels.
  const Case cases[] = {
      {"texel_for_pixel", QuadBytes(256, 128), true, true, true},
      {"magnified", QuadBytes(1024, 512), true, true, true},
      {"a_fifth_smaller", QuadBytes(205, 103), true, true, true},
      {"half_size_needs_the_mips", QuadBytes(128, 64), false, true, true},
      {"squeezed_in_one_direction", QuadBytes(256, 60), false, true, true},
      {"not_at_depth_zero", QuadBytes(256, 128, 0.5f), true, false, true},
      {"projective", QuadBytes(256, 128, 0, 0.5f), false, true, true},
      {"specular_light", QuadBytes(256, 128, 0, 1, 0x00010000), true, true, false},
  };
  for (const Case& c : cases) {
    DrawFacts facts = AnalyseDraw(state, reinterpret_cast<const uint8_t*>(c.quad.v), sizeof c.quad.v, c.quad.idx, 6);
    EXPECT_EQ(facts.nearOneToOne, c.nearOneToOne) << c.name;
    EXPECT_EQ(facts.screenAtDepthZero, c.depthZero) << c.name;
    EXPECT_EQ(facts.noSpecular, c.noSpecular) << c.name;
  }
  state.textures[0] = nullptr;
  QuadBytes plain(256, 128);
  EXPECT_FALSE(AnalyseDraw(state, reinterpret_cast<const uint8_t*>(plain.v), sizeof plain.v, plain.idx, 6).nearOneToOne)
      << "nothing to sample";
  state.textures[0] = tex.get();
  state.layout = VertexLayout::Scene;
  // The bytes are the same as before and only the layout differs. Read as scene vertices they
  // carry no screen positions, so none of the three facts may be claimed.
  DrawFacts scene = AnalyseDraw(state, reinterpret_cast<const uint8_t*>(plain.v), sizeof plain.v, plain.idx, 6);
  EXPECT_FALSE(scene.nearOneToOne || scene.screenAtDepthZero || scene.noSpecular) << "scene vertices say nothing";
}

std::unique_ptr<Texture> FlatTexture(RenderDevice& d, uint32_t side, Color texel, Color corner) {
  std::unique_ptr<Texture> tex;
  EXPECT_EQ(d.CreateTexture(side, side, 1, &tex), kOk);
  std::vector<uint32_t> texels(side * side, texel);
  // A single texel differs, so a check for opaqueness that takes samples instead of reading the
  // whole level could miss it.
  texels[0] = corner;
  tex->SetLevel(0, texels.data());
  return tex;
}

TEST_F(GlDeviceTest, DrawAnalysisKnowsWhenEveryPixelLeavesTheStageWithAlphaOne) {
  auto opaque = FlatTexture(Device(), 8, 0xFF336699, 0xFF336699);
  auto holed = FlatTexture(Device(), 8, 0xFF336699, 0x00336699);  // one texel of alpha 0
  constexpr uint32_t kDisable = 1, kSelect1 = 2, kSelect2 = 3, kModulate = 4, kAdd = 7;
  constexpr uint32_t kDiffuse = 0, kTexture = 2, kSpecular = 4;
  struct Case {
    const char* name;
    Texture* texture;
    Color diffuse;  // of the last vertex; the others are opaque white
    uint32_t colorOp, alphaOp, arg1, arg2;
    bool alphaOne;
  };
  // With modulate, both factors must be 1: one vertex at 0xFE or one clear texel is enough to
  // spoil it. Select looks at its own argument alone. Adding to an opaque argument clamps at 1
  // whatever the other holds. A disabled colour op turns the whole stage off, so the vertex colour
  // passes through and the alpha op no longer counts. Without a texture, the texture argument
  // reads the vertex colour.
  const Case cases[] = {
      {"opaque_texture_times_opaque_colour", opaque.get(), 0xFFFFFFFF, kModulate, kModulate, kTexture, kDiffuse, true},
      {"one_clear_texel", holed.get(), 0xFFFFFFFF, kModulate, kModulate, kTexture, kDiffuse, false},
      {"one_translucent_vertex", opaque.get(), 0xFEFFFFFF, kModulate, kModulate, kTexture, kDiffuse, false},
      {"alpha_from_the_colour_alone", holed.get(), 0xFFFFFFFF, kModulate, kSelect2, kTexture, kDiffuse, true},
      {"alpha_from_the_texture_alone", holed.get(), 0xFFFFFFFF, kModulate, kSelect1, kTexture, kDiffuse, false},
      {"stage_off_keeps_the_colour", holed.get(), 0xFFFFFFFF, kDisable, kModulate, kTexture, kDiffuse, true},
      {"specular_alpha_is_not_known", opaque.get(), 0xFFFFFFFF, kModulate, kSelect1, kSpecular, kDiffuse, false},
      {"adding_one_opaque_argument", holed.get(), 0xFFFFFFFF, kModulate, kAdd, kTexture, kDiffuse, true},
      {"no_texture_reads_the_colour", nullptr, 0xFFFFFFFF, kModulate, kModulate, kTexture, kDiffuse, true},
      {"no_texture_translucent_colour", nullptr, 0x80FFFFFF, kModulate, kModulate, kTexture, kDiffuse, false},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults, so no op or argument leaks in from the one before.
    DrawState state;
    state.ResetToDefaults(true);
    state.layout = VertexLayout::Screen;
    state.textures[0] = c.texture;
    state.stageStates[0][Index(TextureStageState::ColorOp)] = c.colorOp;
    state.stageStates[0][Index(TextureStageState::AlphaOp)] = c.alphaOp;
    state.stageStates[0][Index(TextureStageState::AlphaArg1)] = c.arg1;
    state.stageStates[0][Index(TextureStageState::AlphaArg2)] = c.arg2;
    QuadBytes quad(8, 8);
    // The changed colour sits on the last vertex, so an analysis that stops at the first few would
    // miss it.
    quad.v[3].diffuse = c.diffuse;
    DrawFacts facts = AnalyseDraw(state, reinterpret_cast<const uint8_t*>(quad.v), sizeof quad.v, quad.idx, 6);
    EXPECT_EQ(facts.alphaOne, c.alphaOne) << c.name;
  }
}

// Blending and the alpha test are left out only where they cannot change a pixel: a clear texel still shows
// what lies under it, and a test that alpha 1 fails still cuts the whole sprite.
TEST_F(GlDeviceTest, OpaqueSpritesSkipOnlyTheBlendingAndAlphaTestsThatChangeNothing) {
  auto holed = FlatTexture(Device(), 8, 0xFF2080C0, 0x002080C0);
  auto opaque = FlatTexture(Device(), 8, 0xFF2080C0, 0xFF2080C0);
  // The red background is what shows wherever a sprite is blended away or cut.
  Begin(0xFFFF0000);
  Device().SetRenderState(RenderState::AlphaBlendEnable, 1);
  Device().SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  Device().SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  // Point sampling keeps texel borders sharp. At 8 pixels to a texel, (3, 3) falls in the clear
  // corner texel and (20, 20) in texel (2, 2), with no mixing between them.
  Device().SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
  Device().SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
  Device().SetTextureStageState(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::None));
  Device().SetTexture(0, holed.get());
  DrawScreenQuad(Device(), 0, 0, 64, 64, 0xFFFFFFFF);  // 8 pixels to a texel
  Device().SetTexture(0, opaque.get());
  DrawScreenQuad(Device(), 100, 0, 164, 64, 0xFFFFFFFF);
  Device().SetRenderState(RenderState::AlphaTestEnable, 1);
  Device().SetRenderState(RenderState::AlphaRef, 8);
  Device().SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::GreaterEqual));
  DrawScreenQuad(Device(), 200, 0, 264, 64, 0xFFFFFFFF);
  // Alpha 255 passes "at least 8" but fails "less than 8". Leaving the test out therefore depends
  // on its function and reference as well as on the sprite being opaque.
  Device().SetRenderState(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::Less));
  DrawScreenQuad(Device(), 300, 0, 364, 64, 0xFFFFFFFF);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(3, 3) & 0xFFFFFF, 0xFF0000u) << "the clear texel blends away";
  EXPECT_EQ(p.At(20, 20) & 0xFFFFFF, 0x2080C0u);
  EXPECT_EQ(p.At(103, 3) & 0xFFFFFF, 0x2080C0u) << "opaque: the texel itself";
  EXPECT_EQ(p.At(203, 3) & 0xFFFFFF, 0x2080C0u) << "a test alpha 1 passes";
  EXPECT_EQ(p.At(303, 3) & 0xFFFFFF, 0xFF0000u) << "a test alpha 1 fails";
}

TEST_F(GlDeviceTest, ASpriteNearOneToOneSamplesItsTopLevelAloneUnderTrilinearFiltering) {
  // One colour for each of the seven levels of a 64-texel texture, sides 64 down to 1, so the
  // colour of a pixel tells which level was sampled.
  const Color colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(Device().CreateTexture(64, 64, 0, &tex), kOk);
  for (uint32_t l = 0; l < tex->Levels(); ++l) {
    std::vector<uint32_t> texels((64 >> l) * (64 >> l), colours[l]);
    tex->SetLevel(l, texels.data());
  }
  Begin();
  Device().SetTexture(0, tex.get());
  Device().SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
  Device().SetTextureStageState(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::Linear));
  // 64 texels on 56 pixels is 1.14 to a pixel, a mip level of about 0.19. Plain trilinear
  // filtering would mix in about a fifth of the green level, so pure red proves that the top level
  // was used alone.
  DrawScreenQuad(Device(), 100, 100, 156, 156, 0xFFFFFFFF);  // 64 texels on 56 pixels
  Read(Device());  // its own draw: merged with the next, the pair would be filtered as the smaller asks
  // 64 texels on 16 pixels is 4 to a pixel, which is level 2, the blue one.
  DrawScreenQuad(Device(), 300, 300, 316, 316, 0xFFFFFFFF);  // a quarter: the mips as asked
  Picture p = Read(Device());
  EXPECT_EQ(p.At(128, 128) & 0xFFFFFF, 0xFF0000u) << std::hex << p.At(128, 128);
  EXPECT_EQ(p.At(308, 308) & 0xFFFFFF, 0x0000FFu) << std::hex << p.At(308, 308);
}

}  // namespace
}  // namespace trevox::test
