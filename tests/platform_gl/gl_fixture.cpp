// Offscreen window, context and device for the OpenGL device tests, and their small helpers.
#include "gl_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace trevox::test {

// Sets up an offscreen window with a GL device and gives the tests their shared start state,
// matrices, quads and pixel reads. SetUp goes through Open; a test then typically calls Begin,
// draws, and fetches the picture with Read. The matrices take row vectors, so offsets sit in row 3
// and the left factor of a product applies first.
Picture Read(RenderDevice& device) {
  Picture p;
  EXPECT_EQ(device.ReadPixels(&p.pixels, &p.width, &p.height), kOk);
  return p;
}

int ColorDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(Channel(a, c) - Channel(b, c)));
  return d;
}

Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

Matrix Ortho(float width, float height, float zn, float zf) {
  Matrix m;
  m.m[0][0] = 2 / width;
  m.m[1][1] = 2 / height;
  m.m[2][2] = 1 / (zf - zn);
  // Depth becomes (z - zn) / (zf - zn): with 1 and 100, z = 1 gives 0 and z = 100 gives 1.
  m.m[3][2] = zn / (zn - zf);
  return m;
}

Matrix RotationY(float angle) {
  Matrix m;
  float c = std::cos(angle), s = std::sin(angle);
  m.m[0][0] = c;
  m.m[0][2] = -s;
  m.m[2][0] = s;
  m.m[2][2] = c;
  return m;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Cleared first because the inner loop adds onto whatever a default Matrix holds.
      r.m[i][j] = 0;
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  return r;
}

void DrawScreenQuad(RenderDevice& device, float left, float top, float right, float bottom, Color color, float z,
                    float u0, float v0, float u1, float v1) {
  ScreenVertex bl{left, bottom, z, 1, color, 0, u0, v1};
  ScreenVertex br{right, bottom, z, 1, color, 0, u1, v1};
  ScreenVertex tl{left, top, z, 1, color, 0, u0, v0};
  ScreenVertex tr{right, top, z, 1, color, 0, u1, v0};
  ScreenVertex tris[6] = {tl, tr, bl, br, bl, tr};
  device.SetVertexLayout(VertexLayout::Screen);
  ASSERT_EQ(device.DrawTriangles(2, tris, sizeof(ScreenVertex)), kOk);
}

void GlDeviceTest::Open(int width, int height) {
  window_.reset();
  window_ = std::make_unique<GlWindow>(width, height);
  // The skip returns from Open alone; raised during SetUp, it also keeps the test body from
  // running.
  if (!window_->Ok()) GTEST_SKIP() << "no OpenGL 3.3 core context";
}

void GlDeviceTest::Begin(Color clear) {
  RenderDevice& d = Device();
  ASSERT_EQ(d.Clear(true, true, false, clear, 1.0f, 0), kOk);
  ASSERT_EQ(d.BeginScene(), kOk);
  d.SetRenderState(RenderState::Lighting, 0);
  d.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  // With depth testing off, later draws cover earlier ones whatever their z.
  d.SetRenderState(RenderState::ZEnable, 0);
}

}  // namespace trevox::test
