// Decoding .bmp and .tga files and building their mip chains.
#include "media/texture_file.h"

#include "platform/files.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <limits>

namespace trevox {

bool DecodeImage(const uint8_t* bytes, size_t size, Image* out) {
  if (bytes == nullptr || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  int w = 0, h = 0, channels = 0;
  const int length = static_cast<int>(size);
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return false;
  if (w <= 0 || h <= 0 || w > static_cast<int>(kMaxImageSide) || h > static_cast<int>(kMaxImageSide)) return false;
  // No .bmp or .tga packs more than 64 pixels into a byte (a run-length packet of two bytes gives at most
  // 128); a header claiming more describes a cut-off file, which would decode as mostly padding.
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > static_cast<uint64_t>(size) * 64) return false;
  stbi_uc* rgba = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  if (rgba == nullptr) return false;
  out->width = static_cast<uint32_t>(w);
  out->height = static_cast<uint32_t>(h);
  out->texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < out->texels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    out->texels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  stbi_image_free(rgba);
  return true;
}

namespace {

uint32_t Channel(uint32_t texel, int shift) { return (texel >> shift) & 0xFFu; }

// Average of up to four texels, each channel rounded to nearest.
uint32_t Average(const uint32_t* texels, int count) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += Channel(texels[i], shift);
    result |= ((sum + static_cast<uint32_t>(count) / 2) / static_cast<uint32_t>(count)) << shift;
  }
  return result;
}

}  // namespace

Image HalveImage(const Image& image) {
  Image half;
  half.width = image.width > 1 ? image.width / 2 : 1;
  half.height = image.height > 1 ? image.height / 2 : 1;
  half.texels.resize(static_cast<size_t>(half.width) * half.height);
  // An odd last row or column is folded into its neighbour's block rather than dropped.
  for (uint32_t y = 0; y < half.height; ++y) {
    const uint32_t y0 = std::min(y * 2, image.height - 1);
    const uint32_t y1 = std::min(y * 2 + 1, image.height - 1);
    for (uint32_t x = 0; x < half.width; ++x) {
      const uint32_t x0 = std::min(x * 2, image.width - 1);
      const uint32_t x1 = std::min(x * 2 + 1, image.width - 1);
      uint32_t block[4];
      int count = 0;
      block[count++] = image.texels[static_cast<size_t>(y0) * image.width + x0];
      if (x1 != x0) block[count++] = image.texels[static_cast<size_t>(y0) * image.width + x1];
      if (y1 != y0) block[count++] = image.texels[static_cast<size_t>(y1) * image.width + x0];
      if (x1 != x0 && y1 != y0) block[count++] = image.texels[static_cast<size_t>(y1) * image.width + x1];
      half.texels[static_cast<size_t>(y) * half.width + x] = Average(block, count);
    }
  }
  return half;
}

std::unique_ptr<Texture> CreateTextureFromImage(RenderDevice* device, const Image& image) {
  if (device == nullptr || image.width == 0 || image.height == 0) return nullptr;
  // An image beyond the device's limits starts at the first of its own mip levels that fits.
  const DeviceCaps caps = device->Caps();
  // Each level is made from the one before; the caller's image itself is the top level whenever it fits, so
  // that a large picture is never held twice while it loads.
  Image smaller;
  const Image* level = &image;
  while ((caps.maxTextureWidth > 0 && level->width > caps.maxTextureWidth) ||
         (caps.maxTextureHeight > 0 && level->height > caps.maxTextureHeight)) {
    if (level->width == 1 && level->height == 1) break;
    smaller = HalveImage(*level);
    level = &smaller;
  }
  std::unique_ptr<Texture> texture;
  if (Failed(device->CreateTexture(level->width, level->height, 0, &texture)) || !texture) return nullptr;
  for (uint32_t i = 0; i < texture->Levels(); ++i) {
    if (i > 0) {
      smaller = HalveImage(*level);
      level = &smaller;
    }
    if (Failed(texture->SetLevel(i, level->texels.data()))) return nullptr;
  }
  return texture;
}

std::unique_ptr<Texture> LoadTextureFile(RenderDevice* device, const std::string& path) {
  Image image;
  {
    std::vector<uint8_t> bytes;  // gone before the mip chain is made
    if (!ReadWholeFile(NativePath(path), &bytes)) return nullptr;
    if (!DecodeImage(bytes.data(), bytes.size(), &image)) return nullptr;
  }
  return CreateTextureFromImage(device, image);
}

}  // namespace trevox
