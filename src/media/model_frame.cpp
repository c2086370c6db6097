// The frame hierarchy: child lists, lookup by name and the combined-matrix update.
#include "media/model_frame.h"

#include "media/mesh_part.h"

namespace trevox {

// Builds the tree from two owning links per frame, first child and next sibling, so destroying a
// frame destroys all below it. Loops walk the siblings and only the step down to children
// recurses, so call depth in Find and UpdateHierarchy follows nesting, not breadth.
ModelFrame::ModelFrame() = default;

ModelFrame::~ModelFrame() {
  // Each node's link is moved out before that node is deleted, so it dies with no sibling left to
  // recurse into.
  std::unique_ptr<ModelFrame> next = std::move(nextSibling);
  while (next) next = std::move(next->nextSibling);
}

ModelFrame* ModelFrame::AppendChild(std::unique_ptr<ModelFrame> child) {
  std::unique_ptr<ModelFrame>* slot = &firstChild;
  while (*slot) slot = &(*slot)->nextSibling;
  *slot = std::move(child);
  return slot->get();
}

ModelFrame* ModelFrame::Find(const std::string& frameName) {
  for (ModelFrame* frame = this; frame; frame = frame->nextSibling.get()) {
    if (frame->name == frameName) return frame;
    if (frame->firstChild) {
      if (ModelFrame* found = frame->firstChild->Find(frameName)) return found;
    }
  }
  return nullptr;
}

void ModelFrame::UpdateHierarchy(const Matrix& parent) {
  for (ModelFrame* frame = this; frame; frame = frame->nextSibling.get()) {
    // Must be written before the descent, which takes it as the children's parent.
    frame->combined = frame->local * parent;
    if (frame->firstChild) frame->firstChild->UpdateHierarchy(frame->combined);
  }
}

}  // namespace trevox
