// The mesh builders make closed surfaces wound outwards, and both .X encoders say the same thing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "contentgen/mesh.h"
#include "contentgen/xfile.h"
#include "xcheck.h"

using namespace contentgen;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to 1/10000 so that positions differing by float noise share a key: 0.00004 becomes 0,
// while 0.00006 becomes 1. Negative zero and zero also meet in the same integer.
Key Quantise(double x, double y, double z) {
  return {std::lround(x * 1e4), std::lround(y * 1e4), std::lround(z * 1e4)};
}

// Every edge (after welding equal positions) is used once in each direction: closed and consistently wound.
// Returns the number of faulty edges; the enclosed volume (positive when wound outwards) goes to *volume.
int OpenEdges(const std::vector<double>& pos, const std::vector<int>& tris, double* volume) {
  // Builders may repeat a position with another normal or texture coordinate. Mapping equal
  // positions to one id joins such copies, so that a seam isn't taken for an open edge.
  std::map<Key, int> ids;
  std::vector<int> weld(pos.size() / 3);
  for (size_t i = 0; i < weld.size(); ++i) {
    Key k = Quantise(pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
    auto it = ids.emplace(k, static_cast<int>(ids.size())).first;
    weld[i] = it->second;
  }
  std::map<std::pair<int, int>, int> directed;
  double vol = 0;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    int v[3] = {weld[tris[t]], weld[tris[t + 1]], weld[tris[t + 2]]};
    // Triangles with two corners in one place, such as those at a pole, enclose nothing and would
    // leave edges without partners.
    if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
    for (int e = 0; e < 3; ++e) directed[{v[e], v[(e + 1) % 3]}]++;
    const double* a = &pos[3 * tris[t]];
    const double* b = &pos[3 * tris[t + 1]];
    const double* c = &pos[3 * tris[t + 2]];
    // Each triangle spans a tetrahedron with the origin, and inward parts cancel over a closed
    // surface. Corners (1,0,0), (0,1,0) and (0,0,1) give a determinant of 1 and so a volume of
    // 1/6.
    vol += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
  }
  int bad = 0;
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    if (count != 1 || back == directed.end() || back->second != 1) ++bad;
  }
  // Callers interested only in closedness may pass null.
  if (volume) *volume = vol;
  return bad;
}

// Flattens the mesh into the plain arrays that the other overload reads; its result and volume are
// passed on unchanged.
int OpenEdges(const Mesh& m, double* volume) {
  std::vector<double> pos;
  std::vector<int> tris;
  for (const V3& p : m.positions) pos.insert(pos.end(), {p.x, p.y, p.z});
  for (const auto& t : m.triangles) tris.insert(tris.end(), {int(t[0]), int(t[1]), int(t[2])});
  return OpenEdges(pos, tris, volume);
}

}  // namespace

TEST(MeshBuilders, PrimitivesAreClosedAndWoundOutwards) {
  struct Case {
    const char* name;
    std::function<void(Mesh&)> build;
    double volume;  // expected enclosed volume, within the tessellation error (12 %)
  };
  const double pi = 3.14159265358979;
  // Box sizes are half extents, so {1, 2, 3} encloses 2 * 4 * 6 = 48. The thin box asks for a
  // radius of 0.5 with a half height of only 0.2, which must still close. The octahedron is a
  // sphere at 4 by 2 divisions.
  const Case cases[] = {
      {"box", [](Mesh& m) { AddBox(m, {}, {1, 2, 3}); }, 48},
      {"rounded box", [](Mesh& m) { AddRoundedBox(m, {}, {2.5f, 1.5f, 1.5f}, 0.45f, 2); }, 5 * 3 * 3 - 0.7},
      {"chamfered box", [](Mesh& m) { AddRoundedBox(m, {}, {2.5f, 1.5f, 1.5f}, 0.45f, 1); }, 5 * 3 * 3 - 0.9},
      {"thin rounded box", [](Mesh& m) { AddRoundedBox(m, {}, {2, 0.2f, 1}, 0.5f, 2); }, 4 * 0.4 * 2 - 0.1},
      {"sphere", [](Mesh& m) { AddSphere(m, {}, 1.2f, 16, 12); }, 4.0 / 3 * pi * 1.728},
      {"octahedron", [](Mesh& m) { AddSphere(m, {}, 1, 4, 2); }, 4.0 / 3},
      {"cylinder", [](Mesh& m) { AddCylinder(m, {}, 1, 1, 1, 24, true); }, pi * 2},
      {"cone", [](Mesh& m) { AddCylinder(m, {}, 1, 0, 1, 24, true); }, pi * 2 / 3},
      {"capsule", [](Mesh& m) { AddCapsule(m, {}, 1, 1, 16, 6); }, pi * 2 + 4.0 / 3 * pi},
      {"torus", [](Mesh& m) { AddTorus(m, {}, 2, 0.5f, 24, 8); }, 2 * pi * pi * 2 * 0.25},
      {"moved and turned", [](Mesh& m) { AddBox(m, {RotateY(0.7f) * Translate({3, 4, 5}), 0}, {1, 1, 1}); }, 8},
  };
  for (const Case& c : cases) {
    Mesh m;
    // Placements name material 0, so it is added before the builder makes any triangles.
    m.AddMaterial({});
    c.build(m);
    double volume = 0;
    EXPECT_EQ(OpenEdges(m, &volume), 0) << c.name;
    EXPECT_NEAR(volume, c.volume, c.volume * 0.12) << c.name;
  }
}

TEST(MeshBuilders, MirroredPlacementsStayWoundOutwards) {
  // Winding follows the normals, so even a mirroring transform keeps faces pointing out.
  Mesh m;
  m.AddMaterial({});
  AddSphere(m, {Scale({-1, 1, 1}), 0}, 1, 12, 8);
  double volume = 0;
  EXPECT_EQ(OpenEdges(m, &volume), 0);
  EXPECT_GT(volume, 0);
}

TEST(MeshBuilders, TaperKeepsTheBoxClosed) {
  Mesh m;
  m.AddMaterial({});
  AddRoundedBox(m, {}, {2, 2, 1}, 0.4f, 2);
  // The taper scales x by 0.6 at y = 2 and by 1.4 at y = -2. It depends on position alone, so
  // copies of a vertex move together and the seams stay shut.
  Deform(m, 0, [](V3& p, V3&) { p.x *= 1 - 0.2f * p.y; });
  EXPECT_EQ(OpenEdges(m, nullptr), 0);
}

namespace {

// Small, but covers what the encoders must carry: two materials with only the second textured, a
// translated frame, and a child frame without meshes.
Model SampleModel() {
  Mesh m;
  m.name = "Sample";
  Material tex;
  tex.texture = "face.bmp";
  m.AddMaterial({});
  m.AddMaterial(tex);
  AddRoundedBox(m, {}, {1, 1, 1}, 0.3f, 1);
  AddSphere(m, {Translate({0, 2, 0}), 1}, 0.5f, 6, 4);
  Model model;
  Frame f;
  f.name = "Root";
  f.local = Translate({1, 2, 3});
  f.meshes.push_back(m);
  Frame child;
  child.name = "Child";
  f.children.push_back(child);
  model.frames.push_back(f);
  return model;
}

}  // namespace

TEST(XEncoders, TextAndBinaryCarryTheSameMesh) {
  Model model = SampleModel();
  std::string text = EncodeXText(model);
  std::vector<uint8_t> bin = EncodeXBinary(model);
  xcheck::File t = xcheck::Parse(std::vector<unsigned char>(text.begin(), text.end()));
  xcheck::File b = xcheck::Parse(bin);
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(t.header, "xof 0302txt 0032");
  EXPECT_EQ(b.header, "xof 0302bin 0032");
  auto tm = xcheck::Meshes(t), bm = xcheck::Meshes(b);
  ASSERT_EQ(tm.size(), 1u);
  ASSERT_EQ(bm.size(), 1u);
  xcheck::MeshData td, bd;
  std::string error;
  ASSERT_TRUE(xcheck::ReadMesh(*tm[0], &td, &error)) << error;
  ASSERT_TRUE(xcheck::ReadMesh(*bm[0], &bd, &error)) << error;
  // Indices must match exactly, but positions only within 1e-5, because the text form keeps six
  // decimals.
  EXPECT_EQ(td.triangles, bd.triangles);
  ASSERT_EQ(td.positions.size(), bd.positions.size());
  for (size_t i = 0; i < td.positions.size(); ++i) EXPECT_NEAR(td.positions[i], bd.positions[i], 1e-5);
  // The frame matrix, the nested frame and the texture name survive in both.
  for (const xcheck::File* f : {&t, &b}) {
    ASSERT_EQ(f->objects.size(), 1u);
    const xcheck::Object& root = f->objects[0];
    EXPECT_EQ(root.name, "Root");
    const xcheck::Object* m = xcheck::Child(root, "FrameTransformMatrix");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->numbers.size(), 16u);
    // The matrix is stored for row vectors, so the translation (1, 2, 3) sits in the last row, at
    // indices 12 to 14.
    EXPECT_NEAR(m->numbers[12], 1, 1e-6);
    EXPECT_NEAR(m->numbers[14], 3, 1e-6);
    ASSERT_EQ(xcheck::Children(root, "Frame").size(), 1u);
    const xcheck::Object* ml = xcheck::Child(*xcheck::Meshes(*f)[0], "MeshMaterialList");
    auto mats = xcheck::Children(*ml, "Material");
    // Order matters as well as number: the texture name is looked for under the second material,
    // as SampleModel added it.
    ASSERT_EQ(mats.size(), 2u);
    const xcheck::Object* tf = xcheck::Child(*mats[1], "TextureFilename");
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->strings, std::vector<std::string>{"face.bmp"});
  }
}

TEST(XEncoders, NumbersAreWrittenWithoutLocaleOrNegativeZero) {
  Mesh m;
  m.name = "Zero";
  m.AddMaterial({});
  // A plain fixed-point print of this x would give "-0.000000", so the encoder has to drop the
  // sign.
  uint32_t a = m.AddVertex({-0.0f, 0, 0}, {0, 0, -1}, {0, 0});
  uint32_t b = m.AddVertex({0, 1, 0}, {0, 0, -1}, {0, 1});
  uint32_t c = m.AddVertex({1, 0, 0}, {0, 0, -1}, {1, 0});
  m.AddTriangle(a, b, c, 0);
  Model model;
  Frame f;
  f.name = "F";
  f.meshes.push_back(m);
  model.frames.push_back(f);
  std::string text = EncodeXText(model);
  EXPECT_EQ(text.find("-0.000000"), std::string::npos);
  // The second vertex, written with a point as decimal mark and a semicolon after each number. A
  // locale with decimal commas would break this match.
  EXPECT_NE(text.find("0.000000;1.000000;0.000000;"), std::string::npos);
}
