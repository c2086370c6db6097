// The process-wide texture registry: every texture of the running game by lower-cased file name, and the
// brightness that scales every 2D colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/texture_file.h"
#include "platform/render_device.h"

namespace trevox {

constexpr size_t kMaxTextures = 200;
constexpr size_t kMaxResourceName = 254;  // stored names are cut to this many bytes
constexpr float kDefaultBrightness = 0.8f;

// Adds every "*.bmp" and then every "*.tga" of folder (ending in a separator, e.g. "Graphics\\").
// Reads VIDEO/Brightness first, writing the current brightness back when it is missing.
void LoadTextureFolder(RenderDevice* device, const char* folder);
// The first texture loaded under exactly this (lower-case) name, or nullptr.
Texture* FindTexture(const char* name);
void ReleaseTextures();
size_t TextureCount();
// Counts the releases so far: whoever keeps a texture pointer can tell that it has gone since.
uint32_t TextureGeneration();
// Changes at every load and release: until it changes, FindTexture gives the same answer for every name.
uint32_t TextureTableVersion();

// Accepts 0 ... 1; anything else is refused and the old value kept.
bool SetBrightness(float value);
float GetBrightness();

}  // namespace trevox
