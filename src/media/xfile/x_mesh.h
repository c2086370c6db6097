// The "Mesh" template and its standard children, read out of a parsed .X file into plain arrays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math3d.h"
#include "media/xfile/x_document.h"

namespace trevox {

struct XMaterial {
  float faceColor[4] = {0, 0, 0, 0};  // r, g, b, a
  float power = 0;
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  std::string textureFile;  // as written in the file, empty when the material has no texture
};

struct XSkinWeights {
  std::string boneName;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  Matrix offset;
};

using XTriangle = std::array<uint32_t, 3>;

struct XMeshData {
  std::string name;
  std::vector<Vec3> positions;
  // Faces with more than three corners are split into fans; each triangle remembers its face's material.
  std::vector<XTriangle> triangles;
  std::vector<uint32_t> triangleMaterials;
  // Normals by corner: normalTriangles[i] indexes `normals` for the corners of triangles[i]. Both stay empty
  // when the file has no usable normals.
  std::vector<Vec3> normals;
  std::vector<XTriangle> normalTriangles;
  std::vector<std::array<float, 2>> uvs;  // one per position, or empty
  std::vector<XMaterial> materials;       // may be empty
  std::vector<XSkinWeights> skin;         // empty for a plain mesh
  std::vector<std::string> warnings;      // recoverable problems, for the caller's log
};

// Reads one "Mesh" object; references to materials are looked up in `document`.
Status ReadXMesh(const XDocument& document, const XDataObject& mesh, XMeshData* out, std::string* error);

}  // namespace trevox
