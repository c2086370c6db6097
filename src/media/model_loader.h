// Turns the data objects of a parsed .X file into frames, mesh parts and animation tracks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/animated_model.h"
#include "media/mesh_part.h"
#include "media/xfile/x_document.h"

namespace trevox {

class ModelLoader {
 public:
  ModelLoader(const XDocument& document, std::function<std::string(const std::string&)> resolveTexture,
              ModelTextureLoader textureLoader)
      : document_(document), resolveTexture_(std::move(resolveTexture)), textureLoader_(std::move(textureLoader)) {}

  // Loads one data object into `parent` by its template; objects of other templates are ignored.
  Status LoadInto(const XDataObject& object, ModelFrame* parent, int depth);

  std::vector<std::unique_ptr<AnimationTrack>> tracks;  // in load order
  MeshGeometry firstMesh;
  bool hasFirstMesh = false;
  std::vector<std::string> warnings;
  std::string error;

 private:
  Status Fail(Status status, const std::string& why);
  const XDataObject* Resolve(const XChild& child) const;
  Status LoadFrame(const XDataObject& object, ModelFrame* parent, int depth);
  Status LoadMatrix(const XDataObject& object, ModelFrame* parent);
  Status LoadMesh(const XDataObject& object, ModelFrame* parent);
  Status LoadAnimationSet(const XDataObject& object, ModelFrame* parent, int depth);
  Status LoadAnimation(const XDataObject& object);

  const XDocument& document_;
  std::function<std::string(const std::string&)> resolveTexture_;
  ModelTextureLoader textureLoader_;
  // References may share objects, so a small file could name the same frames and meshes exponentially
  // often: objects and their numbers are counted against fixed allowances far above any real model.
  size_t objectBudget_ = 100000;
  size_t numberBudget_ = size_t{8} << 20;
};

}  // namespace trevox
