// ModelFrame: one node of a model's frame hierarchy with its transforms and attached mesh parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/math3d.h"

namespace trevox {

class MeshPart;

class ModelFrame {
 public:
  ModelFrame();
  ~ModelFrame();  // unlinks the sibling chain iteratively, so a long chain cannot exhaust the stack
  ModelFrame(const ModelFrame&) = delete;
  ModelFrame& operator=(const ModelFrame&) = delete;

  // Appends at the end of the children.
  ModelFrame* AppendChild(std::unique_ptr<ModelFrame> child);
  // Depth first: this frame, its children, then its following siblings; the first byte-for-byte match.
  ModelFrame* Find(const std::string& frameName);
  // combined := local x parent for this frame and its following siblings, and below them.
  void UpdateHierarchy(const Matrix& parent);

  std::string name;
  Matrix local;      // changed by animation
  Matrix fileLocal;  // as read from the file
  Matrix combined;   // computed at every draw
  std::vector<std::unique_ptr<MeshPart>> meshes;
  std::unique_ptr<ModelFrame> firstChild;
  std::unique_ptr<ModelFrame> nextSibling;
};

}  // namespace trevox
