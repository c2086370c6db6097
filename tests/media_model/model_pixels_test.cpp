// A skinned, animated model drawn on the OpenGL device: its pixels move as the bones predict.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "media/animated_model.h"
#include "platform/offscreen/offscreen_gl.h"
#include "x_test_writer.h"

namespace trevox {
namespace {

constexpr int kSide = 64;
constexpr Color kBackground = 0xFF0000FF;

// The picture of the skinned strip at one animation phase; world units map to 8 pixels, x = 0 at
// column 16 and y = 0 at row 48.
std::vector<uint32_t> DrawStrip(RenderDevice& device, AnimatedModel& model, float phase) {
  device.Clear(true, true, false, kBackground, 1.0f, 0);
  device.BeginScene();
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetTransform(TransformType::View, MatrixIdentity());
  device.SetTransform(TransformType::Projection, MatrixOrthoLH(8, 8, 0, 10));
  device.SetTransform(World, MatrixTranslation(-2, -2, 5));
  EXPECT_EQ(model.Render(phase), kOk);
  device.EndScene();
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  EXPECT_EQ(device.ReadPixels(&pixels, &width, &height), kOk);
  EXPECT_EQ(width, static_cast<uint32_t>(kSide));
  EXPECT_EQ(height, static_cast<uint32_t>(kSide));
  return pixels;
}

bool Covered(const std::vector<uint32_t>& pixels, float x, float y) {
  int column = static_cast<int>(16 + 8 * x), row = static_cast<int>(48 - 8 * y);
  return pixels.at(static_cast<size_t>(row) * kSide + column) != kBackground;
}

TEST(ModelPixels, SkinnedStripBendsWithItsLowerBone) {
  OffscreenGl gl(kSide, kSide, "media_model_tests");
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 core context: " << gl.Error();
  AnimatedModel model(&gl.Device());
  ASSERT_EQ(model.Load(FixturePath("skinned_arm.x").c_str()), kOk);

  // Phase 0.25: the lower bone rests, the strip lies flat along y 0..1.
  std::vector<uint32_t> rest = DrawStrip(gl.Device(), model, 0.25f);
  EXPECT_TRUE(Covered(rest, 0.5f, 0.5f));
  EXPECT_TRUE(Covered(rest, 3.5f, 0.5f));
  EXPECT_FALSE(Covered(rest, 3.5f, 3.5f));
  EXPECT_FALSE(Covered(rest, 1.0f, 2.0f));

  // Phase 0.75: the lower bone is up by 3; its end follows it, the shared middle rises half way.
  std::vector<uint32_t> bent = DrawStrip(gl.Device(), model, 0.75f);
  EXPECT_TRUE(Covered(bent, 0.5f, 0.5f));
  EXPECT_FALSE(Covered(bent, 3.5f, 0.5f));
  EXPECT_TRUE(Covered(bent, 3.7f, 3.5f));
  EXPECT_TRUE(Covered(bent, 2.1f, 2.0f));
  EXPECT_FALSE(Covered(bent, 1.0f, 2.0f));
}

}  // namespace
}  // namespace trevox
