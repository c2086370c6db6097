// Device behaviour beyond single pixels: merged draws, state blocks, textures going away, bad input.
#include "gl_fixture.h"

namespace trevox::test {
namespace {

// What the bitmap text does per glyph: blending on, one sprite, blending off.
void DrawGlyphs(RenderDevice& d, int count, Texture* texture) {
  // Blending is switched off and on again between glyphs, so the state differs for a moment but is
  // the same at each draw. Merging the glyphs therefore depends on comparing state when drawing,
  // not on each call that sets it.
  for (int i = 0; i < count; ++i) {
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    d.SetTransform(World, Matrix{});
    d.SetTexture(0, texture);
    // Glyphs are 16 pixels wide and start every 20, which leaves a gap of 4: the first spans 10 to
    // 26 and the next begins at 30.
    DrawScreenQuad(d, 10.0f + 20 * i, 10, 26.0f + 20 * i, 30, 0xFFFFFFFF);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
  }
}

TEST_F(GlDeviceTest, MergesDrawsWithTheSameStateAndKeepsThePicture) {
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(Device().CreateTexture(1, 1, 1, &tex), kOk);
  uint32_t texel = 0xFF00FF00;
  tex->SetLevel(0, &texel);
  Device().Present();  // counters start from zero
  Begin();
  DrawGlyphs(Device(), 20, tex.get());
  // Counts the calls made by the caller, whether or not they have reached OpenGL.
  EXPECT_EQ(Device().DrawCallsThisFrame(), 20u);
  Picture p = Read(Device());
  // Checked after Read, since the picture can hold the glyphs only once the waiting draws have
  // been submitted. Twenty calls must have become one.
  EXPECT_EQ(Device().GlDrawsThisFrame(), 1u);
  for (int i = 0; i < 20; ++i) {
    // Column 18 is the middle of the first glyph and column 28 the middle of the gap after it, so
    // both lost and smeared glyphs show up.
    EXPECT_EQ(p.At(18 + 20 * i, 20) & 0xFFFFFF, 0x00FF00u) << "glyph " << i;
    EXPECT_EQ(p.At(28 + 20 * i, 20) & 0xFFFFFF, 0u) << "gap " << i;
  }
}

// The quads overlap on purpose, so the picture proves the order as well as the count.
TEST_F(GlDeviceTest, StateChangeBetweenDrawsSplitsTheBatchInOrder) {
  Device().Present();
  Begin();
  DrawScreenQuad(Device(), 0, 0, 100, 100, 0xFFFF0000);
  Device().SetRenderState(RenderState::AlphaBlendEnable, 1);
  Device().SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  Device().SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  DrawScreenQuad(Device(), 50, 0, 150, 100, 0xFF0000FF);
  Device().SetRenderState(RenderState::AlphaBlendEnable, 0);
  // Covers part of the blue quad, with blending off. Were it drawn before the blue one, the sample
  // at 130 would be green plus blue, 0x00FFFF.
  DrawScreenQuad(Device(), 120, 0, 200, 100, 0xFF00FF00);
  Picture p = Read(Device());
  EXPECT_EQ(Device().GlDrawsThisFrame(), 3u);
  EXPECT_EQ(p.At(25, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(p.At(75, 50) & 0xFFFFFF, 0xFF00FFu);   // added over the red
  EXPECT_EQ(p.At(130, 50) & 0xFFFFFF, 0x00FF00u);  // the last draw wins
}

// Particles: one small unlit quad per particle, each under its own world translation, added together.
TEST_F(GlDeviceTest, UnlitQuadsUnderDifferentWorldMatricesShareOneDrawAndLandInPlace) {
  GlRenderDevice& d = Device();
  d.Present();
  Begin();
  // One world unit is 100 pixels, so the quads are 20 pixels wide and x = -3, y = 1 lands at (276,
  // 332).
  d.SetTransform(TransformType::Projection, Ortho(11.52f, 8.64f, 0, 10));
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  d.SetVertexLayout(VertexLayout::Scene);
  const float s = 0.1f;
  SceneVertex quad[4] = {{{-s, s, 0}, {0, 0, -1}, 0xFF404040, 0, 0}, {{s, s, 0}, {0, 0, -1}, 0xFF404040, 1, 0},
                         {{-s, -s, 0}, {0, 0, -1}, 0xFF404040, 0, 1}, {{s, -s, 0}, {0, 0, -1}, 0xFF404040, 1, 1}};
  uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  const float xs[] = {-3, -1, 1, 1};  // the last two overlap and add up
  for (float x : xs) {
    // The matrix changes before each draw, yet one GL draw is expected for all four. Each quad
    // must keep the matrix that was set when it was drawn, or they would all land at the last
    // position.
    d.SetTransform(World, Translation(x, 1, 5));
    ASSERT_EQ(d.DrawIndexedTriangles(4, 2, idx, quad, sizeof(SceneVertex)), kOk);
  }
  Picture p = Read(d);
  EXPECT_EQ(d.GlDrawsThisFrame(), 1u);
  EXPECT_EQ(d.DrawCallsThisFrame(), 4u);
  EXPECT_LE(ColorDistance(p.At(576 - 300, 432 - 100), 0xFF404040), 1);
  EXPECT_LE(ColorDistance(p.At(576 - 100, 432 - 100), 0xFF404040), 1);
  // Two quads of 0x40 lie here, and adding them gives 0x80. A quad lost in merging would leave
  // 0x40.
  EXPECT_LE(ColorDistance(p.At(576 + 100, 432 - 100), 0xFF808080), 1);
  EXPECT_EQ(p.At(576, 432 - 100) & 0xFFFFFF, 0u);
}

TEST_F(GlDeviceTest, StateBlockRecordsWithoutChangingTheDeviceAndReplays) {
  RenderDevice& d = Device();
  ASSERT_EQ(d.BeginStateBlock(), kOk);
  // A second begin is refused but must not end the recording already running; the states set below
  // still belong to it.
  EXPECT_EQ(d.BeginStateBlock(), kInvalidCall);
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  d.SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
  StateBlockId additive = 0;
  ASSERT_EQ(d.EndStateBlock(&additive), kOk);
  // While recording, the setters go into the block alone, so the device still reports its
  // defaults.
  EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(d.GetTextureStageState(0, TextureStageState::MagFilter), static_cast<uint32_t>(TextureFilter::Point));

  // Begin leaves blending and filters alone, so what is checked next comes from the block.
  Begin(0xFF404040);
  ASSERT_EQ(d.ApplyStateBlock(additive), kOk);
  EXPECT_EQ(d.GetRenderState(RenderState::DestBlend), static_cast<uint32_t>(Blend::One));
  EXPECT_EQ(d.GetTextureStageState(0, TextureStageState::MagFilter), static_cast<uint32_t>(TextureFilter::Linear));
  DrawScreenQuad(d, 0, 0, 64, 64, 0xFF202020);
  // 0x20 added to the background's 0x40 gives 0x60, which shows that the replayed blending reaches
  // the drawing and not just the getters.
  EXPECT_LE(ColorDistance(Read(d).At(32, 32), 0xFF606060), 1);
  EXPECT_EQ(d.DeleteStateBlock(additive), kOk);
  // The id is dead once deleted.
  EXPECT_EQ(d.ApplyStateBlock(additive), kInvalidCall);
}

TEST_F(GlDeviceTest, CaptureRefreshesTheRecordedValues) {
  RenderDevice& d = Device();
  d.BeginStateBlock();
  // Recording fixes which states the block covers; their values can be replaced later by a
  // capture.
  d.SetRenderState(RenderState::ZEnable, 0);
  d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  StateBlockId saved = 0;
  d.EndStateBlock(&saved);
  d.SetRenderState(RenderState::ZEnable, 1);
  // Three cull modes are used so the source of the final value is clear: None was recorded, CW is
  // captured, and CCW is current just before the block is applied.
  d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CW));
  // Fog was never recorded, so the capture must not pick this up. If it did, applying the block
  // would turn fog back on.
  d.SetRenderState(RenderState::FogEnable, 1);
  ASSERT_EQ(d.CaptureStateBlock(saved), kOk);
  d.SetRenderState(RenderState::ZEnable, 0);
  d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
  d.SetRenderState(RenderState::FogEnable, 0);
  ASSERT_EQ(d.ApplyStateBlock(saved), kOk);
  EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 1u);
  EXPECT_EQ(d.GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::CW));
  EXPECT_EQ(d.GetRenderState(RenderState::FogEnable), 0u) << "a state outside the block stays as it is";
  // An id that was never handed out is refused.
  EXPECT_EQ(d.CaptureStateBlock(saved + 100), kInvalidCall);
}

TEST_F(GlDeviceTest, DestroyedTextureIsUnboundAndPendingDrawsKeepIt) {
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(Device().CreateTexture(1, 1, 1, &tex), kOk);
  uint32_t texel = 0xFFFF00FF;
  tex->SetLevel(0, &texel);
  Begin();
  Device().SetTexture(0, tex.get());
  // This draw may still be waiting when the texture is destroyed below, so it has to keep the
  // texture's contents usable until Read submits it.
  DrawScreenQuad(Device(), 0, 0, 32, 32, 0xFFFFFFFF);
  tex.reset();
  // Destroying a bound texture clears the stage, so the device holds no dangling pointer.
  EXPECT_EQ(Device().GetTexture(0), nullptr);
  // Cyan is chosen to tell the outcomes apart: if the magenta texture were still applied, the
  // product would be blue, 0x0000FF.
  DrawScreenQuad(Device(), 32, 0, 64, 32, 0xFF00FFFF);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(16, 16) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(p.At(48, 16) & 0xFFFFFF, 0x00FFFFu) << "untextured after the texture went";
}

TEST_F(GlDeviceTest, RejectsBadInput) {
  RenderDevice& d = Device();
  std::unique_ptr<Texture> tex;
  EXPECT_EQ(d.CreateTexture(0, 16, 1, &tex), kInvalidCall);
  EXPECT_EQ(d.CreateTexture(16, 16, 6, &tex), kInvalidCall);  // a 16 x 16 chain has five levels
  EXPECT_EQ(d.CreateTexture(1u << 20, 16, 1, &tex), kInvalidCall);
  // A refused creation leaves the caller's pointer empty.
  EXPECT_EQ(tex, nullptr);
  d.SetVertexLayout(VertexLayout::Scene);
  SceneVertex v[3] = {};
  // With three vertices the highest valid index is 2.
  uint16_t bad[3] = {0, 1, 3};
  EXPECT_EQ(d.DrawIndexedTriangles(3, 1, bad, v, sizeof(SceneVertex)), kInvalidCall);
  EXPECT_EQ(d.DrawTriangles(1, nullptr, sizeof(SceneVertex)), kInvalidCall);
  // The stride is smaller than the vertex of the current layout, so vertices would overlap.
  EXPECT_EQ(d.DrawTriangles(1, v, sizeof(SceneVertex) - 4), kInvalidCall);
  // Stages run from 0 to kMaxTextureStages - 1.
  EXPECT_EQ(d.SetTextureStageState(kMaxTextureStages, TextureStageState::ColorOp, 1), kInvalidCall);
  // This test does not call Begin, so no scene is open yet.
  EXPECT_EQ(d.EndScene(), kInvalidCall);
  EXPECT_EQ(d.BeginScene(), kOk);
  EXPECT_EQ(d.BeginScene(), kInvalidCall);
  // The refused second begin leaves the first scene open, and one end closes it.
  EXPECT_EQ(d.EndScene(), kOk);
}

TEST_F(GlDeviceTest, UnlitMeshIsWhiteAndSceneVerticesKeepTheirColour) {
  Begin();
  RenderDevice& d = Device();
  d.SetTransform(TransformType::Projection, Ortho(11.52f, 8.64f, 0, 10));
  d.SetTransform(World, Translation(0, 0, 1));
  d.SetVertexLayout(VertexLayout::Mesh);
  // Mesh vertices carry weights, a normal and texture coordinates but no colour, so unlit they
  // come out white.
  MeshVertex mesh[3] = {{{-1, -1, 0}, {}, {0, 0, -1}, 0, 0}, {{-1, 1, 0}, {}, {0, 0, -1}, 0, 0},
                        {{1, -1, 0}, {}, {0, 0, -1}, 0, 0}};
  ASSERT_EQ(d.DrawTriangles(1, mesh, sizeof(MeshVertex)), kOk);
  d.SetVertexLayout(VertexLayout::Scene);
  SceneVertex scene[3] = {{{2, -1, 0}, {0, 0, -1}, 0xFF3366CC, 0, 0}, {{2, 1, 0}, {0, 0, -1}, 0xFF3366CC, 0, 0},
                          {{4, -1, 0}, {0, 0, -1}, 0xFF3366CC, 0, 0}};
  ASSERT_EQ(d.DrawTriangles(1, scene, sizeof(SceneVertex)), kOk);
  Picture p = Read(d);
  // This pixel is world (-0.6, -0.4), inside the mesh triangle; the next is (2.4, -0.4), inside
  // the scene one.
  EXPECT_EQ(p.At(576 - 60, 432 + 40) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(p.At(576 + 240, 432 + 40) & 0xFFFFFF, 0x3366CCu);
}

TEST_F(GlDeviceTest, TextureStageOpsCombineTextureAndDiffuse) {
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(Device().CreateTexture(1, 1, 1, &tex), kOk);
  // The channels differ from each other and from the diffuse 0x804040, so the five operations can
  // be told apart, apart from SelectArg2 and Disable, which both give the diffuse colour.
  uint32_t texel = 0x80FF8040;
  tex->SetLevel(0, &texel);
  struct Case {
    TextureOp colorOp;
    Color expected;
  } cases[] = {{TextureOp::Modulate, 0xFF802010}, {TextureOp::SelectArg1, 0xFFFF8040},
               {TextureOp::SelectArg2, 0xFF804040}, {TextureOp::Disable, 0xFF804040},
               {TextureOp::Add, 0xFFFFC080}};
  Begin();
  Device().SetTexture(0, tex.get());
  for (size_t i = 0; i < std::size(cases); ++i) {
    Device().SetTextureStageState(0, TextureStageState::ColorOp, static_cast<uint32_t>(cases[i].colorOp));
    // Each operation gets its own column 40 pixels wide, sampled in the middle, so one read at the
    // end checks them all.
    DrawScreenQuad(Device(), 40.0f * i, 0, 40.0f * i + 40, 40, 0xFF804040);
  }
  Picture p = Read(Device());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_LE(ColorDistance(p.At(40 * i + 20, 20), cases[i].expected), 1)
        << "op " << static_cast<int>(cases[i].colorOp) << std::hex << " got " << p.At(40 * i + 20, 20);
}

TEST_F(GlDeviceTest, ReportsWhatTheHostSaysAboutTheDevice) {
  DeviceState level = DeviceState::Lost;
  int presents = 0;
  std::vector<bool> vsyncs;
  GlDeviceHost host;
  host.drawableSize = [](uint32_t* w, uint32_t* h) { *w = 640, *h = 480; };
  host.present = [&] { ++presents; };
  host.setVsync = [&](bool on) { vsyncs.push_back(on); };
  // Captured by reference, so changing level below changes what the device is told.
  host.cooperativeLevel = [&] { return level; };
  PresentParams params;
  params.vsync = false;
  auto device = CreateGlRenderDevice(host, params);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceState::Lost);
  EXPECT_EQ(device->GetRenderState(RenderState::ZFunc), static_cast<uint32_t>(CompareFunc::LessEqual))
      << "created lost, the device still starts from the default states";
  // The parameters name no size here; the width comes from drawableSize.
  EXPECT_EQ(device->Presentation().backBufferWidth, 640u);
  params.vsync = true;
  // While the host reports the device lost, a reset is refused and must not pass the new vsync
  // setting on.
  EXPECT_EQ(device->Reset(params), kDeviceLost);
  level = DeviceState::CanReset;
  EXPECT_EQ(device->Reset(params), kOk);
  // One entry from creation and one from the successful reset; an entry from the refused reset
  // would make three.
  EXPECT_EQ(vsyncs, (std::vector<bool>{false, true}));
  device->Present();
  EXPECT_EQ(presents, 1);
}

TEST_F(GlDeviceTest, TextureOutlivingItsDeviceRefusesUploadsAndGoesQuietly) {
  GlDeviceHost host;
  // The other callbacks are left unset, so creation must manage without them.
  host.drawableSize = [](uint32_t* w, uint32_t* h) { *w = 64, *h = 64; };
  auto device = CreateGlRenderDevice(host);
  ASSERT_NE(device, nullptr);
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, &tex), kOk);
  // The device goes first, leaving the texture without an owner to upload through.
  device.reset();
  std::vector<uint32_t> texels(16, 0xFFFFFFFF);
  EXPECT_EQ(tex->SetLevel(0, texels.data()), kInvalidCall);
  // The size is still answered after the device has gone.
  EXPECT_EQ(tex->Width(), 4u);
  // Released here, so destroying a texture without its device is part of the test.
  tex.reset();
}

TEST_F(GlDeviceTest, ReadPixelsIsArgbFromTheTop) {
  Begin(0xFF102030);
  // A single pixel in the top left corner. OpenGL counts rows from the bottom, so unturned rows
  // would put it in row 863, and three different bytes reveal swapped channels.
  DrawScreenQuad(Device(), 0, 0, 1, 1, 0xFFABCDEF);
  Picture p = Read(Device());
  EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xABCDEFu);
  EXPECT_EQ(p.At(0, 1) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(p.At(1151, 863) & 0xFFFFFF, 0x102030u);
}

}  // namespace
}  // namespace trevox::test
