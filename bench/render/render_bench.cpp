// Benchmarks of the OpenGL render device: bitmap text glyph by glyph, particles, lit models, one frame each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/math3d.h"
#include "platform/offscreen/offscreen_gl.h"

namespace trevox {
namespace {

// A small offscreen window: the cost measured is the device's, not the rasteriser's.
class Context {
 public:
  // Null when the window or its context could not be set up; the benchmarks test for it and skip
  // with an error.
  RenderDevice* Device() { return gl_.Ok() ? &gl_.Device() : nullptr; }

 private:
  OffscreenGl gl_{256, 192, "render_bench"};
};

// Built on the first call and kept until the process ends, so the three benchmarks share one
// window and one device. Render states left by one are still set when the next begins, which is
// why each sets up what it depends on.
Context& Shared() {
  static Context context;
  return context;
}

std::unique_ptr<Texture> WhiteTexture(RenderDevice& d) {
  std::unique_ptr<Texture> t;
  d.CreateTexture(16, 16, 0, &t);
  // Each level halves the side, 16, 8, 4, 2, 1, and all are filled, so sampling gives white
  // whichever level is picked.
  for (uint32_t l = 0; l < t->Levels(); ++l) {
    std::vector<uint32_t> texels((16 >> l) * (16 >> l), 0xFFFFFFFF);
    t->SetLevel(l, texels.data());
  }
  return t;
}

// Closes the running scene and opens the next, so it needs a scene already open and leaves one
// open. Callers therefore call BeginScene once before their loop and EndScene once after it.
void Frame(RenderDevice& d) {
  d.EndScene();
  d.Present();
  d.Clear(true, true, false, 0, 1.0f, 0);
  d.BeginScene();
}

// What the bitmap text does for each glyph: blending on, the sprite's state switches, one quad, blending off.
void BM_BitmapTextGlyphs(benchmark::State& state) {
  RenderDevice* d = Shared().Device();
  if (!d) return state.SkipWithError("no OpenGL 3.3 context");
  auto texture = WhiteTexture(*d);
  const int glyphs = static_cast<int>(state.range(0));
  d->BeginScene();
  for (auto _ : state) {
    for (int i = 0; i < glyphs; ++i) {
      // Forty glyphs to a row in cells of 6 x 8 pixels: glyph 45 lands at x = 30, y = 8. Even 400
      // glyphs fill just ten rows, 80 pixels, and stay inside the 256 x 192 window.
      float x = static_cast<float>(i % 40) * 6, y = static_cast<float>(i / 40) * 8;
      ScreenVertex v[6] = {{x, y, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {x + 5, y, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                           {x, y + 7, 0, 1, 0xFFFFFFFF, 0, 0, 1}, {x + 5, y + 7, 0, 1, 0xFFFFFFFF, 0, 1, 1},
                           {x, y + 7, 0, 1, 0xFFFFFFFF, 0, 0, 1}, {x + 5, y, 0, 1, 0xFFFFFFFF, 0, 1, 0}};
      // The states are switched on and off again inside the glyph loop on purpose: that traffic is
      // the cost being measured. Moving it outside the loop would turn this into a benchmark of
      // plain quads.
      d->SetRenderState(RenderState::AlphaBlendEnable, 1);
      d->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
      d->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
      d->SetTransform(TransformType::World0, Matrix{});
      d->SetTexture(0, texture.get());
      d->SetRenderState(RenderState::Lighting, 0);
      d->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
      d->SetRenderState(RenderState::MultisampleAntialias, 0);
      d->SetVertexLayout(VertexLayout::Screen);
      d->DrawTriangles(2, v, sizeof(ScreenVertex));
      d->SetRenderState(RenderState::MultisampleAntialias, 1);
      d->SetRenderState(RenderState::Lighting, 1);
      d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    }
    Frame(*d);
  }
  d->EndScene();
  // Items are glyphs, not frames, so the rates for 100 and 400 can be compared directly.
  state.SetItemsProcessed(state.iterations() * glyphs);
}
BENCHMARK(BM_BitmapTextGlyphs)->Arg(100)->Arg(400);

// Particles: one indexed quad per particle under its own world translation, additive.
void BM_Particles(benchmark::State& state) {
  RenderDevice* d = Shared().Device();
  if (!d) return state.SkipWithError("no OpenGL 3.3 context");
  auto texture = WhiteTexture(*d);
  const int count = static_cast<int>(state.range(0));
  SceneVertex quad[4] = {{{-1, 1, 0}, {0, 0, -1}, 0xFF804020, 0, 0}, {{1, 1, 0}, {0, 0, -1}, 0xFF804020, 1, 0},
                         {{-1, -1, 0}, {0, 0, -1}, 0xFF804020, 0, 1}, {{1, -1, 0}, {0, 0, -1}, 0xFF804020, 1, 1}};
  // Two triangles sharing the edge between corners 1 and 2. The second runs 3, 2, 1 to keep the
  // winding of the first, so culling treats both alike.
  uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  d->BeginScene();
  for (auto _ : state) {
    d->SetRenderState(RenderState::Lighting, 0);
    d->SetRenderState(RenderState::ColorVertex, 1);
    d->SetRenderState(RenderState::ZWriteEnable, 0);
    d->SetVertexLayout(VertexLayout::Scene);
    d->SetTexture(0, texture.get());
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // One plus One adds each particle to what is already there. With depth writes off as well, no
    // particle hides a later one and their drawing order doesn't matter.
    d->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    d->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
    for (int i = 0; i < count; ++i) {
      // Places the particles on an ellipse 40 wide and 30 high to each side of the centre, at
      // depth 55. A step of 0.1 radian makes a turn in about 63 particles, so 200 go round roughly
      // three times and overlap.
      d->SetTransform(TransformType::World0, MatrixTranslation(std::sin(i * 0.1f) * 40, std::cos(i * 0.1f) * 30, 55));
      d->DrawIndexedTriangles(4, 2, idx, quad, sizeof(SceneVertex));
    }
    // Blending and depth writes are put back because BM_LitMeshes uses the same device and sets
    // neither.
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(RenderState::ZWriteEnable, 1);
    Frame(*d);
  }
  d->EndScene();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Particles)->Arg(200)->Arg(1000);

// Lit models: every draw has its own world matrix and cannot be merged.
void BM_LitMeshes(benchmark::State& state) {
  RenderDevice* d = Shared().Device();
  if (!d) return state.SkipWithError("no OpenGL 3.3 context");
  const int count = static_cast<int>(state.range(0));
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  for (int i = 0; i < 100; ++i) {
    // 100 steps of 0.0628 come to 6.28, just short of a full turn, so the last point doesn't fall
    // on the first.
    float a = i * 0.0628f;
    vertices.push_back({{std::cos(a), std::sin(a), 0}, {}, {std::cos(a), std::sin(a), -1}, 0, 0});
  }
  // A fan around vertex 0: (0, 1, 2), (0, 2, 3) up to (0, 98, 99), which is 98 triangles from 294
  // indices.
  for (uint16_t i = 1; i + 1 < 100; ++i) indices.insert(indices.end(), {0, i, static_cast<uint16_t>(i + 1)});
  Material material;
  material.diffuse = {0.8f, 0.6f, 0.4f, 1};
  material.specular = {1, 1, 1, 1};
  material.power = 20;
  Light light;
  light.direction = {0.6f, -0.6f, 0.5f};
  light.diffuse = {1, 1, 1, 1};
  light.specular = {0.5f, 0.5f, 0.5f, 1};
  d->BeginScene();
  for (auto _ : state) {
    d->SetRenderState(RenderState::Lighting, 1);
    d->SetRenderState(RenderState::SpecularEnable, 1);
    d->SetLight(0, light);
    d->LightEnable(0, true);
    d->SetMaterial(material);
    d->SetVertexLayout(VertexLayout::Mesh);
    for (int i = 0; i < count; ++i) {
      // Twenty discs to a row, one unit apart: disc 45 goes to x = 5, y = 2. Their radius is 1, so
      // neighbours overlap at the same depth.
      d->SetTransform(TransformType::World0, MatrixTranslation(static_cast<float>(i % 20), static_cast<float>(i / 20), 65));
      d->DrawIndexedTriangles(static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(indices.size() / 3),
                              indices.data(), vertices.data(), sizeof(MeshVertex));
    }
    Frame(*d);
  }
  d->EndScene();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LitMeshes)->Arg(100)->Arg(300);

}  // namespace
}  // namespace trevox
