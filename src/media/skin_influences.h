// The bone influences of a skinned mesh's vertices, reduced to what non-indexed vertex blending can draw.
#pragma once

#include <cstdint>
#include <vector>

#include "media/xfile/x_mesh.h"

namespace trevox {

constexpr int kMaxBlendBones = 4;

class SkinInfluences {
 public:
  // The bone index that stands for the mesh's own frame: vertices that no bone moves follow it.
  explicit SkinInfluences(const XMeshData& mesh);
  int FrameBone() const { return frameBone_; }

  // The bones that move a triangle, at most four (the strongest by summed weight), sorted by index.
  // Returns how many.
  int TriangleBones(const XTriangle& triangle, int out[kMaxBlendBones]) const;
  // The weights of a vertex for the bone slots of a group, summing to 1 over the slots it is bound to.
  void SlotWeights(uint32_t vertex, const int* bones, int boneCount, float out[kMaxBlendBones]) const;

 private:
  struct Vertex {
    int bones[kMaxBlendBones];
    float weights[kMaxBlendBones];
    int count = 0;
  };
  int frameBone_;
  std::vector<Vertex> vertices_;
};

}  // namespace trevox
