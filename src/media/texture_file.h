// Image files (.bmp, .tga) decoded into textures with a full box-filtered mip chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render_device.h"

namespace trevox {

// An image in memory: ARGB texels (0xAARRGGBB), rows from the top.
struct Image {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> texels;
};

// Larger images are refused: no texture of the game comes near it, and a broken header must not
// make us allocate gigabytes.
constexpr uint32_t kMaxImageSide = 8192;

// Decodes an 8/24/32-bit .bmp or a plain or run-length .tga. Images without alpha come out opaque.
bool DecodeImage(const uint8_t* bytes, size_t size, Image* out);

// The next mip level: each texel the average of the 2x2 (or 2x1, 1x2) block above it; a 1x1 image
// stays 1x1.
Image HalveImage(const Image& image);

// A texture holding the image and every mip level below it, down to 1x1; an image larger than the device
// allows is halved until it fits. nullptr on a device error.
std::unique_ptr<Texture> CreateTextureFromImage(RenderDevice* device, const Image& image);

// Reads and decodes the file (game path, backslashes allowed) into a texture; nullptr when the file
// is missing, not a readable image, or the device refuses the texture. Models use this for the
// textures their materials name; the texture then belongs to the caller.
std::unique_ptr<Texture> LoadTextureFile(RenderDevice* device, const std::string& path);

}  // namespace trevox
