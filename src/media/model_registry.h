// The game world's model registry: every .x model of the current theme by lower-cased file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/animated_model.h"
#include "platform/render_device.h"

namespace trevox {

constexpr size_t kMaxModels = 100;

class ModelRegistry {
 public:
  // Adds every "*.x" of folder (ending in a separator). Textures named inside a model are found next to
  // the model file; the process's current directory is never changed.
  void LoadModelFolder(RenderDevice* device, const char* folder);
  // The first model loaded under exactly this (lower-case) name, or nullptr.
  AnimatedModel* FindModel(const char* name) const;
  void ClearModels();
  size_t ModelCount() const { return models_.size(); }
  // Changes at every load and clear: until it changes, FindModel gives the same answer for every name, so an
  // object that has bound its model need not look it up again.
  uint64_t Generation() const { return generation_; }

 private:
  uint64_t generation_ = 0;
  std::vector<std::unique_ptr<AnimatedModel>> models_;
  std::unordered_map<std::string, AnimatedModel*> byName_;  // the first model of each name: looked up every frame
  // Every picture once, whichever models name it: one copy in memory, and draws that can share a batch.
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace trevox
