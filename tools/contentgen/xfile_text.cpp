// The .X text encoder: frames, meshes with normals, texture coordinates, materials, skin weights, animation.
#include <cstdio>
#include <string>

#include "contentgen/xfile.h"

namespace contentgen {

namespace {

// Writes a model as indented .X text, gathered line by line in one TextOut string. EncodeXText
// emits the frame tree first and then, if the animation set has a name, the tracks that refer to
// those frames by name. The depth passed down sets the indentation alone; the structure lies in
// the braces and in the separators, which Sep and Matrix supply. FirstMesh, independent of the
// encoding, searches the same tree.
class TextOut {
 public:
  std::string s;
  void Line(int depth, const std::string& text) {
    s.append(static_cast<size_t>(depth) * 2, ' ');
    s += text;
    s += '\n';
  }
};

std::string F(float v) {
  char buf[32];
  // Catches a true negative zero. A small negative such as -0.0000001 is not equal to zero and
  // gets its sign only through rounding, hence the text comparison at the end.
  if (v == 0) v = 0;  // no "-0.000000"
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string r = buf;
  return r == "-0.000000" ? "0.000000" : r;
}

std::string Matrix(const M4& m) {
  std::string r;
  for (int i = 0; i < 16; ++i) {
    r += F(m.m[i / 4][i % 4]);
    // The first semicolon closes the list of 16 numbers, the second the matrix member that holds
    // it.
    r += i < 15 ? "," : ";;";
  }
  return r;
}

// One list element: the element text, then "," between elements and ";" after the last.
std::string Sep(size_t i, size_t n) { return i + 1 < n ? "," : ";"; }

void WriteMaterial(TextOut& o, int d, const Material& m) {
  o.Line(d, "Material {");
  o.Line(d + 1, F(m.diffuse.r) + ";" + F(m.diffuse.g) + ";" + F(m.diffuse.b) + ";" + F(m.alpha) + ";;");
  o.Line(d + 1, F(m.power) + ";");
  o.Line(d + 1, F(m.specular.r) + ";" + F(m.specular.g) + ";" + F(m.specular.b) + ";;");
  o.Line(d + 1, F(m.emissive.r) + ";" + F(m.emissive.g) + ";" + F(m.emissive.b) + ";;");
  if (!m.texture.empty()) o.Line(d + 1, "TextureFilename { \"" + m.texture + "\"; }");
  o.Line(d, "}");
}

void WriteFaces(TextOut& o, int d, const Mesh& mesh) {
  const size_t n = mesh.triangles.size();
  o.Line(d, std::to_string(n) + ";");
  for (size_t i = 0; i < n; ++i) {
    const auto& t = mesh.triangles[i];
    // The first semicolon after the indices ends the index list, and Sep then ends the element:
    // with two faces the lines read "3;0,1,2;," and "3;0,2,3;;". An empty mesh gets just the
    // count.
    o.Line(d, "3;" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + ";" + Sep(i, n));
  }
}

void WriteMesh(TextOut& o, int d, const Mesh& mesh) {
  const size_t nv = mesh.positions.size();
  o.Line(d, "Mesh " + mesh.name + " {");
  o.Line(d + 1, std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i) {
    const V3& p = mesh.positions[i];
    o.Line(d + 1, F(p.x) + ";" + F(p.y) + ";" + F(p.z) + ";" + Sep(i, nv));
  }
  WriteFaces(o, d + 1, mesh);
  o.Line(d + 1, "MeshNormals {");
  // Normals and texture coordinates are read up to the position count, so both arrays need at
  // least that many entries.
  o.Line(d + 2, std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i) {
    const V3& n = mesh.normals[i];
    o.Line(d + 2, F(n.x) + ";" + F(n.y) + ";" + F(n.z) + ";" + Sep(i, nv));
  }
  WriteFaces(o, d + 2, mesh);
  o.Line(d + 1, "}");
  o.Line(d + 1, "MeshTextureCoords {");
  o.Line(d + 2, std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i) o.Line(d + 2, F(mesh.uvs[i].x) + ";" + F(mesh.uvs[i].y) + ";" + Sep(i, nv));
  o.Line(d + 1, "}");
  o.Line(d + 1, "MeshMaterialList {");
  o.Line(d + 2, std::to_string(mesh.materials.size()) + ";");
  const size_t nf = mesh.triangleMaterial.size();
  o.Line(d + 2, std::to_string(nf) + ";");
  std::string line;
  for (size_t i = 0; i < nf; ++i) {
    line += std::to_string(mesh.triangleMaterial[i]) + Sep(i, nf);
    // Wraps the index list once a line passes 100 characters; the second test flushes the
    // remainder after the last index. Breaks fall after a separator, so no number is split.
    if (line.size() > 100 || i + 1 == nf) {
      o.Line(d + 2, line);
      line.clear();
    }
  }
  for (const Material& m : mesh.materials) WriteMaterial(o, d + 2, m);
  o.Line(d + 1, "}");
  // Skin data appears only for skinned meshes: one header with the limits and the bone count, then
  // one block per bone. Each block lists vertex indices and weights separately, so entry i of both
  // arrays must belong together.
  if (!mesh.skins.empty()) {
    o.Line(d + 1, "XSkinMeshHeader {");
    o.Line(d + 2, std::to_string(mesh.maxWeightsPerVertex) + ";");
    o.Line(d + 2, std::to_string(mesh.maxWeightsPerFace) + ";");
    o.Line(d + 2, std::to_string(mesh.skins.size()) + ";");
    o.Line(d + 1, "}");
    for (const Skin& skin : mesh.skins) {
      const size_t n = skin.vertices.size();
      o.Line(d + 1, "SkinWeights {");
      o.Line(d + 2, "\"" + skin.bone + "\";");
      o.Line(d + 2, std::to_string(n) + ";");
      std::string idx, w;
      for (size_t i = 0; i < n; ++i) {
        idx += std::to_string(skin.vertices[i]) + Sep(i, n);
        w += F(skin.weights[i]) + Sep(i, n);
      }
      o.Line(d + 2, idx);
      o.Line(d + 2, w);
      o.Line(d + 2, Matrix(skin.offset));
      o.Line(d + 1, "}");
    }
  }
  o.Line(d, "}");
}

void WriteFrame(TextOut& o, int d, const Frame& frame) {
  o.Line(d, "Frame " + frame.name + " {");
  o.Line(d + 1, "FrameTransformMatrix {");
  o.Line(d + 2, Matrix(frame.local));
  o.Line(d + 1, "}");
  for (const Mesh& m : frame.meshes) WriteMesh(o, d + 1, m);
  // Children are written inside the parent's braces, which makes their matrices relative to the
  // parent frame.
  for (const Frame& c : frame.children) WriteFrame(o, d + 1, c);
  o.Line(d, "}");
}

}  // namespace

std::string EncodeXText(const Model& model) {
  TextOut o;
  o.s = "xof 0302txt 0032\n";
  for (const Frame& f : model.frames) WriteFrame(o, 0, f);
  // The name decides whether any animation is written; with an empty one the tracks are ignored.
  if (!model.animationSet.empty()) {
    o.Line(0, "AnimationSet " + model.animationSet + " {");
    for (const Track& t : model.tracks) {
      o.Line(1, "Animation {");
      o.Line(2, "{ " + t.frame + " }");
      o.Line(2, "AnimationKey {");
      o.Line(3, "4;");
      o.Line(3, std::to_string(t.keys.size()) + ";");
      for (size_t i = 0; i < t.keys.size(); ++i) {
        std::string m = Matrix(t.keys[i].second);
        m.pop_back();  // the matrix ends its own list with ";", the key ends with ";" and then the separator
        // Each key is time, value count, 16 values. A key therefore ends in ";;," and the last one
        // in ";;;".
        o.Line(3, std::to_string(t.keys[i].first) + ";16;" + m + ";" + Sep(i, t.keys.size()));
      }
      o.Line(2, "}");
      o.Line(1, "}");
    }
    o.Line(0, "}");
  }
  return o.s;
}

static const Mesh* FirstMeshOf(const Frame& f) {
  // A frame's own meshes come before those of its children. The returned pointer refers into the
  // model, so it is valid only while the model lives and its vectors stay unchanged.
  if (!f.meshes.empty()) return &f.meshes.front();
  for (const Frame& c : f.children)
    if (const Mesh* m = FirstMeshOf(c)) return m;
  return nullptr;
}

const Mesh* FirstMesh(const Model& model) {
  for (const Frame& f : model.frames)
    if (const Mesh* m = FirstMeshOf(f)) return m;
  return nullptr;
}

}  // namespace contentgen
