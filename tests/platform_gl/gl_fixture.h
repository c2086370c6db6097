// Test fixture: an offscreen SDL window with an OpenGL 3.3 core context and the GL render device on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gl/gl_render_device.h"
#include "platform/offscreen/offscreen_gl.h"

namespace trevox::test {

// Empty (Ok() false) when no OpenGL 3.3 core context can be made at all.
class GlWindow : public OffscreenGl {
 public:
  GlWindow(int width, int height) : OffscreenGl(width, height, "platform_gl_tests") {}
};

// A picture read back from the device, ARGB rows from the top.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture Read(RenderDevice& device);

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of an ARGB colour.
inline int Channel(uint32_t argb, int c) { return static_cast<int>((argb >> (8 * c)) & 0xFF); }
// Largest difference of the red, green and blue channels.
int ColorDistance(uint32_t a, uint32_t b);

// Row-vector matrices written out here so the tests do not lean on the code they check.
Matrix Translation(float x, float y, float z);
Matrix Ortho(float width, float height, float zn, float zf);  // left-handed, depth 0..1
Matrix RotationY(float angle);
Matrix Multiply(const Matrix& a, const Matrix& b);  // p x a x b

// A pre-transformed quad as the sprite routine builds it: two triangles, clockwise on screen.
void DrawScreenQuad(RenderDevice& device, float left, float top, float right, float bottom, Color color,
                    float z = 0.0f, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(1152, 864); }
  void Open(int width, int height);
  GlRenderDevice& Device() { return window_->Device(); }
  // Clears colour and depth, sets the states every test starts from: no lighting, no culling.
  void Begin(Color clear = 0xFF000000);

  std::unique_ptr<GlWindow> window_;
};

}  // namespace trevox::test
