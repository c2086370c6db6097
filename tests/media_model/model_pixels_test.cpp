// A skinned, animated model drawn on the OpenGL device: its pixels move as the bones predict.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "media/animated_model.h"
#include "platform/gl/gl_render_device.h"
#include "x_test_writer.h"

namespace trevox {
namespace {

constexpr int kSide = 64;
constexpr Color kBackground = 0xFF0000FF;

class OffscreenGl {
 public:
  OffscreenGl() {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("media_model_tests", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) return;
    GlDeviceHost host;
    SDL_Window* w = window_;
    host.drawableSize = [w](uint32_t* width, uint32_t* height) {
      int iw = 0, ih = 0;
      SDL_GL_GetDrawableSize(w, &iw, &ih);
      *width = static_cast<uint32_t>(iw);
      *height = static_cast<uint32_t>(ih);
    };
    host.present = [w] { SDL_GL_SwapWindow(w); };
    host.vsync = false;
    device = CreateGlRenderDevice(host);
  }
  ~OffscreenGl() {
    device.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::unique_ptr<RenderDevice> device;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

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
  OffscreenGl gl;
  if (!gl.device) GTEST_SKIP() << "no OpenGL 3.3 core context";
  AnimatedModel model(gl.device.get());
  ASSERT_EQ(model.Load(FixturePath("skinned_arm.x").c_str()), kOk);

  // Phase 0.25: the lower bone rests, the strip lies flat along y 0..1.
  std::vector<uint32_t> rest = DrawStrip(*gl.device, model, 0.25f);
  EXPECT_TRUE(Covered(rest, 0.5f, 0.5f));
  EXPECT_TRUE(Covered(rest, 3.5f, 0.5f));
  EXPECT_FALSE(Covered(rest, 3.5f, 3.5f));
  EXPECT_FALSE(Covered(rest, 1.0f, 2.0f));

  // Phase 0.75: the lower bone is up by 3; its end follows it, the shared middle rises half way.
  std::vector<uint32_t> bent = DrawStrip(*gl.device, model, 0.75f);
  EXPECT_TRUE(Covered(bent, 0.5f, 0.5f));
  EXPECT_FALSE(Covered(bent, 3.5f, 0.5f));
  EXPECT_TRUE(Covered(bent, 3.7f, 3.5f));
  EXPECT_TRUE(Covered(bent, 2.1f, 2.0f));
  EXPECT_FALSE(Covered(bent, 1.0f, 2.0f));
}

}  // namespace
}  // namespace trevox
