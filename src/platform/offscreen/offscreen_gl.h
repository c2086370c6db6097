// An offscreen SDL window with an OpenGL 3.3 core context and the GL render device on it: pictures drawn
// without a screen, for pixel tests and benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/gl/gl_render_device.h"

struct SDL_Window;

namespace trevox {

class OffscreenGl {
 public:
  // Uses SDL's offscreen video driver unless SDL_VIDEODRIVER names another.
  OffscreenGl(int width, int height, const char* title = "trevox offscreen");
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // False when no OpenGL 3.3 core context could be made; Error() says why.
  bool Ok() const { return device_ != nullptr; }
  const std::string& Error() const { return error_; }
  GlRenderDevice& Device() { return *device_; }
  // Makes this window's context the current one, for a caller that draws with more than one.
  void MakeCurrent();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderDevice> device_;
  std::string error_;
};

}  // namespace trevox
