// AnimatedModel: one .X model file in memory (frame hierarchy, meshes, materials, skin, key-frame animation).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math3d.h"
#include "media/mesh_part.h"
#include "platform/render_device.h"

namespace trevox {

// The first mesh of a model as loaded (in its own frame's space), kept for ray tests against the model.
struct MeshGeometry {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;  // triangle list
  // The box around every position, once Bound() has been called: rays that miss it meet no triangle.
  Vec3 low, high;
  bool bounded = false;
  void Bound();
};

class ModelFrame;
struct AnimationTrack;

class AnimatedModel {
 public:
  // Textures named by the materials are decoded with LoadTextureFile for `device` unless a loader is set.
  explicit AnimatedModel(RenderDevice* device);
  ~AnimatedModel();
  AnimatedModel(const AnimatedModel&) = delete;
  AnimatedModel& operator=(const AnimatedModel&) = delete;

  // Reads the file (relative names resolve against the current directory; textures named inside are
  // looked for next to the model file) and replaces any hierarchy held before.
  Status Load(const char* fileName);
  // Advances the animation to the time derived from t and draws under the device's current world transform.
  Status Render(float t);
  void Release();

  // Replaces how material textures are loaded (the path passed is the resolved file); an empty loader
  // loads no textures. Takes effect at the next Load.
  void SetTextureLoader(ModelTextureLoader loader);

  const std::string& FileName() const { return fileName_; }
  const std::string& LowerName() const { return lowerName_; }  // file name without folder, lower-cased
  // The model's first mesh, or nullptr when it has none.
  const MeshGeometry* FirstMesh() const;

  // Inspection for tests and tools.
  const ModelFrame* Root() const { return root_.get(); }
  const std::vector<std::unique_ptr<AnimationTrack>>& Tracks() const { return tracks_; }
  float AnimationTime() const { return animationTime_; }
  // The key time that t = 1 maps to: the newest track's last matrix key when the model has matrix keys (none
  // when the newest track lacks them); otherwise the latest rotation, scale or position key of any track.
  uint32_t AnimationLength() const;
  SkinningMethod Method() const { return method_; }

 private:
  Status LoadFile();
  std::string ResolveTexture(const std::string& name) const;
  void LinkBones(ModelFrame* frames);
  Status DrawFrames(const ModelFrame* frames) const;

  RenderDevice* device_;
  ModelTextureLoader textureLoader_;
  SkinningMethod method_ = SkinningMethod::NonIndexed;
  std::string fileName_, lowerName_;
  std::unique_ptr<ModelFrame> root_;
  std::vector<std::unique_ptr<AnimationTrack>> tracks_;  // most recently loaded first
  float animationTime_ = 0.0f;
  MeshGeometry firstMesh_;
  bool hasFirstMesh_ = false;
};

}  // namespace trevox
