// Per-vertex influences: the four strongest bones kept and renormalised; triangle bone sets for grouping.
#include "media/skin_influences.h"

#include <algorithm>
#include <utility>

namespace trevox {

// Turns the file's per-bone weight lists into at most four normalised influences per vertex.
// TriangleBones then picks the bones for a triangle, and SlotWeights expresses a vertex's
// influences in the slots of such a set. Bone indices follow mesh.skin, and the one just past its
// end stands for the mesh's own frame.
SkinInfluences::SkinInfluences(const XMeshData& mesh)
    : frameBone_(static_cast<int>(mesh.skin.size())), vertices_(mesh.positions.size()) {
  std::vector<std::vector<std::pair<float, int>>> all(mesh.positions.size());
  for (size_t b = 0; b < mesh.skin.size(); ++b) {
    const XSkinWeights& skin = mesh.skin[b];
    for (size_t i = 0; i < skin.vertices.size(); ++i) {
      if (skin.weights[i] > 0) all[skin.vertices[i]].push_back({skin.weights[i], static_cast<int>(b)});
    }
  }
  for (size_t v = 0; v < all.size(); ++v) {
    auto& list = all[v];
    // Strongest first, so the cut at four drops the weakest. The stable sort leaves equal weights
    // in bone order, which keeps the choice repeatable.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Vertex& out = vertices_[v];
    float sum = 0;
    for (size_t i = 0; i < list.size() && out.count < kMaxBlendBones; ++i, ++out.count) {
      out.bones[out.count] = list[i].second;
      out.weights[out.count] = list[i].first;
      sum += list[i].first;
    }
    // A vertex without positive weights gets the frame bone at full weight, so every vertex has at
    // least one influence.
    if (out.count == 0 || !(sum > 0)) {
      out.count = 1;
      out.bones[0] = frameBone_;
      out.weights[0] = 1;
      continue;
    }
    // Makes up for dropped bones: 0.5, 0.3, 0.1, 0.06 and 0.04 keep four with sum 0.96, so the
    // first becomes about 0.52.
    for (int i = 0; i < out.count; ++i) out.weights[i] /= sum;
  }
}

int SkinInfluences::TriangleBones(const XTriangle& triangle, int out[kMaxBlendBones]) const {
  std::vector<std::pair<float, int>> sums;
  for (uint32_t corner : triangle) {
    const Vertex& v = vertices_[corner];
    for (int i = 0; i < v.count; ++i) {
      // Adds up each bone over the corners: {0: 0.6, 1: 0.4}, {1: 1} and {2: 1} give bone 1 a sum
      // of 1.4, bone 2 a sum of 1 and bone 0 a sum of 0.6.
      auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.second == v.bones[i]; });
      if (it == sums.end()) {
        sums.push_back({v.weights[i], v.bones[i]});
      } else {
        it->first += v.weights[i];
      }
    }
  }
  std::stable_sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int count = std::min<int>(static_cast<int>(sums.size()), kMaxBlendBones);
  for (int i = 0; i < count; ++i) out[i] = sums[i].second;
  // Index order makes triangles with the same bones yield identical arrays, whatever their
  // weights.
  std::sort(out, out + count);
  return count;
}

void SkinInfluences::SlotWeights(uint32_t vertex, const int* bones, int boneCount, float out[kMaxBlendBones]) const {
  const Vertex& v = vertices_[vertex];
  std::fill(out, out + kMaxBlendBones, 0.0f);
  float sum = 0;
  for (int slot = 0; slot < boneCount; ++slot) {
    for (int i = 0; i < v.count; ++i) {
      if (v.bones[i] == bones[slot]) {
        out[slot] = v.weights[i];
        sum += v.weights[i];
      }
    }
  }
  if (sum > 0) {
    // Shares out the weight of bones outside the group: 0.5, 0.3 and 0.2 with the last one absent
    // become 0.625, 0.375 and 0.
    for (int slot = 0; slot < boneCount; ++slot) out[slot] /= sum;
  } else if (boneCount > 0) {
    // Every bone of this vertex lost out to stronger ones of its triangle: follow the group's first bone.
    out[0] = 1;
  }
}

}  // namespace trevox
