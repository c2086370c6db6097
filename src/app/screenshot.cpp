// PNG writing through stb_image_write, kept private to this file.
#include "app/screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "core/app_log.h"

namespace trevox {

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || argb.size() < static_cast<size_t>(width) * height) {
    LogFormat(0, "Screenshot %s: nothing drawn", path.c_str());
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint32_t p = argb[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = 0xFF;  // the back buffer's alpha is not part of the picture
  }
  if (!stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                      static_cast<int>(width * 4))) {
    LogFormat(0, "Screenshot %s: cannot write the file", path.c_str());
    return false;
  }
  return true;
}

}  // namespace trevox
