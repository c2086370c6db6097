// AnimatedModel: loading a whole .X file, sampling its animation and drawing the hierarchy.
#include "media/animated_model.h"

#include <algorithm>
#include <new>

#include "core/app_log.h"
#include "core/text_util.h"
#include "media/animation_track.h"
#include "media/model_frame.h"
#include "media/model_loader.h"
#include "media/texture_file.h"
#include "media/xfile/x_document.h"
#include "platform/files.h"

namespace trevox {
namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

AnimatedModel::AnimatedModel(RenderDevice* device) : device_(device) {
  textureLoader_ = [device](const std::string& path) -> std::shared_ptr<Texture> {
    return device ? LoadTextureFile(device, path) : nullptr;
  };
}

AnimatedModel::~AnimatedModel() = default;

void AnimatedModel::SetTextureLoader(ModelTextureLoader loader) { textureLoader_ = std::move(loader); }

void MeshGeometry::Bound() {
  bounded = !positions.empty();
  if (!bounded) return;
  low = high = positions[0];
  for (const Vec3& p : positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
}

const MeshGeometry* AnimatedModel::FirstMesh() const { return hasFirstMesh_ ? &firstMesh_ : nullptr; }

// Texture names are looked for beside the model file first, then in the current directory.
std::string AnimatedModel::ResolveTexture(const std::string& name) const {
  std::string native = NativePath(name);
  std::string besideModel = FolderOf(NativePath(fileName_)) + native;
  if (FileExists(besideModel)) return besideModel;
  return native;
}

Status AnimatedModel::Load(const char* fileName) {
  Release();
  fileName_ = fileName ? fileName : "";
  lowerName_ = LowerCase(fileName_.substr(FolderOf(fileName_).size()));
  // Every count is checked against the file before use, so only a file too large for memory ends here.
  try {
    return LoadFile();
  } catch (const std::bad_alloc&) {
    Release();
    LogFormat(0, "X-model %s: out of memory", fileName_.c_str());
    return kOutOfMemory;
  }
}

Status AnimatedModel::LoadFile() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(NativePath(fileName_), &bytes)) {
    LogFormat(0, "X-model %s: cannot be read", fileName_.c_str());
    return kFail;
  }
  XDocument document;
  std::string error;
  Status s = ParseXFile(bytes.data(), bytes.size(), &document, &error);
  if (Failed(s)) {
    LogFormat(0, "X-model %s: %s", fileName_.c_str(), error.c_str());
    return s;
  }
  root_ = std::make_unique<ModelFrame>();
  ModelLoader loader(
      document, [this](const std::string& name) { return ResolveTexture(name); }, textureLoader_);
  for (const auto& object : document.objects) {
    s = loader.LoadInto(*object, root_.get(), 0);
    if (Failed(s)) break;
  }
  for (const std::string& warning : loader.warnings) LogFormat(0, "X-model %s: %s", fileName_.c_str(), warning.c_str());
  if (Failed(s)) {
    LogFormat(0, "X-model %s: %s", fileName_.c_str(), loader.error.c_str());
    Release();
    return s;
  }
  LinkBones(root_.get());
  tracks_ = std::move(loader.tracks);
  std::reverse(tracks_.begin(), tracks_.end());  // the most recently loaded first
  for (auto& track : tracks_) {
    if (!track->frameName.empty()) track->frame = root_->Find(track->frameName);
  }
  firstMesh_ = std::move(loader.firstMesh);
  hasFirstMesh_ = loader.hasFirstMesh;
  animationTime_ = 0;
  return kOk;
}

// Each bone follows the first frame of its name, searched depth first from the root.
void AnimatedModel::LinkBones(ModelFrame* frames) {
  for (ModelFrame* frame = frames; frame; frame = frame->nextSibling.get()) {
    for (auto& part : frame->meshes) {
      for (size_t b = 0; b < part->boneNames.size(); ++b) {
        ModelFrame* bone = root_->Find(part->boneNames[b]);
        part->boneMatrices[b] = bone ? &bone->combined : nullptr;
      }
    }
    if (frame->firstChild) LinkBones(frame->firstChild.get());
  }
}

uint32_t AnimatedModel::AnimationLength() const {
  if (tracks_.empty()) return 0;
  bool anyMatrixKeys = false;
  uint32_t otherKeysEnd = 0;
  for (const auto& track : tracks_) {
    anyMatrixKeys = anyMatrixKeys || !track->matrixKeys.empty();
    if (!track->rotationKeys.empty()) otherKeysEnd = std::max(otherKeysEnd, track->rotationKeys.back().time);
    for (const auto* keys : {&track->scaleKeys, &track->positionKeys})
      if (!keys->empty()) otherKeysEnd = std::max(otherKeysEnd, keys->back().time);
  }
  // Models made of matrix keys run on the newest track's last matrix key, even when that track has none.
  if (anyMatrixKeys) {
    const AnimationTrack& newest = *tracks_.front();
    return newest.matrixKeys.empty() ? 0 : newest.matrixKeys.back().time;
  }
  // Exporters that write rotation, scale and position keys only: the animation lasts to the latest of them.
  return otherKeysEnd;
}

Status AnimatedModel::Render(float t) {
  if (!device_) return kInvalidCall;
  if (!root_) return kOk;
  Matrix parent;
  device_->GetTransform(World, &parent);
  if (!tracks_.empty()) {
    float time = static_cast<float>(AnimationLength()) * t;
    // Past 1e15 a float cannot resolve a key period any more; a value that is not a number means nothing.
    if (!(time <= 1e15f)) time = 0;
    animationTime_ = time;
    for (auto& track : tracks_) track->SetTime(time);
  }
  root_->UpdateHierarchy(parent);
  device_->SetVertexLayout(VertexLayout::Mesh);
  return DrawFrames(root_.get());
}

Status AnimatedModel::DrawFrames(const ModelFrame* frames) const {
  Status result = kOk;
  for (const ModelFrame* frame = frames; frame; frame = frame->nextSibling.get()) {
    for (const auto& part : frame->meshes) {
      Status s = part->Render(device_, frame->combined);
      if (Failed(s) && !Failed(result)) result = s;
    }
    if (frame->firstChild) {
      Status s = DrawFrames(frame->firstChild.get());
      if (Failed(s) && !Failed(result)) result = s;
    }
  }
  return result;
}

void AnimatedModel::Release() {
  root_.reset();
  tracks_.clear();
  firstMesh_ = MeshGeometry{};
  hasFirstMesh_ = false;
  animationTime_ = 0;
}

}  // namespace trevox
