// A frame of many triangles is drawn in several flushes behind a bounded number of fences, and looks the same.
#include "gl_fixture.h"

#include "platform/gl/gl_queue_limit.h"

namespace trevox::test {
namespace {

TEST_F(GlDeviceTest, QueueLimitPlacesAFencePerBatchOfTrianglesAndWaitsPastTheLimit) {
  GlQueueLimit limit(100, 2);
  struct Step {
    size_t triangles, fences;
  };
  const Step steps[] = {{99, 0}, {1, 1}, {50, 1}, {60, 2}, {100, 2}, {1000, 2}, {0, 2}};
  for (const Step& s : steps) {
    limit.Submitted(s.triangles);
    EXPECT_EQ(limit.FencesOutstanding(), s.fences) << "after " << s.triangles;
  }
}

TEST_F(GlDeviceTest, AFrameOfManyTrianglesKeepsFewFencesOutstandingAndEveryTriangleLands) {
  GlRenderDevice& d = Device();
  d.Present();
  Begin();
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  d.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::One));
  // Twelve one-pixel quads on each of 512 x 4 pixels, 49 152 triangles: several GL draws and many fences' worth.
  const int columns = 512, rows = 4, layers = 12;
  static_assert(columns * rows * layers * 2 > 4 * GlRenderDevice::kTrianglesPerFence * GlRenderDevice::kFencesAhead);
  for (int layer = 0; layer < layers; ++layer)
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        DrawScreenQuad(d, 10.0f + x, 10.0f + y, 11.0f + x, 11.0f + y, 0xFF101010);
  EXPECT_GE(d.GlDrawsThisFrame(), 3u);
  EXPECT_GE(d.QueueFencesOutstanding(), 1u);
  EXPECT_LE(d.QueueFencesOutstanding(), GlRenderDevice::kFencesAhead);
  Picture p = Read(d);
  int wrong = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) wrong += (p.At(10 + x, 10 + y) & 0xFFFFFF) != 0xC0C0C0u;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(p.At(10 + columns, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(p.At(10, 10 + rows) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace trevox::test
