// The .X binary encoder: the same objects as the text form, as tokens (names, integer lists, float lists,
// strings, braces) with 32-bit floats.
#include <cstring>

#include "contentgen/xfile.h"

namespace contentgen {

namespace {

// Encodes a model's frame tree as a stream of 16-bit tokens, each followed by its payload where it
// has one. EncodeXBinary writes the 16-byte header, then WriteFrame recurses through the tree and
// WriteMesh emits each mesh, all appending to one BinaryOut buffer. Braces carry the nesting, so
// every Open needs its matching Close, in reverse order.
enum Token : uint16_t {
  kName = 1,
  kString = 2,
  kIntegerList = 6,
  kFloatList = 7,
  kOpenBrace = 10,
  kCloseBrace = 11,
  kSemicolon = 20,
};

class BinaryOut {
 public:
  std::vector<uint8_t> b;
  // Low byte first, whatever the host's byte order; Dword builds on this, so all multi-byte values
  // are little-endian.
  void Word(uint16_t v) {
    b.push_back(v & 255);
    b.push_back(v >> 8);
  }
  void Dword(uint32_t v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
  }
  void Name(const std::string& s) {
    Word(kName);
    Dword(static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
  void String(const std::string& s) {
    Word(kString);
    Dword(static_cast<uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    Word(kSemicolon);
  }
  void Ints(const std::vector<uint32_t>& v) {
    Word(kIntegerList);
    Dword(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) Dword(x);
  }
  void Floats(const std::vector<float>& v) {
    Word(kFloatList);
    Dword(static_cast<uint32_t>(v.size()));
    for (float f : v) {
      uint32_t bits;
      // Copies the float's bit pattern unchanged; a cast would convert the value to an integer
      // instead.
      std::memcpy(&bits, &f, 4);
      Dword(bits);
    }
  }
  void Open(const std::string& templ, const std::string& name = "") {
    Name(templ);
    // An unnamed object has no name token at all, so the brace follows the template name directly.
    if (!name.empty()) Name(name);
    Word(kOpenBrace);
  }
  void Close() { Word(kCloseBrace); }
};

std::vector<float> MatrixFloats(const M4& m) {
  std::vector<float> v;
  for (int i = 0; i < 16; ++i) v.push_back(m.m[i / 4][i % 4]);
  return v;
}

std::vector<uint32_t> FaceInts(const Mesh& mesh) {
  // The count and the faces share one flat list, each face led by its corner count: one triangle
  // 0, 1, 2 becomes 1, 3, 0, 1, 2.
  std::vector<uint32_t> v = {static_cast<uint32_t>(mesh.triangles.size())};
  for (const auto& t : mesh.triangles) v.insert(v.end(), {3, t[0], t[1], t[2]});
  return v;
}

void WriteMesh(BinaryOut& o, const Mesh& mesh) {
  const uint32_t nv = static_cast<uint32_t>(mesh.positions.size());
  o.Open("Mesh", mesh.name);
  o.Ints({nv});
  std::vector<float> f;
  for (const V3& p : mesh.positions) f.insert(f.end(), {p.x, p.y, p.z});
  o.Floats(f);
  o.Ints(FaceInts(mesh));
  o.Open("MeshNormals");
  // The position count is reused for normals and texture coordinates, so both arrays must hold one
  // entry per position. That also lets the normals reuse the same face indices.
  o.Ints({nv});
  f.clear();
  for (const V3& n : mesh.normals) f.insert(f.end(), {n.x, n.y, n.z});
  o.Floats(f);
  o.Ints(FaceInts(mesh));
  o.Close();
  o.Open("MeshTextureCoords");
  o.Ints({nv});
  f.clear();
  for (const V2& t : mesh.uvs) f.insert(f.end(), {t.x, t.y});
  o.Floats(f);
  o.Close();
  o.Open("MeshMaterialList");
  // Material count, face count, then one material index per triangle, in the order of
  // mesh.triangles.
  std::vector<uint32_t> ml = {static_cast<uint32_t>(mesh.materials.size()),
                              static_cast<uint32_t>(mesh.triangleMaterial.size())};
  ml.insert(ml.end(), mesh.triangleMaterial.begin(), mesh.triangleMaterial.end());
  o.Ints(ml);
  for (const Material& m : mesh.materials) {
    o.Open("Material");
    o.Floats({m.diffuse.r, m.diffuse.g, m.diffuse.b, m.alpha, m.power, m.specular.r, m.specular.g, m.specular.b,
              m.emissive.r, m.emissive.g, m.emissive.b});
    if (!m.texture.empty()) {
      o.Open("TextureFilename");
      o.String(m.texture);
      o.Close();
    }
    o.Close();
  }
  o.Close();
  o.Close();
}

void WriteFrame(BinaryOut& o, const Frame& frame) {
  o.Open("Frame", frame.name);
  o.Open("FrameTransformMatrix");
  o.Floats(MatrixFloats(frame.local));
  o.Close();
  for (const Mesh& m : frame.meshes) WriteMesh(o, m);
  for (const Frame& c : frame.children) WriteFrame(o, c);
  o.Close();
}

}  // namespace

std::vector<uint8_t> EncodeXBinary(const Model& model) {
  BinaryOut o;
  const char* header = "xof 0302bin 0032";
  // Exactly 16 characters, so the string's terminating zero stays out of the file.
  o.b.assign(header, header + 16);
  for (const Frame& f : model.frames) WriteFrame(o, f);
  // Skinned and animated models are written as text only; the binary form carries plain hierarchies.
  return o.b;
}

}  // namespace contentgen
