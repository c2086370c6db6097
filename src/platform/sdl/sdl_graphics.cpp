// SDL displays and modes in Direct3D terms, and rendering devices made from a GL context on the game window.
#include "platform/sdl/sdl_graphics.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "core/app_log.h"
#include "platform/gl/gl_render_device.h"
#include "platform/sdl/glx_rect_present.h"
#include "platform/swap_pacer.h"
#include "platform/sdl/sdl_window.h"

namespace trevox {

// Takes a snapshot of SDL's displays and their modes when the graphics system is built, enumerates
// modes from it, and turns a game window into a rendering device. Pixel formats lose their channel
// order on the way, so RGB and BGR variants share one name. CreateDevice makes the GL context
// first, then fills a host with callbacks for size, showing and vsync. The showing and vsync
// callbacks share one swap pacer, which says how long to sleep after a frame.
uint32_t FormatFromSdl(uint32_t f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB565:
    case SDL_PIXELFORMAT_BGR565:
      return format::kR5G6B5;
    case SDL_PIXELFORMAT_RGB555:
    case SDL_PIXELFORMAT_BGR555:
      return format::kX1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
    case SDL_PIXELFORMAT_ABGR1555:
      return format::kA1R5G5B5;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24:
      return format::kR8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888:
      return format::kA8R8G8B8;
    default:
      break;
  }
  // Formats without a case above go by their size: RGBA4444 has 16 bits and becomes R5G6B5, while
  // RGB888 has 24 bits stored in 4 bytes, so it misses the 3-byte test and ends as X8R8G8B8.
  int bits = SDL_BITSPERPIXEL(f);
  if (bits == 15) return format::kX1R5G5B5;
  if (bits == 16) return format::kR5G6B5;
  if (bits == 24 && SDL_BYTESPERPIXEL(f) == 3) return format::kR8G8B8;
  return format::kX8R8G8B8;  // 24 bits in 32, and everything else the display may report
}

namespace {

class SdlGraphicsSystem final : public GraphicsSystem {
 public:
  explicit SdlGraphicsSystem(bool paceSwaps) : paceSwaps_(paceSwaps) { Collect(); }

  uint32_t AdapterCount() const override { return static_cast<uint32_t>(displays_.size()); }

  bool AdapterDisplayMode(uint32_t adapter, DisplayMode* out) const override {
    if (adapter >= displays_.size()) return false;
    SDL_DisplayMode mode{};
    // The desktop mode is asked for afresh, as it can change after the snapshot; the stored one
    // serves only when SDL fails.
    if (SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &mode) == 0) {
      *out = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), static_cast<uint32_t>(mode.refresh_rate),
              FormatFromSdl(mode.format)};
      return true;
    }
    *out = displays_[adapter].desktop;
    return true;
  }

  uint32_t AdapterModeCount(uint32_t adapter) const override {
    return adapter < displays_.size() ? static_cast<uint32_t>(displays_[adapter].modes.size()) : 0;
  }

  bool EnumAdapterMode(uint32_t adapter, uint32_t index, DisplayMode* out) const override {
    if (adapter >= displays_.size() || index >= displays_[adapter].modes.size()) return false;
    *out = displays_[adapter].modes[index];
    return true;
  }

  Status GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* out) const override {
    if (adapter >= displays_.size()) return kInvalidCall;
    *out = DeviceCaps{};
    out->hardwareTransformAndLight = true;
    out->pureDevice = false;
    return kOk;
  }

  bool CanRenderWindowed(uint32_t, DeviceType) const override { return true; }

  bool CheckDeviceType(uint32_t, DeviceType, uint32_t display, uint32_t, bool) const override {
    return display != format::kR8G8B8 && display != format::kUnknown;
  }

  bool CheckDepthFormat(uint32_t, DeviceType, uint32_t, uint32_t depth) const override {
    return depth == format::kD16 || depth == format::kD24X8 || depth == format::kD24S8 || depth == format::kD32;
  }

  Status CreateDevice(uint32_t, DeviceType type, Window& window, uint32_t, const PresentParams& params,
                      std::unique_ptr<RenderDevice>* out) override {
    auto* sdlWindow = dynamic_cast<SdlWindow*>(&window);
    if (!sdlWindow || !sdlWindow->Exists()) return kInvalidCall;
    // Mesa picks its driver when the context is made, so the variable has to be set before that.
    // Nothing here clears it, so devices made later in the process see it too.
    if (type == DeviceType::Ref) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (!sdlWindow->CreateGlContext()) {
      LogFormat(0, "No OpenGL 3.3 core context: %s", SDL_GetError());
      return kNotAvailable;
    }
    SDL_Window* handle = sdlWindow->Handle();
    GlDeviceHost host;
    host.drawableSize = [handle](uint32_t* w, uint32_t* h) {
      int iw = 0, ih = 0;
      SDL_GL_GetDrawableSize(handle, &iw, &ih);
      *w = static_cast<uint32_t>(iw);
      *h = static_cast<uint32_t>(ih);
    };
    SDL_DisplayMode mode{};
    const double refresh = SDL_GetWindowDisplayMode(handle, &mode) == 0 ? mode.refresh_rate : 0.0;
    // Shared ownership, as the callbacks outlive this call and must all see the same enabled
    // state. The window handle is captured as a bare pointer, so the window has to outlive the
    // device.
    auto pacer = std::make_shared<SwapPacer>(refresh);
    const bool pace = paceSwaps_;
    host.present = [handle, pacer] { ShowPaced(*pacer, [handle] { SDL_GL_SwapWindow(handle); }); };
    // Comes after CreateGlContext because the check reads the current context; an empty presenter
    // leaves presentRects unset.
    if (RectPresenter copy = MakeGlxRectPresenter(handle)) {
      host.presentRects = [copy, pacer](const std::vector<DamageRect>& rects) {
        ShowPaced(*pacer, [&] { copy(rects); });
      };
    }
    host.timesSwaps = [pacer] { return pacer->enabled(); };
    host.vsync = params.vsync;
    host.setVsync = [pacer, pace](bool on) {
      SDL_GL_SetSwapInterval(on ? 1 : 0);
      // Turns the pacer on only when vsync and paceSwaps_ are both on; with paceSwaps_ false,
      // asking for vsync still sets the swap interval.
      pacer->setEnabled(on && pace);
    };
    std::unique_ptr<RenderDevice> device = CreateGlRenderDevice(host, params);
    if (!device) {
      // Undoes CreateGlContext, so a failed device does not leave its context on the window.
      sdlWindow->DestroyGlContext();
      return kNotAvailable;
    }
    *out = std::move(device);
    return kOk;
  }

 private:
  // A steady clock, so that setting the system time cannot distort a measured swap.
  static double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  // Shows a frame (a swap, or a copy of its changed parts) and, when the showing did not wait for the display,
  // waits as the pacer says.
  template <typename Show>
  static void ShowPaced(SwapPacer& pacer, const Show& show) {
    const double start = SecondsNow();
    show();
    // The pacer gets the times just before and just after the showing; a swap that blocked for the
    // display appears as a long gap between them.
    const double pause = pacer.afterSwap(start, SecondsNow());
    if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
  }

  bool paceSwaps_ = true;
  static constexpr Status kNotAvailable = static_cast<Status>(0x8876086Au);

  struct Display {
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
  };

  void Collect() {
    int count = SDL_GetNumVideoDisplays();
    for (int d = 0; d < count; ++d) {
      Display display;
      SDL_DisplayMode mode{};
      if (SDL_GetDesktopDisplayMode(d, &mode) != 0) continue;
      display.desktop = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                         static_cast<uint32_t>(mode.refresh_rate), FormatFromSdl(mode.format)};
      int modes = SDL_GetNumDisplayModes(d);
      for (int m = 0; m < modes; ++m) {
        // The offscreen driver reports a 0 x 0 mode of no format: not a mode anyone can use.
        if (SDL_GetDisplayMode(d, m, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
        // A mode of unnamed format is taken as RGB888, which FormatFromSdl turns into X8R8G8B8, so
        // it also gets its 16-bit twin below.
        if (mode.format == SDL_PIXELFORMAT_UNKNOWN) mode.format = SDL_PIXELFORMAT_RGB888;
        DisplayMode entry{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                          static_cast<uint32_t>(mode.refresh_rate), FormatFromSdl(mode.format)};
        display.modes.push_back(entry);
        // Displays today report only 32-bit modes; the GL device renders any size in a 16-bit back buffer
        // as well, so each size is offered in R5G6B5 too and the video setup has modes to offer.
        if (entry.format == format::kX8R8G8B8 || entry.format == format::kA8R8G8B8) {
          // The list already holds its own copy of entry, so changing it here adds a second mode:
          // 1920 x 1080 at 60 Hz appears in 32 bits and then in R5G6B5, at neighbouring indexes.
          entry.format = format::kR5G6B5;
          display.modes.push_back(entry);
        }
      }
      // With no usable mode listed the desktop mode stands in, so a collected display has at least
      // one mode to enumerate.
      if (display.modes.empty()) {
        display.modes.push_back(display.desktop);
        if (display.desktop.format == format::kX8R8G8B8) {
          display.modes.push_back({display.desktop.width, display.desktop.height, display.desktop.refreshRate,
                                   format::kR5G6B5});
        }
      }
      displays_.push_back(display);
    }
  }

  std::vector<Display> displays_;
};

}  // namespace

std::unique_ptr<GraphicsSystem> CreateSdlGraphicsSystem(bool paceSwaps) {
  // The constructor queries the displays at once, so SDL's video subsystem must be up first;
  // otherwise the caller gets null.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  return std::make_unique<SdlGraphicsSystem>(paceSwaps);
}

}  // namespace trevox
