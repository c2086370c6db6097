// The recording device keeps every call with the state it was made in and tracks state like the real device.
#include <gtest/gtest.h>

#include "platform/recording/null_render_device.h"
#include "platform/recording/recording_render_device.h"

namespace trevox {
namespace {

// Drives two render devices through the calls a renderer makes and checks what they remember.
// RecordingRenderDevice keeps its calls, and a draw's record holds the state of that moment with
// copies of the vertices and indices; NullRenderDevice keeps the states and counts draws. Both
// answer bad input with kInvalidCall, leave refused draws out of the frame's count and start that
// count again at Present().
TEST(RecordingRenderDevice, KeepsDrawsWithTheirStateAndVertices) {
  RecordingRenderDevice d;
  Matrix world;
  world.m[3][0] = 7;
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(d.CreateTexture(8, 4, 0, &tex), kOk);
  d.SetTransform(World, world);
  d.SetTexture(0, tex.get());
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetVertexLayout(VertexLayout::Scene);
  // Just the first and last vertices hold values, so the copy is checked at both ends.
  SceneVertex v[4] = {{{1, 2, 3}, {0, 0, -1}, 0xFF112233, 0.5f, 0.25f}, {}, {}, {{4, 5, 6}, {}, 0, 0, 0}};
  uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  ASSERT_EQ(d.DrawIndexedTriangles(4, 2, idx, v, sizeof(SceneVertex)), kOk);
  // Changed after the first draw: that record must still say 1 while the second says 0, which a
  // shared reference to the live state could not give.
  d.SetRenderState(RenderState::AlphaBlendEnable, 0);
  ASSERT_EQ(d.DrawTriangles(1, v, sizeof(SceneVertex)), kOk);

  auto draws = d.Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(d.DrawCallsThisFrame(), 2u);
  const RecordedCall& first = *draws[0];
  EXPECT_EQ(first.kind, CallKind::DrawIndexedTriangles);
  EXPECT_EQ(first.triangleCount, 2u);
  EXPECT_EQ(first.indices, std::vector<uint16_t>(idx, idx + 6));
  auto copied = first.VerticesAs<SceneVertex>();
  ASSERT_EQ(copied.size(), 4u);
  EXPECT_EQ(copied[0].diffuse, 0xFF112233u);
  EXPECT_EQ(copied[3].position.z, 6.0f);
  EXPECT_EQ(first.state->Get(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(first.state->Get(World).m[3][0], 7.0f);
  EXPECT_EQ(first.state->textures[0], tex.get());
  EXPECT_EQ(draws[1]->state->Get(RenderState::AlphaBlendEnable), 0u);
  // Plain triangles take three vertices each, so one triangle records 3 of the 4 in v.
  EXPECT_EQ(draws[1]->vertexCount, 3u);
  d.Present();
  EXPECT_EQ(d.DrawCallsThisFrame(), 0u);
}

TEST(RecordingRenderDevice, TracksStateForTheGetCalls) {
  RecordingRenderDevice d;
  EXPECT_EQ(d.GetRenderState(RenderState::ZFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
  EXPECT_EQ(d.GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::CCW));
  EXPECT_EQ(d.GetTextureStageState(0, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Modulate));
  EXPECT_EQ(d.GetTextureStageState(1, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Disable));
  Material m;
  m.diffuse = {0.5f, 0.25f, 1, 1};
  m.power = 12;
  d.SetMaterial(m);
  Material back;
  ASSERT_EQ(d.GetMaterial(&back), kOk);
  EXPECT_EQ(back.diffuse.g, 0.25f);
  EXPECT_EQ(back.power, 12.0f);
  d.SetRenderState(RenderState::Lighting, 0);
  EXPECT_EQ(d.GetRenderState(RenderState::Lighting), 0u);
  // Light indices end at kMaxLights - 1. The refused call is still recorded, with its result, and
  // calls.back() finds it as long as no other call comes between.
  EXPECT_EQ(d.SetLight(kMaxLights, Light{}), kInvalidCall);
  EXPECT_EQ(d.calls.back().result, kInvalidCall);
  PresentParams params;
  params.backBufferWidth = 800;
  params.backBufferHeight = 600;
  ASSERT_EQ(d.Reset(params), kOk);
  EXPECT_EQ(d.GetRenderState(RenderState::Lighting), 1u) << "a reset returns to the defaults";
  EXPECT_EQ(d.Presentation().backBufferWidth, 800u);
}

TEST(RecordingRenderDevice, StateBlocksFollowTheDeviceRules) {
  RecordingRenderDevice d;
  d.BeginStateBlock();
  // Between begin and end, settings go into the block and not to the device, so ZEnable keeps its
  // default of 1.
  d.SetRenderState(RenderState::ZEnable, 0);
  d.SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
  StateBlockId drawing = 0;
  ASSERT_EQ(d.EndStateBlock(&drawing), kOk);
  EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 1u) << "recording leaves the device as it was";
  d.SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Anisotropic));
  ASSERT_EQ(d.ApplyStateBlock(drawing), kOk);
  EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 0u);
  EXPECT_EQ(d.GetTextureStageState(0, TextureStageState::MinFilter), static_cast<uint32_t>(TextureFilter::Point));
  d.SetRenderState(RenderState::ZEnable, 1);
  // Capture refreshes the states already in the block from the device: the stored ZEnable goes
  // from 0 to 1, which the next apply brings back.
  ASSERT_EQ(d.CaptureStateBlock(drawing), kOk);
  d.SetRenderState(RenderState::ZEnable, 0);
  d.ApplyStateBlock(drawing);
  EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 1u);
  // Has to come before the refused apply below, which is a call of the same kind.
  EXPECT_EQ(d.Count(CallKind::ApplyStateBlock), 2u);
  EXPECT_EQ(d.ApplyStateBlock(drawing + 1), kInvalidCall);
}

TEST(RecordingRenderDevice, TexturesHoldTheirLevelsInMemory) {
  RecordingRenderDevice d;
  std::unique_ptr<Texture> tex;
  ASSERT_EQ(d.CreateTexture(4, 2, 0, &tex), kOk);
  // 4 x 2 halves to 2 x 1 and then 1 x 1, each side stopping at 1: three levels, the second with
  // two texels.
  ASSERT_EQ(tex->Levels(), 3u);
  uint32_t level1[2] = {0xFF000001, 0xFF000002};
  ASSERT_EQ(tex->SetLevel(1, level1), kOk);
  EXPECT_EQ(tex->SetLevel(3, level1), kInvalidCall);
  auto& rec = static_cast<RecordingTexture&>(*tex);
  EXPECT_EQ(rec.LevelTexels(1), std::vector<uint32_t>(level1, level1 + 2));
  EXPECT_EQ(rec.LevelTexels(2).size(), 1u);
  // A 4 x 4 texture has three levels at most, so four are refused, and the failed call empties
  // tex. That frees the earlier texture, so rec must not be used from here on.
  EXPECT_EQ(d.CreateTexture(4, 4, 4, &tex), kInvalidCall);
  EXPECT_EQ(tex, nullptr);
}

TEST(RecordingRenderDevice, RejectsIndicesPastTheVertices) {
  RecordingRenderDevice d;
  d.SetVertexLayout(VertexLayout::Screen);
  ScreenVertex v[3] = {};
  uint16_t idx[3] = {0, 1, 3};
  EXPECT_EQ(d.DrawIndexedTriangles(3, 1, idx, v, sizeof(ScreenVertex)), kInvalidCall);
  // The refused draw may be absent from the list or kept with its error; the frame's count ignores
  // it either way.
  EXPECT_TRUE(d.Draws().empty() || d.Draws().back()->result == kInvalidCall);
  EXPECT_EQ(d.DrawCallsThisFrame(), 0u);
}

}  // namespace
}  // namespace trevox

namespace trevox {
namespace {

TEST(NullRenderDevice, KeepsTheStatesCountsDrawsAndRefusesWhatTheOthersRefuse) {
  NullRenderDevice d(PresentParams{320, 200});
  EXPECT_EQ(d.GetRenderState(RenderState::ZWriteEnable), 1u) << "the defaults of a fresh device";
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 1u);
  Matrix m = MatrixTranslation(1, 2, 3);
  d.SetTransform(World, m);
  Matrix back;
  ASSERT_EQ(d.GetTransform(World, &back), kOk);
  EXPECT_EQ(back.m[3][1], 2.0f);
  std::unique_ptr<Texture> t;
  ASSERT_EQ(d.CreateTexture(64, 16, 0, &t), kOk);
  // The longer side sets the chain: 64 down to 1 takes seven levels, so nine are refused below.
  EXPECT_EQ(t->Levels(), 7u);
  EXPECT_EQ(d.CreateTexture(64, 16, 9, &t), kInvalidCall);
  ASSERT_EQ(d.CreateTexture(8, 8, 1, &t), kOk);
  d.SetTexture(0, t.get());
  EXPECT_EQ(d.GetTexture(0), t.get());
  d.SetVertexLayout(VertexLayout::Scene);
  SceneVertex v[3] = {};
  uint16_t good[3] = {0, 1, 2}, bad[3] = {0, 1, 3};
  EXPECT_EQ(d.DrawIndexedTriangles(3, 1, good, v, sizeof(SceneVertex)), kOk);
  EXPECT_EQ(d.DrawIndexedTriangles(3, 1, bad, v, sizeof(SceneVertex)), kInvalidCall);
  // A stride four bytes short of the vertex is refused, which leaves one good draw in the count.
  EXPECT_EQ(d.DrawTriangles(1, v, sizeof(SceneVertex) - 4), kInvalidCall);
  EXPECT_EQ(d.DrawCallsThisFrame(), 1u);
  d.Present();
  EXPECT_EQ(d.DrawCallsThisFrame(), 0u);
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  ASSERT_EQ(d.ReadPixels(&pixels, &w, &h), kOk);
  EXPECT_EQ(w * h, 320u * 200u);
  EXPECT_EQ(pixels.size(), 320u * 200u);
}

}  // namespace
}  // namespace trevox
