// Model registry: folder loading with its log lines, lookup by name, clearing.
#include "media/model_registry.h"

#include <string>

#include "core/app_log.h"
#include "media/texture_file.h"
#include "platform/files.h"

namespace trevox {

// Loads a folder's models and shares their textures through one path-keyed cache. models_ owns the
// models while byName_ holds bare pointers to them, so the two must be emptied together. The
// generation changes before any work, telling holders of a found model to look it up again.
void ModelRegistry::LoadModelFolder(RenderDevice* device, const char* folder) {
  const std::string base = folder != nullptr ? folder : "";
  ++generation_;
  for (const std::string& fileName : ListFolder(NativePath(base), "*.x")) {
    bool loaded = false;
    // At the limit, remaining files are not opened but still get a FAILED line.
    if (models_.size() < kMaxModels) {
      auto model = std::make_unique<AnimatedModel>(device);
      model->SetTextureLoader([this, device](const std::string& path) -> std::shared_ptr<Texture> {
        auto it = textures_.find(path);
        if (it != textures_.end()) return it->second;
        std::shared_ptr<Texture> texture = device ? LoadTextureFile(device, path) : nullptr;
        // Only successes are cached, so a missing picture is tried again at the next request.
        if (texture) textures_.emplace(path, texture);
        return texture;
      });
      // The full path lets the model look for its textures beside itself.
      if (!Failed(model->Load(NativePath(base + fileName).c_str()))) {
        // emplace keeps the earlier entry for a repeated name; the later model is still owned and
        // counted.
        byName_.emplace(model->LowerName(), model.get());
        models_.push_back(std::move(model));
        loaded = true;
      }
    }
    LogFormat(kLogTimeStamp, "X-model loading: %s%s ... %s", base.c_str(), fileName.c_str(), loaded ? "OK" : "FAILED");
  }
}

AnimatedModel* ModelRegistry::FindModel(const char* name) const {
  if (name == nullptr) return nullptr;
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void ModelRegistry::ClearModels() {
  ++generation_;
  byName_.clear();
  models_.clear();
  textures_.clear();
}

}  // namespace trevox
