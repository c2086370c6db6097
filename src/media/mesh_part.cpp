// Mesh parts: building attribute groups (by material, and for skinned meshes by bone set) and drawing them.
#include "media/mesh_part.h"

#include <algorithm>
#include <unordered_map>

#include "media/skin_influences.h"
#include "media/xfile/x_mesh.h"

namespace trevox {
namespace {

// Each group draws from its own vertex range with 16-bit indices; three new vertices per triangle at most.
constexpr size_t kMaxGroupTriangles = 65535 / 3;

// A group still being filled. The first boneCount entries of `bones` stay sorted and unique, which
// MergeBones relies on; the remaining slots hold -1.
struct PendingGroup {
  uint32_t material = 0;
  int bones[kMaxBlendBones] = {-1, -1, -1, -1};
  int boneCount = 0;
  std::vector<uint32_t> triangles;
};

// Only the first `count` entries are meaningful, and they must be in ascending order for
// MergeBones.
struct TriangleBones {
  int bones[kMaxBlendBones];
  int count = 0;
};

Material ToMaterial(const XMaterial& m) {
  Material out;
  out.diffuse = {m.faceColor[0], m.faceColor[1], m.faceColor[2], m.faceColor[3]};
  out.ambient = out.diffuse;  // .X materials carry no ambient colour of their own
  out.specular = {m.specular[0], m.specular[1], m.specular[2], 1.0f};
  out.emissive = {m.emissive[0], m.emissive[1], m.emissive[2], 1.0f};
  out.power = m.power;
  return out;
}

// Stands in for a mesh that lists no materials, so that every group has an entry to refer to.
Material DefaultMaterial() {
  Material out;
  out.diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
  out.specular = {0.5f, 0.5f, 0.5f, 0.0f};
  return out;
}

// Smooth normals for a mesh that brings none: each vertex the normalised sum of its faces' normals.
std::vector<Vec3> GenerateNormals(const XMeshData& data) {
  std::vector<Vec3> normals(data.positions.size());
  for (const XTriangle& t : data.triangles) {
    Vec3 a = data.positions[t[0]], b = data.positions[t[1]], c = data.positions[t[2]];
    // Left unnormalised on purpose of weighting: the cross product is as long as twice the
    // triangle's area, so a face with legs 2 and 3 adds length 6 and one with legs 1 and 1 only
    // length 1.
    Vec3 n = Cross(b - a, c - a);
    for (uint32_t corner : t) normals[corner] = normals[corner] + n;
  }
  for (Vec3& n : normals) n = Normalize(n);
  return normals;
}

// The union of two sorted bone sets, or -1 when it would hold more than `limit` bones.
int MergeBones(const int* a, int aCount, const int* b, int bCount, int limit, int out[kMaxBlendBones]) {
  // Room for two full sets without a common bone, since the limit is checked only after the union
  // is written. {1, 4} and {2, 4} merge to {1, 2, 4}, which a limit of 2 rejects, leaving `out`
  // untouched.
  int merged[2 * kMaxBlendBones];
  int count = static_cast<int>(std::set_union(a, a + aCount, b, b + bCount, merged) - merged);
  if (count > limit) return -1;
  std::copy(merged, merged + count, out);
  return count;
}

// Places each triangle in the first group of its material whose bone set can absorb it, and opens
// a new group when none can. Without a skin all bone sets are empty, so groups split only at
// kMaxGroupTriangles.
std::vector<PendingGroup> AssignGroups(const XMeshData& data, uint32_t materialCount,
                                       const std::vector<TriangleBones>& bones, int limit) {
  std::vector<std::vector<uint32_t>> byMaterial(materialCount);
  // Requires every triangle's material index to be below materialCount, as it is used here
  // unchecked.
  for (uint32_t t = 0; t < data.triangles.size(); ++t) byMaterial[data.triangleMaterials[t]].push_back(t);
  std::vector<PendingGroup> groups;
  for (uint32_t m = 0; m < materialCount; ++m) {
    // Groups of earlier materials lie before this index and are left out of the search, so no
    // group mixes materials and those of one material stay adjacent.
    size_t first = groups.size();
    for (uint32_t t : byMaterial[m]) {
      const TriangleBones& tb = bones.empty() ? TriangleBones{} : bones[t];
      bool placed = false;
      for (size_t g = first; g < groups.size() && !placed; ++g) {
        PendingGroup& group = groups[g];
        int merged[kMaxBlendBones];
        int count = MergeBones(group.bones, group.boneCount, tb.bones, tb.count, limit, merged);
        // With a limit of 3, a group holding {1, 2} takes a triangle with {2, 5} and grows to {1,
        // 2, 5}; a later triangle with {7} then needs another group.
        if (count < 0 || group.triangles.size() >= kMaxGroupTriangles) continue;
        std::copy(merged, merged + count, group.bones);
        group.boneCount = count;
        group.triangles.push_back(t);
        placed = true;
      }
      if (placed) continue;
      PendingGroup group;
      group.material = m;
      // A single triangle always fits, because Build sets the limit to the largest bone count
      // found on any triangle.
      std::copy(tb.bones, tb.bones + tb.count, group.bones);
      group.boneCount = tb.count;
      group.triangles.push_back(t);
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

// Triangles meet across an edge when they share its two positions, in either direction.
std::vector<uint32_t> FindAdjacency(const std::vector<XTriangle>& triangles) {
  // Slot t * 3 + e belongs to edge e of triangle t, and slots never linked keep kNoNeighbour.
  std::vector<uint32_t> adjacency(triangles.size() * 3, MeshPart::kNoNeighbour);
  std::unordered_map<uint64_t, uint32_t> open;  // edge -> the first (triangle * 3 + edge) seen on it
  open.reserve(triangles.size() * 2);
  for (uint32_t t = 0; t < triangles.size(); ++t) {
    for (uint32_t e = 0; e < 3; ++e) {
      uint32_t a = triangles[t][e], b = triangles[t][(e + 1) % 3];
      // Putting the smaller position first makes both directions equal: 7 to 3 and 3 to 7 share
      // the key (3 << 32) | 7.
      uint64_t key = (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
      auto [it, added] = open.try_emplace(key, t * 3 + e);
      if (added || it->second == MeshPart::kNoNeighbour) continue;
      // Dividing the stored slot by 3 recovers the triangle. For triangles (0, 1, 2) and (2, 1,
      // 3), edge 1-2 was stored as slot 1; slot 3 then receives triangle 0 and slot 1 receives
      // triangle 1.
      uint32_t other = it->second;
      adjacency[t * 3 + e] = other / 3;
      adjacency[other] = t;
      it->second = MeshPart::kNoNeighbour;  // an edge of three or more triangles links only the first two
    }
  }
  return adjacency;
}

}  // namespace

// Converts materials, gathers the skin, finds adjacency, then splits the triangles into groups and
// writes each group's vertices and indices. It appends to the member vectors without clearing
// them, so it expects a newly constructed part. A missing texture only adds a warning, which
// requires a non-null `warnings`.
Status MeshPart::Build(const XMeshData& data, const std::function<std::string(const std::string&)>& resolveTexture,
                       const ModelTextureLoader& textureLoader, std::vector<std::string>* warnings) {
  name = data.name;
  for (const XMaterial& m : data.materials) {
    materials.push_back(ToMaterial(m));
    textureFiles.push_back(m.textureFile);
    std::shared_ptr<Texture> texture;
    if (!m.textureFile.empty() && textureLoader) {
      std::string path = resolveTexture ? resolveTexture(m.textureFile) : m.textureFile;
      texture = textureLoader(path);
      if (!texture) warnings->push_back("texture " + m.textureFile + " not found, drawn untextured");
    }
    // Pushed even when null, because materials, textures and textureFiles share one index.
    textures.push_back(std::move(texture));
  }
  if (materials.empty()) {
    materials.push_back(DefaultMaterial());
    textureFiles.emplace_back();
    textures.emplace_back();
  }

  std::vector<TriangleBones> triangleBones;
  std::unique_ptr<SkinInfluences> skin;
  int limit = 0;
  if (!data.skin.empty()) {
    skin = std::make_unique<SkinInfluences>(data);
    triangleBones.resize(data.triangles.size());
    for (size_t t = 0; t < data.triangles.size(); ++t) {
      triangleBones[t].count = skin->TriangleBones(data.triangles[t], triangleBones[t].bones);
      // The largest number of bones on one triangle becomes both the cap for a group's bone set
      // and maxInfluences: triangles with 2 and 3 bones give 3.
      limit = std::max(limit, triangleBones[t].count);
    }
    for (const XSkinWeights& bone : data.skin) {
      boneNames.push_back(bone.boneName);
      boneOffsets.push_back(bone.offset);
    }
    // The pointers start out null, and BoneMatrix uses the frame's own matrix for a bone until its
    // pointer is set.
    boneMatrices.assign(boneNames.size(), nullptr);
    maxInfluences = limit;
  }

  adjacency = FindAdjacency(data.triangles);

  // Normals from the file have their own indices per corner; generated ones are indexed by
  // position.
  bool fileNormals = !data.normalTriangles.empty();
  std::vector<Vec3> generated = fileNormals ? std::vector<Vec3>{} : GenerateNormals(data);
  const std::vector<Vec3>& normals = fileNormals ? data.normals : generated;

  std::vector<PendingGroup> pending =
      AssignGroups(data, static_cast<uint32_t>(materials.size()), triangleBones, limit);
  std::unordered_map<uint64_t, uint16_t> local;
  for (const PendingGroup& p : pending) {
    BoneCombination group;
    group.material = p.material;
    std::copy(p.bones, p.bones + p.boneCount, group.bones);
    group.vertexStart = static_cast<uint32_t>(vertices.size());
    // Indices count from the group's vertexStart, so vertices found for an earlier group cannot be
    // reused.
    local.clear();
    for (uint32_t t : p.triangles) {
      for (int c = 0; c < 3; ++c) {
        uint32_t position = data.triangles[t][c];
        uint32_t normal = fileNormals ? data.normalTriangles[t][c] : position;
        // A vertex is shared only when position and normal both agree: position 5 with normals 8
        // and 9 yields two vertices, which keeps hard edges.
        uint64_t key = (uint64_t{position} << 32) | normal;
        // Evaluated before the push below, so it is the index the new vertex will get.
        // kMaxGroupTriangles caps a group at 65535 vertices, so the highest index, 65534, fits 16
        // bits.
        auto [it, added] = local.try_emplace(key, static_cast<uint16_t>(vertices.size() - group.vertexStart));
        if (added) {
          MeshVertex v{};
          v.position = data.positions[position];
          v.normal = normals[normal];
          if (!data.uvs.empty()) {
            v.u = data.uvs[position][0];
            v.v = data.uvs[position][1];
          }
          if (skin) {
            float w[kMaxBlendBones];
            // Weights follow the order of this group's bone slots, so the same position can carry
            // different weights in another group.
            skin->SlotWeights(position, p.bones, p.boneCount, w);
            // The last blended matrix takes 1 - the sum of the others, so only n - 1 weights are stored.
            for (int i = 0; i + 1 < maxInfluences && i < 3; ++i) v.weights[i] = w[i];
          }
          vertices.push_back(v);
        }
        group.indices.push_back(it->second);
      }
    }
    group.vertexCount = static_cast<uint32_t>(vertices.size()) - group.vertexStart;
    groups.push_back(std::move(group));
  }
  return kOk;
}

// An empty slot, an index out of range or a bone without a matching frame falls back to the
// frame's combined matrix, so those vertices move with the mesh itself.
Matrix MeshPart::BoneMatrix(int bone, const Matrix& frameCombined) const {
  if (bone < 0 || static_cast<size_t>(bone) >= boneMatrices.size() || !boneMatrices[bone]) return frameCombined;
  return boneOffsets[bone] * *boneMatrices[bone];
}

Status MeshPart::DrawGroup(RenderDevice* device, const BoneCombination& group) const {
  // The vertex pointer is advanced to the group's own range because its indices are relative to
  // vertexStart.
  return device->DrawIndexedTriangles(group.vertexCount, static_cast<uint32_t>(group.indices.size() / 3),
                                      group.indices.data(), vertices.data() + group.vertexStart, sizeof(MeshVertex));
}

Status MeshPart::Render(RenderDevice* device, const Matrix& frameCombined) const {
  return Skinned() ? RenderSkinned(device, frameCombined) : RenderPlain(device, frameCombined);
}

// A failed group does not stop the ones after it; the first error is what the caller gets.
Status MeshPart::RenderPlain(RenderDevice* device, const Matrix& frameCombined) const {
  Status result = device->SetTransform(World, frameCombined);
  for (const BoneCombination& group : groups) {
    device->SetMaterial(materials[group.material]);
    // A null texture is set as well, so an untextured group does not inherit the previous group's
    // picture.
    device->SetTexture(0, textures[group.material].get());
    Status s = DrawGroup(device, group);
    if (Failed(s) && !Failed(result)) result = s;
  }
  return result;
}

// Groups blend n matrices with n - 1 weights. A device that blends fewer draws the groups that fit its
// limit in hardware, each with as many weights as it has bones (the weights of a group's own bones sum to
// one, so its last bone takes the rest exactly), and only the others in software vertex processing.
Status MeshPart::RenderSkinned(RenderDevice* device, const Matrix& frameCombined) const {
  const int n = std::max(maxInfluences, 1);
  const int deviceLimit = static_cast<int>(std::max<uint32_t>(device->Caps().maxVertexBlendMatrices, 1));
  // -2 matches neither a bone index nor the empty marker -1, so the first group uploads all the
  // matrices it uses.
  int previousBones[kMaxBlendBones] = {-2, -2, -2, -2};
  uint32_t previousMaterial = UINT32_MAX;
  bool software = false;
  Status result = kOk;
  for (const BoneCombination& group : groups) {
    int blend = n;
    if (n > deviceLimit) {
      // With n = 3 and a device limit of 2, a group with bones {4, 7, -1} blends 2 matrices in
      // hardware, while {4, 7, 9} needs all 3 and goes to software. The mode is switched only when
      // it differs from the previous group's.
      int used = static_cast<int>(std::count_if(group.bones, group.bones + n, [](int b) { return b != -1; }));
      bool fits = used <= deviceLimit;
      blend = fits ? used : n;
      if (software != !fits) {
        software = !fits;
        device->SetRenderState(RenderState::SoftwareVertexProcessing, software ? 1 : 0);
      }
    }
    for (int i = 0; i < n; ++i) {
      int bone = group.bones[i];
      // Skips matrices the device already holds. An empty slot keeps its previous matrix and
      // record, so a bone returning to that slot later is not sent again.
      if (bone == -1 || bone == previousBones[i]) continue;
      device->SetTransform(WorldMatrix(i), BoneMatrix(bone, frameCombined));
      previousBones[i] = bone;
    }
    // The state takes the number of stored weights, one less than the matrices: blending 3
    // matrices passes 2.
    device->SetRenderState(RenderState::VertexBlend, static_cast<uint32_t>(blend - 1));
    if (group.material != previousMaterial) {
      device->SetMaterial(materials[group.material]);
      device->SetTexture(0, textures[group.material].get());
      previousMaterial = group.material;
    }
    Status s = DrawGroup(device, group);
    if (Failed(s) && !Failed(result)) result = s;
  }
  // Later draws would otherwise still be blended, or stay in software processing if the last group
  // needed it.
  device->SetRenderState(RenderState::VertexBlend, 0);
  if (software) device->SetRenderState(RenderState::SoftwareVertexProcessing, 0);
  return result;
}

}  // namespace trevox
