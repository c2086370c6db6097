// MeshPart: one "Mesh" of a model, prepared for drawing: vertices, attribute groups, materials, skin.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math3d.h"
#include "platform/render_device.h"

namespace trevox {

struct XMeshData;

// Finds and decodes a texture file a material names; nullptr when it cannot.
// Shared: models that name the same picture may draw with one texture.
using ModelTextureLoader = std::function<std::shared_ptr<Texture>(const std::string& path)>;

// One attribute group: the faces of one material (and, skinned, of one set of bones), with their own
// vertex range so that the 16-bit indices always suffice and blend weights can differ per group.
struct BoneCombination {
  uint32_t material = 0;
  int bones[4] = {-1, -1, -1, -1};  // -1: an empty slot
  uint32_t vertexStart = 0;
  uint32_t vertexCount = 0;
  std::vector<uint16_t> indices;  // triangle list, relative to vertexStart
};

enum class SkinningMethod { NonIndexed };

class MeshPart {
 public:
  // Builds the drawable form; textures are looked up by `textureLoader` with the names from the file
  // resolved by `resolveTexture` (both may be empty: no textures then).
  Status Build(const XMeshData& data, const std::function<std::string(const std::string&)>& resolveTexture,
               const ModelTextureLoader& textureLoader, std::vector<std::string>* warnings);
  // Draws under the frame's combined matrix. No allocation.
  Status Render(RenderDevice* device, const Matrix& frameCombined) const;
  bool Skinned() const { return !boneNames.empty(); }

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<BoneCombination> groups;
  std::vector<Material> materials;
  std::vector<std::shared_ptr<Texture>> textures;  // one per material, null for none
  std::vector<std::string> textureFiles;           // as named in the file
  // Skin: bone names, offsets and the combined matrix of the frame of each bone's name (null when no
  // frame has that name); `maxInfluences` matrices blend each vertex.
  std::vector<std::string> boneNames;
  std::vector<Matrix> boneOffsets;
  std::vector<const Matrix*> boneMatrices;
  int maxInfluences = 0;
  // Three entries per triangle of the mesh as read (fans split): the triangle across each edge
  // (corners 0-1, 1-2, 2-0), kNoNeighbour where no other triangle shares it.
  static constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;
  std::vector<uint32_t> adjacency;
  SkinningMethod method = SkinningMethod::NonIndexed;

 private:
  Status RenderPlain(RenderDevice* device, const Matrix& frameCombined) const;
  Status RenderSkinned(RenderDevice* device, const Matrix& frameCombined) const;
  Matrix BoneMatrix(int bone, const Matrix& frameCombined) const;
  Status DrawGroup(RenderDevice* device, const BoneCombination& group) const;
};

}  // namespace trevox
