// GLX_MESA_copy_sub_buffer: back-buffer rectangles copied to the window, the back buffer kept as it is.
#include "platform/sdl/glx_rect_present.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "core/app_log.h"

namespace trevox {
namespace {

// Builds a presenter that copies damaged rectangles of the back buffer to an X11 window, or an
// empty one where the GLX checks or the renderer's name rule that out. An SDL event watch raises a
// flag that the presenter lowers at its next frame, copying the whole drawable once in place of
// the rectangles. The GL context must be current both when the presenter is made and when it runs.
bool SoftwareRenderer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return false;
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(renderer, name)) return true;
  return false;
}

// Set from SDL's event watch at any event of the window: what it shows may have been lost, moved or resized.
struct Exposure {
  explicit Exposure(SDL_Window* window) : window(window) { SDL_AddEventWatch(&Exposure::Watch, this); }
  ~Exposure() { SDL_DelEventWatch(&Exposure::Watch, this); }
  Exposure(const Exposure&) = delete;
  Exposure& operator=(const Exposure&) = delete;

  static int Watch(void* self, SDL_Event* event) {
    auto* e = static_cast<Exposure*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(e->window)) e->whole = true;
    return 1;
  }

  SDL_Window* window;
  // Starts true, so the first frame is copied whole.
  std::atomic<bool> whole{true};
};

}  // namespace

RectPresenter MakeGlxRectPresenter(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return {};
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr || glXGetCurrentContext() == nullptr) return {};
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer") || !SoftwareRenderer())
    return {};
  Log("OpenGL render device: software rasterizer, only the changed parts of a frame are drawn and shown",
      kLogTimeStamp);
  // Shared because std::function copies its captures while the watch holds this object's address;
  // the last copy to go removes the watch.
  auto exposure = std::make_shared<Exposure>(window);
  return [display, window, exposure](const std::vector<DamageRect>& rects) {
    const GLXDrawable drawable = glXGetCurrentDrawable();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // Lowered before the copy, so an event arriving meanwhile marks the next frame.
    if (exposure->whole.exchange(false)) {
      glXCopySubBufferMESA(display, drawable, 0, 0, w, h);
      return;
    }
    // GL counts rows from the bottom: in a drawable 600 high, top 10 and bottom 30 give y 570 and
    // height 20.
    for (const DamageRect& r : rects)
      glXCopySubBufferMESA(display, drawable, r.left, h - r.bottom, r.right - r.left, r.bottom - r.top);
  };
}

}  // namespace trevox
