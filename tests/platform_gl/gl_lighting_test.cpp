// Lit triangles against the Direct3D lighting formula, and vertex blending with two and three matrices.
#include <algorithm>
#include <cmath>

#include "gl_fixture.h"

namespace trevox::test {
namespace {

// Checks the device's fixed-function vertex work against the same sums done on the CPU. The
// lighting half draws one small triangle per case, reads the centre pixel and compares it with the
// colour that Expected computes and ToArgb packs. The blending half draws a small quad with
// weighted world matrices, finds its centre from the lit pixels and compares that with the
// weighted sum of the offsets. Both rely on Begin for a black background and on the 1152 x 864
// window, whose centre is pixel (576, 432).
Vec3 Unit(Vec3 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
float DotOf(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct LightCase {
  Vec3 direction;
  ColorValue diffuse, specular, ambient;
};

// One row of the lighting table: the same values are sent to the device and fed to Expected, so
// both sides work from one description.
struct LitCase {
  const char* name;
  std::vector<LightCase> lights;
  Material material;
  Vec3 normal;           // in the object
  bool rotated;          // the triangle stands in the z-y plane and the world turns it to face the viewer
  Color ambient;         // the ambient render state
  bool specular;
  bool colorVertex;
  Color vertexColor;
};

ColorValue Grey(float v) { return {v, v, v, 1}; }

// Direct3D's lighting of one vertex seen from the view-space origin, with lights in view space (view = identity).
ColorValue Expected(const LitCase& c, Vec3 worldNormal, Vec3 position) {
  ColorValue md = c.material.diffuse;
  // The vertex colour replaces the material's diffuse colour and nothing else; ambient, specular
  // and emissive still come from the material.
  if (c.colorVertex)
    md = {((c.vertexColor >> 16) & 0xFF) / 255.0f, ((c.vertexColor >> 8) & 0xFF) / 255.0f,
          (c.vertexColor & 0xFF) / 255.0f, (c.vertexColor >> 24) / 255.0f};
  Vec3 n = Unit(worldNormal);
  Vec3 toEye = Unit({-position.x, -position.y, -position.z});
  float amb[3] = {((c.ambient >> 16) & 0xFF) / 255.0f, ((c.ambient >> 8) & 0xFF) / 255.0f, (c.ambient & 0xFF) / 255.0f};
  float diff[3] = {}, shine[3] = {};
  for (const LightCase& l : c.lights) {
    Vec3 toLight = Unit({-l.direction.x, -l.direction.y, -l.direction.z});
    // Ambient is added before the facing test, so a light behind the surface still contributes it.
    amb[0] += l.ambient.r, amb[1] += l.ambient.g, amb[2] += l.ambient.b;
    float nl = DotOf(n, toLight);
    // A light behind the surface gives neither diffuse nor specular. In
    // light_from_behind_leaves_ambient what remains is 0.5 * 0x60, a grey of 0x30.
    if (nl <= 0) continue;
    diff[0] += l.diffuse.r * nl, diff[1] += l.diffuse.g * nl, diff[2] += l.diffuse.b * nl;
    // The highlight uses the vector halfway between light and eye. In specular_half_vector the
    // light is 45 degrees off the normal, so nh is about 0.924 and nh to the 8th about 0.531; with
    // 0.071 of diffuse the grey comes to 0.60, or 153.
    Vec3 h = Unit({toLight.x + toEye.x, toLight.y + toEye.y, toLight.z + toEye.z});
    float nh = DotOf(n, h);
    if (c.specular && nh > 0) {
      float s = std::pow(nh, c.material.power);
      shine[0] += l.specular.r * s, shine[1] += l.specular.g * s, shine[2] += l.specular.b * s;
    }
  }
  const float ma[3] = {c.material.ambient.r, c.material.ambient.g, c.material.ambient.b};
  const float me[3] = {c.material.emissive.r, c.material.emissive.g, c.material.emissive.b};
  const float mdc[3] = {md.r, md.g, md.b};
  const float ms[3] = {c.material.specular.r, c.material.specular.g, c.material.specular.b};
  float out[3];
  for (int i = 0; i < 3; ++i) {
    // Specular is kept out of this sum and added afterwards. Red in
    // slanted_with_ambient_and_emissive: 0.1 emissive + 0.5 * (0.251 + 0.1) ambient + 0.9 * 0.577
    // diffuse = 0.795, or 203.
    float lit = std::clamp(me[i] + ma[i] * amb[i] + mdc[i] * diff[i], 0.0f, 1.0f);
    out[i] = std::min(1.0f, lit + std::clamp(ms[i] * shine[i], 0.0f, 1.0f));
  }
  // Alpha is fixed at 1 because ColorDistance compares red, green and blue and leaves alpha out.
  return {out[0], out[1], out[2], 1};
}

Color ToArgb(ColorValue c) {
  // Rounds to the nearest step after clamping: 0.5 * 255 = 127.5 becomes 128.
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return 0xFF000000u | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

class LitTriangleTest : public GlDeviceTest, public ::testing::WithParamInterface<LitCase> {};

// A small triangle at the screen centre, ten units in front of the viewer, under an orthographic projection.
TEST_P(LitTriangleTest, MatchesTheDirect3DFormula) {
  const LitCase& c = GetParam();
  Begin();
  RenderDevice& d = Device();
  d.SetRenderState(RenderState::Lighting, 1);
  // Needed by the case whose normal is (0, -0.5, -0.5): at unit length it gives 0.6 * 0.707 =
  // 0.42, while the raw normal would give 0.6 * 0.5 = 0.3.
  d.SetRenderState(RenderState::NormalizeNormals, 1);
  d.SetRenderState(RenderState::SpecularEnable, c.specular ? 1 : 0);
  d.SetRenderState(RenderState::ColorVertex, c.colorVertex ? 1 : 0);
  d.SetRenderState(RenderState::Ambient, c.ambient);
  d.SetMaterial(c.material);
  for (size_t i = 0; i < c.lights.size(); ++i) {
    Light l;
    l.direction = c.lights[i].direction;
    l.diffuse = c.lights[i].diffuse;
    l.specular = c.lights[i].specular;
    l.ambient = c.lights[i].ambient;
    ASSERT_EQ(d.SetLight(static_cast<uint32_t>(i), l), kOk);
    ASSERT_EQ(d.LightEnable(static_cast<uint32_t>(i), true), kOk);
  }
  // A disabled light must not count.
  Light stray;
  stray.direction = {0, 0, 1};
  stray.diffuse = Grey(1);
  // No case has more than three lights, so slot 5 is never enabled by the loop above. This light
  // shines straight at the triangle and would brighten the result if defining a light were enough
  // to count it.
  d.SetLight(5, stray);
  // One world unit is 576 pixels both ways (1152 / 2 and 864 / 1.5), so the triangle is about 58
  // pixels wide and covers the centre pixel.
  d.SetTransform(TransformType::Projection, Ortho(2, 1.5f, 1, 100));
  // Small against the distance of 10, so the eye direction hardly differs between the corners and
  // Expected can use the centre (0, 0, 10) for the whole triangle.
  const float s = 0.05f;
  SceneVertex tri[3];
  Vec3 corners[3] = {{-s, -s, 0}, {0, s, 0}, {s, -s, 0}};
  for (int i = 0; i < 3; ++i) {
    Vec3 p = corners[i];
    // Rotated case: the object stands in the z-y plane; turning by +90 degrees about y maps (0, y, z) to (z, y, 0).
    if (c.rotated) p = {0, p.y, p.x};
    tri[i] = {p, c.normal, c.vertexColor, 0, 0};
  }
  Matrix world = Translation(0, 0, 10);
  // The turn must come before the move. The other way round, the point (0, 0, 10) would swing to
  // (10, 0, 0), far outside the view, which is 2 units wide.
  if (c.rotated) world = Multiply(RotationY(1.5707963f), world);
  d.SetTransform(World, world);
  d.SetVertexLayout(VertexLayout::Scene);
  ASSERT_EQ(d.DrawTriangles(1, tri, sizeof(SceneVertex)), kOk);
  Picture p = Read(d);
  // The same quarter turn applied to the normal by hand: (1, 0, 0) becomes (0, 0, -1), facing the
  // viewer.
  Vec3 worldNormal = c.rotated ? Vec3{c.normal.z, c.normal.y, -c.normal.x} : c.normal;
  Color expected = ToArgb(Expected(c, worldNormal, {0, 0, 10}));
  Color got = p.At(576, 432);
  // Three steps of 255 per channel are allowed for rounding and for the slight change of eye
  // direction across the triangle.
  EXPECT_LE(ColorDistance(got, expected), 3) << std::hex << "got " << got << " expected " << expected;
}

// The power matters just where specular is on; at 0 the highlight would not fall off at all, since
// nh to the power 0 is 1.
Material Mat(ColorValue diffuse, ColorValue ambient = {}, ColorValue specular = {}, ColorValue emissive = {},
             float power = 0) {
  Material m;
  m.diffuse = diffuse;
  m.ambient = ambient;
  m.specular = specular;
  m.emissive = emissive;
  m.power = power;
  return m;
}

// Several cases carry a value that must be ignored. specular_off_adds_nothing has a white specular
// light and material yet expects 0.5 * 0.5 alone, and vertex_colour_as_diffuse has a red material
// yet expects no red, with green 191 and blue 96.
INSTANTIATE_TEST_SUITE_P(
    Cases, LitTriangleTest,
    ::testing::Values(
        LitCase{"head_on_diffuse", {{{0, 0, 1}, Grey(1), {}, {}}}, Mat({0.8f, 0.4f, 0.2f, 1}), {0, 0, -1}, false,
                0, false, false, 0xFFFFFFFF},
        LitCase{"slanted_with_ambient_and_emissive",
                {{{1, -1, 1}, {0.9f, 0.5f, 1.0f, 1}, {}, {0.1f, 0.1f, 0.1f, 1}}},
                Mat({1, 1, 0.5f, 1}, {0.5f, 1, 0.25f, 1}, {}, {0.1f, 0, 0, 1}), {0, 0, -1}, false, 0xFF404040, false,
                false, 0xFFFFFFFF},
        LitCase{"light_from_behind_leaves_ambient", {{{0, 0, -1}, Grey(1), Grey(1), {}}},
                Mat({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, Grey(1), {}, 4), {0, 0, -1}, false, 0xFF606060, true, false,
                0xFFFFFFFF},
        LitCase{"specular_head_on", {{{0, 0, 1}, Grey(1), {0.5f, 0.25f, 0, 1}, {}}},
                Mat(Grey(0.3f), {}, Grey(1), {}, 10), {0, 0, -1}, false, 0, true, false, 0xFFFFFFFF},
        LitCase{"specular_half_vector", {{{0, -1, 1}, Grey(0.5f), Grey(1), {}}}, Mat(Grey(0.2f), {}, Grey(1), {}, 8),
                {0, 0, -1}, false, 0, true, false, 0xFFFFFFFF},
        LitCase{"specular_off_adds_nothing", {{{0, 0, 1}, Grey(0.5f), Grey(1), {}}},
                Mat(Grey(0.5f), {}, Grey(1), {}, 8), {0, 0, -1}, false, 0, false, false, 0xFFFFFFFF},
        LitCase{"vertex_colour_as_diffuse", {{{0, 0, 1}, Grey(0.75f), {}, {}}}, Mat({1, 0, 0, 1}), {0, 0, -1}, false,
                0, false, true, 0xFF00FF80},
        LitCase{"three_lights_sum_and_clamp",
                {{{1, -1, 0.6f}, Grey(1), Grey(0.5f), {}}, {{0, 1, 0.5f}, Grey(0.35f), Grey(0.35f), {}},
                 {{-1, 0, 0.5f}, Grey(0.6f), Grey(0.3f), {}}},
                Mat({0.9f, 0.6f, 0.3f, 1}, {}, Grey(0.2f), {}, 5), {0, 0, -1}, false, 0, true, false, 0xFFFFFFFF},
        LitCase{"unnormalised_normal_is_renormalised", {{{0, 0, 1}, Grey(1), {}, {}}}, Mat(Grey(0.6f)),
                {0, -0.5f, -0.5f}, false, 0, false, false, 0xFFFFFFFF},
        LitCase{"normal_follows_the_world_rotation", {{{0, 0, 1}, Grey(1), {}, {}}}, Mat({0.2f, 0.7f, 0.9f, 1}),
                {1, 0, 0}, true, 0, false, false, 0xFFFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

// The blend state counts explicit weights, so a case with n of them uses matrices 0 to n; the last
// matrix takes what is left of 1.
struct BlendWeightCase {
  const char* name;
  uint32_t weights;        // the vertex blend state
  float w[3];              // the vertex's weights
  Vec3 offsets[4];         // translation of world matrices 0..3
};

class VertexBlendTest : public GlDeviceTest, public ::testing::WithParamInterface<BlendWeightCase> {};

// Finds the centre of what was drawn by its bounding box.
bool DrawnCentre(const Picture& p, float* cx, float* cy) {
  // The limits start inverted, so the first lit pixel sets all four, and maxX stays -1 if nothing
  // was drawn.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  for (uint32_t y = 0; y < p.height; ++y)
    for (uint32_t x = 0; x < p.width; ++x)
      if (p.At(x, y) & 0xFFFFFF) {
        minX = std::min<int>(minX, x), maxX = std::max<int>(maxX, x);
        minY = std::min<int>(minY, y), maxY = std::max<int>(maxY, y);
      }
  // The outputs are left unwritten on failure. Otherwise the + 1 counts the far edge of the last
  // pixel: columns 10 to 19 have their centre at 15.
  if (maxX < 0) return false;
  *cx = (minX + maxX + 1) * 0.5f;
  *cy = (minY + maxY + 1) * 0.5f;
  return true;
}

TEST_P(VertexBlendTest, PutsTheVertexWhereTheWeightsSay) {
  const BlendWeightCase& c = GetParam();
  Begin();
  RenderDevice& d = Device();
  // One world unit is 100 pixels; the screen centre is the origin.
  d.SetTransform(TransformType::Projection, Ortho(11.52f, 8.64f, 0, 10));
  // All four matrices are set even when the case uses fewer, so one that is wrongly blended in
  // moves the quad.
  for (int i = 0; i < 4; ++i) d.SetTransform(WorldMatrix(i), Translation(c.offsets[i].x, c.offsets[i].y, 1));
  d.SetRenderState(RenderState::VertexBlend, c.weights);
  d.SetVertexLayout(VertexLayout::Mesh);
  const float s = 0.1f;
  MeshVertex quad[4] = {{{-s, s, 0}, {}, {0, 0, -1}, 0, 0}, {{s, s, 0}, {}, {0, 0, -1}, 0, 0},
                        {{-s, -s, 0}, {}, {0, 0, -1}, 0, 0}, {{s, -s, 0}, {}, {0, 0, -1}, 0, 0}};
  // All three weights are copied whatever the state says. off_uses_world0 carries 0.25 that must
  // have no effect. Equal weights on the four corners shift the quad without changing its shape.
  for (auto& v : quad) std::copy(c.w, c.w + 3, v.weights);
  uint16_t idx[6] = {0, 1, 2, 3, 2, 1};
  ASSERT_EQ(d.DrawIndexedTriangles(4, 2, idx, quad, sizeof(MeshVertex)), kOk);
  Picture p = Read(d);
  float last = 1;
  Vec3 expect{};
  // Runs once more than there are weights, and that last pass uses the remainder. For
  // three_matrices: 0.25 * (-4, 0) + 0.5 * (2, 2) + 0.25 * (0, -3) = (0, 0.25). With no weights
  // the single pass gives world 0 the full 1.
  for (uint32_t i = 0; i <= c.weights; ++i) {
    float wi = i < c.weights ? c.w[i] : last;
    last -= i < c.weights ? c.w[i] : 0;
    expect = {expect.x + wi * c.offsets[i].x, expect.y + wi * c.offsets[i].y, 0};
  }
  float cx, cy;
  ASSERT_TRUE(DrawnCentre(p, &cx, &cy));
  EXPECT_NEAR(cx, 576 + expect.x * 100, 1.0f);
  // Subtracted because rows count downwards while world y points up: y = 0.25 lands at row 407.
  EXPECT_NEAR(cy, 432 - expect.y * 100, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Weights, VertexBlendTest,
    ::testing::Values(
        BlendWeightCase{"off_uses_world0", 0, {0.25f, 0, 0}, {{-2, 1, 0}, {3, -1, 0}, {0, 0, 0}, {0, 0, 0}}},
        BlendWeightCase{"two_matrices_quarter", 1, {0.25f, 0, 0}, {{-2, 1, 0}, {2, -1, 0}, {0, 0, 0}, {0, 0, 0}}},
        BlendWeightCase{"three_matrices", 2, {0.25f, 0.5f, 0}, {{-4, 0, 0}, {2, 2, 0}, {0, -3, 0}, {0, 0, 0}}},
        BlendWeightCase{"four_matrices", 3, {0.1f, 0.2f, 0.3f}, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trevox::test
