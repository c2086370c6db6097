// The offscreen window, its context and its device.
#include "platform/offscreen/offscreen_gl.h"

#include <SDL.h>

#include <cstdlib>

namespace trevox {

// Brings up a hidden SDL window, an OpenGL context on it and the GL render device that draws
// through both. Each step needs the one before, so the constructor stops at the first failure,
// keeps the reason in error_ and leaves device_ null, which is what Ok() tests. Callers must
// therefore check Ok() before using Device(). The destructor takes down whatever was made, in
// reverse order.
OffscreenGl::OffscreenGl(int width, int height, const char* title) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  // The buffers the game's own window asks for, so that benchmarks measure the game's set-up.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // Without a window context_ stays null, so this one test also catches a failed SDL_CreateWindow.
  if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
    error_ = SDL_GetError();
    return;
  }
  GlDeviceHost host;
  // The callbacks copy the window pointer rather than capture this; they are valid only while the
  // window exists.
  SDL_Window* w = window_;
  host.drawableSize = [w](uint32_t* dw, uint32_t* dh) {
    int iw = 0, ih = 0;
    SDL_GL_GetDrawableSize(w, &iw, &ih);
    *dw = static_cast<uint32_t>(iw);
    *dh = static_cast<uint32_t>(ih);
  };
  host.present = [w] { SDL_GL_SwapWindow(w); };
  host.vsync = false;
  host.setVsync = [](bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); };
  std::unique_ptr<RenderDevice> device = CreateGlRenderDevice(host);
  // The cast is unchecked: it relies on CreateGlRenderDevice returning a GlRenderDevice. A null
  // result stays null and is reported below.
  device_.reset(static_cast<GlRenderDevice*>(device.release()));
  if (!device_) error_ = "the GL device could not be created";
}

void OffscreenGl::MakeCurrent() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
}

OffscreenGl::~OffscreenGl() {
  // The device goes first, while its context and the window its callbacks point to still exist.
  device_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace trevox
