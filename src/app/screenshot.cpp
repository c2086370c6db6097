// PNG writing through stb_image_write, kept private to this file.
#include "app/screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <ctime>

#include "core/app_log.h"
#include "platform/files.h"
#include "platform/folder_search.h"
#include "platform/render_device.h"
#include "platform/user_folders.h"

namespace trevox {

// Reads the drawn frame back from the device and stores it as a PNG file. SaveScreenshot settles
// the folder, reads the pixels and picks a name, then WritePng reorders the colours, encodes in
// memory and writes the file. A step that fails logs a line and ends the work, so a path comes
// back only for a picture that was written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
  // Widened to size_t before multiplying, since a 32-bit product could wrap and let too short a
  // buffer pass.
  if (width == 0 || height == 0 || argb.size() < static_cast<size_t>(width) * height) {
    LogFormat(0, "Screenshot %s: nothing drawn", path.c_str());
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint32_t p = argb[i];
    // From one ARGB number to bytes in the order R, G, B: 0x00FF8040 gives FF, 80, 40.
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = 0xFF;  // the back buffer's alpha is not part of the picture
  }
  // Encoded in memory and written like a save: never through whatever stands at the path if it is no file.
  std::string png;
  // The encoder may hand over its output in pieces, so each one is appended.
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); };
  FileProblem problem;
  // The order around || matters: after a failed encoding WriteFileAtomic is not called, so no
  // partial PNG is written.
  if (!stbi_write_png_to_func(append, &png, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                              static_cast<int>(width * 4)) ||
      !WriteFileAtomic(path, png, &problem)) {
    LogFormat(0, "Screenshot %s: cannot write the file (%s)", path.c_str(), problem.text.c_str());
    return false;
  }
  return true;
}

std::string SaveScreenshot(RenderDevice& device) {
  std::string folder = GetUserFolders().screenshots;
  if (folder.empty()) folder = CurrentDirectory();
  if (!MakeFolders(folder)) {
    LogFormat(0, "Screenshot: the folder %s cannot be created", folder.c_str());
    return "";
  }
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  // What the window shows, the bars around the picture included.
  if (Failed(device.ReadScreen(&pixels, &width, &height))) {
    Log("Screenshot: the frame cannot be read back");
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = folder + "/trevox-" + stamp, path = base + ".png";
  // The stamp counts whole seconds, so a second picture within the same second gets -2 and a third
  // -3.
  for (int n = 2; FileExists(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
  if (!WritePng(path, pixels, width, height)) return "";
  LogFormat(0, "Screenshot saved: %s", path.c_str());
  return path;
}

}  // namespace trevox
