// PNG encoding for the pictures the desktop shows (the application icons), through stb_image_write.
#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "contentgen/image.h"

namespace contentgen {

// Encodes an image as PNG in memory: its pixels are taken as four bytes each, and the encoder
// passes finished output to a callback that appends it to the returned vector. The vector travels
// as the context pointer because the callback must be a plain function, so the lambda captures
// nothing.
std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> rgba = image.Bytes(4);
  std::vector<uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  stbi_write_png_to_func(append, &png, image.Width(), image.Height(), 4, rgba.data(), image.Width() * 4);
  return png;
}

}  // namespace contentgen
