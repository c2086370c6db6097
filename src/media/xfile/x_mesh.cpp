// Reads "Mesh" with "MeshNormals", "MeshTextureCoords", "MeshMaterialList", "Material", "TextureFilename"
// and "SkinWeights". Every count is checked against the numbers actually present before it is used.
#include "media/xfile/x_mesh.h"

namespace trevox {
namespace {

// Builds a mesh from its data object: positions and faces come from the object's own numbers, then
// the child objects add normals, texture coordinates, materials and skin weights. Faces are split
// into triangles while FaceList remembers each triangle's face and each face's corner count, which
// lets per-face data be matched to triangles afterwards. Normals that do not fit only cause a
// warning; other broken parts fail the whole mesh.
struct FaceList {
  uint32_t faceCount = 0;
  std::vector<XTriangle> triangles;
  std::vector<uint32_t> triangleFace;  // the face each triangle came from
  std::vector<uint32_t> corners;       // corner count per face
};

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

bool ReadVectors(XNumberReader* in, size_t width, std::vector<float>* out, uint32_t* count) {
  // Dividing what remains avoids the overflow that count * width could meet: 10 numbers left at
  // width 3 allow 3 vectors.
  if (!in->ReadUint(count) || in->Remaining() / width < *count) return false;
  out->resize(size_t{*count} * width);
  return in->ReadFloats(out->data(), out->size());
}

bool ReadPositions(XNumberReader* in, std::vector<Vec3>* out, std::string* error) {
  std::vector<float> flat;
  uint32_t count = 0;
  if (!ReadVectors(in, 3, &flat, &count)) return Fail(error, "vertex count larger than the data");
  out->resize(count);
  for (uint32_t i = 0; i < count; ++i) (*out)[i] = {flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]};
  return true;
}

// A face of n corners becomes the fan (0, i, i + 1); faces of fewer than three corners add no triangle.
bool ReadFaces(XNumberReader* in, uint32_t indexLimit, FaceList* out, std::string* error) {
  // Every face needs at least its corner count, so the numbers left bound the face count before
  // memory is reserved.
  if (!in->ReadUint(&out->faceCount) || out->faceCount > in->Remaining()) {
    return Fail(error, "face count larger than the data");
  }
  out->corners.reserve(out->faceCount);
  std::vector<uint32_t> face;
  for (uint32_t f = 0; f < out->faceCount; ++f) {
    uint32_t n = 0;
    if (!in->ReadUint(&n) || n > in->Remaining()) return Fail(error, "face corner count larger than the data");
    face.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      if (!in->ReadUint(&face[i]) || face[i] >= indexLimit) return Fail(error, "face index out of range");
    }
    out->corners.push_back(n);
    // Written as i + 1 < n because n - 1 would wrap for an empty face. Four corners a, b, c, d
    // give (a, b, c) and (a, c, d).
    for (uint32_t i = 1; i + 1 < n; ++i) {
      out->triangles.push_back({face[0], face[i], face[i + 1]});
      out->triangleFace.push_back(f);
    }
  }
  return true;
}

// Gives the nested object or the one a reference names; null when no object has that name, so
// callers must test it.
const XDataObject* Resolve(const XDocument& document, const XChild& child) {
  return child.object ? child.object.get() : document.FindNamed(child.reference);
}

bool ReadNormals(const XDataObject& object, const FaceList& faces, XMeshData* out) {
  XNumberReader in(object);
  std::vector<float> flat;
  uint32_t count = 0;
  if (!ReadVectors(&in, 3, &flat, &count)) return false;
  FaceList normalFaces;
  std::string ignored;
  // Equal corner counts face by face make both fans split alike, so normalTriangles[t] belongs to
  // triangles[t]. Nothing is written to *out before this holds.
  if (!ReadFaces(&in, count, &normalFaces, &ignored) || normalFaces.corners != faces.corners) return false;
  out->normals.resize(count);
  for (uint32_t i = 0; i < count; ++i) out->normals[i] = {flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]};
  out->normalTriangles = std::move(normalFaces.triangles);
  return true;
}

bool ReadTextureCoords(const XDataObject& object, XMeshData* out) {
  XNumberReader in(object);
  std::vector<float> flat;
  uint32_t count = 0;
  if (!ReadVectors(&in, 2, &flat, &count)) return false;
  // Sized by the positions, not by the count read: vertices without coordinates keep (0, 0), and
  // surplus coordinates are ignored.
  out->uvs.assign(out->positions.size(), {0.0f, 0.0f});
  for (size_t i = 0; i < count && i < out->uvs.size(); ++i) out->uvs[i] = {flat[2 * i], flat[2 * i + 1]};
  return true;
}

bool ReadMaterial(const XDocument& document, const XDataObject& object, XMaterial* out) {
  XNumberReader in(object);
  if (!in.ReadFloats(out->faceColor, 4) || !in.ReadFloat(&out->power) || !in.ReadFloats(out->specular, 3) ||
      !in.ReadFloats(out->emissive, 3)) {
    return false;
  }
  for (const XChild& child : object.children) {
    const XDataObject* texture = Resolve(document, child);
    // Children that are not texture names are passed over; with several names the last one stays.
    if (texture && texture->Is("TextureFilename") && !texture->strings.empty()) {
      out->textureFile = texture->strings.front();
    }
  }
  return true;
}

bool ReadMaterialList(const XDocument& document, const XDataObject& object, const FaceList& faces,
                      XMeshData* out, std::string* error) {
  XNumberReader in(object);
  uint32_t materialCount = 0, indexCount = 0;
  if (!in.ReadUint(&materialCount) || !in.ReadUint(&indexCount) || indexCount > in.Remaining()) {
    return Fail(error, "material list larger than the data");
  }
  // Materials are gathered before the face indices are read, because each index is checked against
  // the materials actually found, not the announced number.
  for (const XChild& child : object.children) {
    const XDataObject* material = Resolve(document, child);
    if (!material || !material->Is("Material")) continue;
    XMaterial m;
    if (!ReadMaterial(document, *material, &m)) return Fail(error, "material with missing values");
    out->materials.push_back(std::move(m));
  }
  std::vector<uint32_t> faceMaterial(faces.faceCount, 0);
  for (uint32_t f = 0; f < indexCount; ++f) {
    uint32_t index = 0;
    if (!in.ReadUint(&index) || index >= out->materials.size()) return Fail(error, "face material out of range");
    // Indices beyond the last face are still read and range-checked, but have no face to go to.
    if (f < faces.faceCount) faceMaterial[f] = index;
  }
  // A short list is completed with its last entry, as exporters write one index for a single-material mesh.
  for (uint32_t f = indexCount; f < faces.faceCount && indexCount > 0; ++f) faceMaterial[f] = faceMaterial[indexCount - 1];
  // A wrong announced count is only a warning, since the indices have already been checked against
  // the real list.
  if (materialCount != out->materials.size()) {
    out->warnings.push_back("material list announces " + std::to_string(materialCount) + " materials, holds " +
                            std::to_string(out->materials.size()));
  }
  // Spreads the per-face choice over the triangles: a quad with material 2 and a triangle with
  // material 5 have triangleFace {0, 0, 1} and give {2, 2, 5}. triangleMaterials must already have
  // one entry per triangle.
  for (size_t t = 0; t < faces.triangleFace.size(); ++t) out->triangleMaterials[t] = faceMaterial[faces.triangleFace[t]];
  return true;
}

bool ReadSkinWeights(const XDataObject& object, XMeshData* out, std::string* error) {
  XSkinWeights skin;
  if (object.strings.empty()) return Fail(error, "skin weights without a bone name");
  skin.boneName = object.strings.front();
  XNumberReader in(object);
  uint32_t count = 0;
  // Each influence takes two numbers, an index and a weight, hence the division by 2. All indices
  // come first, then all weights, then the 16 matrix values.
  if (!in.ReadUint(&count) || in.Remaining() / 2 < count) return Fail(error, "skin weight count larger than the data");
  skin.vertices.resize(count);
  skin.weights.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.ReadUint(&skin.vertices[i]) || skin.vertices[i] >= out->positions.size()) {
      return Fail(error, "skin weight for a vertex out of range");
    }
  }
  if (!in.ReadFloats(skin.weights.data(), count) || !in.ReadFloats(&skin.offset.m[0][0], 16)) {
    return Fail(error, "skin weights with missing values");
  }
  // Added only once complete, so a failed read leaves no half-filled bone in the list.
  out->skin.push_back(std::move(skin));
  return true;
}

bool ReadChildren(const XDocument& document, const XDataObject& mesh, const FaceList& faces, XMeshData* out,
                  std::string* error) {
  for (const XChild& child : mesh.children) {
    const XDataObject* object = Resolve(document, child);
    // A reference that names nothing is skipped without an error.
    if (!object) continue;
    if (object->Is("MeshNormals")) {
      if (!ReadNormals(*object, faces, out)) {
        out->warnings.push_back("normals that do not match the faces were dropped");
        // ReadNormals leaves *out alone when it fails, so this removes normals taken from an
        // earlier MeshNormals child.
        out->normals.clear();
        out->normalTriangles.clear();
      }
    } else if (object->Is("MeshTextureCoords")) {
      if (!ReadTextureCoords(*object, out)) return Fail(error, "texture coordinate count larger than the data");
    } else if (object->Is("MeshMaterialList")) {
      if (!ReadMaterialList(document, *object, faces, out, error)) return false;
    } else if (object->Is("SkinWeights")) {
      if (!ReadSkinWeights(*object, out, error)) return false;
    }
  }
  return true;
}

}  // namespace

Status ReadXMesh(const XDocument& document, const XDataObject& mesh, XMeshData* out, std::string* error) {
  *out = XMeshData{};
  out->name = mesh.name;
  XNumberReader in(mesh);
  FaceList faces;
  // One cursor serves both reads, so positions must come first; their number is also the limit for
  // the face indices.
  if (!ReadPositions(&in, &out->positions, error) ||
      !ReadFaces(&in, static_cast<uint32_t>(out->positions.size()), &faces, error)) {
    return kFail;
  }
  // Must precede ReadChildren, which writes material indices into this array by position. A mesh
  // without a material list keeps 0 throughout.
  out->triangleMaterials.assign(faces.triangles.size(), 0);
  if (!ReadChildren(document, mesh, faces, out, error)) return kFail;
  // Moved last, because ReadChildren still needs `faces` intact.
  out->triangles = std::move(faces.triangles);
  return kOk;
}

}  // namespace trevox
