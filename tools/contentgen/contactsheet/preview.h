// Flat previews of the generator's models: a small software rasteriser lit like the game's scene.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "contentgen/image.h"
#include "contentgen/xfile.h"

namespace contentgen {

// Texture pictures by the path of their file; filled on demand from a game folder.
class TextureCache {
 public:
  explicit TextureCache(std::string gameDir) : gameDir_(std::move(gameDir)) {}
  // The picture of folder/name, or nullptr when there is no game folder or the file does not decode.
  const Image* Find(const std::string& folder, const std::string& name);

 private:
  std::string gameDir_;
  std::map<std::string, std::unique_ptr<Image>> images_;
};

// Renders the model into a square tile, orthographic, fitted to its bounds; `view` turns it first.
// Back faces are culled with the game's rule, so a mis-wound face shows up as a hole. Textured materials
// are sampled from `textures` (folder: the model's folder in the game folder) when given.
void RenderModel(const Model& model, const M4& view, Image& tile, TextureCache* textures = nullptr,
                 const std::string& folder = "");

// Every distinct model of the catalogue (bricks: every kind of each stage and one kind's variants), labelled;
// textured when a game folder is given.
Image ModelSheet(const std::string& gameDir);

}  // namespace contentgen
