// Loading by template: "Frame", "FrameTransformMatrix", "Mesh", "AnimationSet", "Animation".
#include "media/model_loader.h"

#include "media/animation_track.h"
#include "media/model_frame.h"
#include "media/xfile/x_animation.h"
#include "media/xfile/x_mesh.h"

namespace trevox {

// Walks parsed data objects and turns them into frames, meshes and tracks. LoadInto is the gate:
// it checks depth and allowances, then dispatches on the template, and LoadFrame and
// LoadAnimationSet come back through it one level deeper. The first failure travels up and ends
// the walk, while whatever was already attached stays in place. Fail keeps only the first message,
// so the innermost cause is the one reported.
Status ModelLoader::Fail(Status status, const std::string& why) {
  if (error.empty()) error = why;
  return status;
}

const XDataObject* ModelLoader::Resolve(const XChild& child) const {
  // An embedded object is used directly; a reference is looked up by name in the document. Callers
  // skip a null result, so a dangling reference is no error.
  return child.object ? child.object.get() : document_.FindNamed(child.reference);
}

Status ModelLoader::LoadInto(const XDataObject& object, ModelFrame* parent, int depth) {
  if (depth > kXMaxDepth) return Fail(kFail, "frames nested too deeply");
  // Checked before the subtraction below, because the unsigned allowance would wrap around. Each
  // visit is charged, so an object reached through two references pays twice, and objects of
  // ignored templates pay too.
  if (objectBudget_ == 0 || object.numbers.size() > numberBudget_) {
    return Fail(kFail, "model too large (objects referenced too often)");
  }
  --objectBudget_;
  numberBudget_ -= object.numbers.size();
  if (object.Is("Frame")) return LoadFrame(object, parent, depth);
  if (object.Is("FrameTransformMatrix")) return LoadMatrix(object, parent);
  if (object.Is("Mesh")) return LoadMesh(object, parent);
  if (object.Is("AnimationSet")) return LoadAnimationSet(object, parent, depth);
  if (object.Is("Animation")) return LoadAnimation(object);
  return kOk;
}

Status ModelLoader::LoadFrame(const XDataObject& object, ModelFrame* parent, int depth) {
  auto frame = std::make_unique<ModelFrame>();
  frame->name = object.name;
  // Attached before its children load, since they need it as their parent; the raw pointer stays
  // valid because the tree now owns the frame.
  ModelFrame* added = parent->AppendChild(std::move(frame));
  for (const XChild& child : object.children) {
    const XDataObject* resolved = Resolve(child);
    if (!resolved) continue;
    Status s = LoadInto(*resolved, added, depth + 1);
    if (Failed(s)) return s;
  }
  return kOk;
}

Status ModelLoader::LoadMatrix(const XDataObject& object, ModelFrame* parent) {
  XNumberReader in(object);
  Matrix m;
  // Read into a local first, so a short matrix leaves the frame's transforms untouched. A second
  // matrix in the same frame replaces the first.
  if (!in.ReadFloats(&m.m[0][0], 16)) return Fail(kFail, "frame matrix with fewer than 16 values");
  parent->local = m;
  parent->fileLocal = m;
  return kOk;
}

Status ModelLoader::LoadMesh(const XDataObject& object, ModelFrame* parent) {
  XMeshData data;
  std::string why;
  Status s = ReadXMesh(document_, object, &data, &why);
  if (Failed(s)) return Fail(s, "mesh " + object.name + ": " + why);
  for (const std::string& w : data.warnings) warnings.push_back("mesh " + object.name + ": " + w);
  auto part = std::make_unique<MeshPart>();
  s = part->Build(data, resolveTexture_, textureLoader_, &warnings);
  if (Failed(s)) return Fail(s, "mesh " + object.name + " could not be built");
  // Only the first mesh that builds is copied here, with triangles flattened to three indices
  // each: 2 triangles give 6 indices.
  if (!hasFirstMesh) {
    hasFirstMesh = true;
    firstMesh.positions = data.positions;
    firstMesh.indices.reserve(data.triangles.size() * 3);
    for (const XTriangle& t : data.triangles) firstMesh.indices.insert(firstMesh.indices.end(), t.begin(), t.end());
    firstMesh.Bound();
  }
  parent->meshes.push_back(std::move(part));
  return kOk;
}

Status ModelLoader::LoadAnimationSet(const XDataObject& object, ModelFrame* parent, int depth) {
  for (const XChild& child : object.children) {
    const XDataObject* resolved = Resolve(child);
    if (!resolved || !resolved->Is("Animation")) continue;
    Status s = LoadInto(*resolved, parent, depth + 1);
    if (Failed(s)) return s;
  }
  return kOk;
}

Status ModelLoader::LoadAnimation(const XDataObject& object) {
  auto track = std::make_unique<AnimationTrack>();
  bool hasFrame = false;
  for (const XChild& child : object.children) {
    // A reference is not resolved here: its text is the name of the frame to animate. A second
    // reference fails even if it repeats the same name.
    if (!child.object) {
      if (hasFrame) return Fail(kFail, "animation " + object.name + " names a second frame");
      track->frameName = child.reference;
      hasFrame = true;
      continue;
    }
    if (!child.object->Is("AnimationKey")) continue;
    XKeyList keys;
    std::string why;
    Status s = ReadXKeyList(*child.object, &keys, &why);
    if (Failed(s)) return Fail(s, "animation " + object.name + ": " + why);
    if (Failed(track->AddKeys(keys))) {
      return Fail(kInvalidArgument, "animation " + object.name + " holds two key lists of one type");
    }
  }
  // Reached only when every key list was accepted, so a failed animation leaves no partial track.
  tracks.push_back(std::move(track));
  return kOk;
}

}  // namespace trevox
