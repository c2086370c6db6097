// SDL window, event translation into window messages, cursor and icon images, message boxes.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "core/app_log.h"
#include "core/text_util.h"
#include "platform/files.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_start.h"
#include "platform/sdl/sdl_window_system.h"

namespace trevox {

SdlWindow::SdlWindow(SDL_Window* window, SdlInput* input, uint32_t style)
    : window_(window), input_(input), style_(style) {
  input_->Attach(window_);
}

SdlWindow::~SdlWindow() { Destroy(); }

void SdlWindow::Queue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  queue_.push_back({message, wParam, lParam});
}

void SdlWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Queue(message, wParam, lParam);
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;  // lets a blocked WaitMessage see the posted message
  SDL_PushEvent(&wake);
}

void SdlWindow::Pump(bool wait) {
  SDL_Event event;
  if (wait && queue_.empty()) {
    if (SDL_WaitEvent(&event)) Translate(event);
  }
  while (SDL_PollEvent(&event)) Translate(event);
}

bool SdlWindow::PeekMessage(WindowMessage* out, bool remove) {
  if (queue_.empty()) Pump(false);
  if (queue_.empty()) return false;
  *out = queue_.front();
  if (remove) queue_.pop_front();
  return true;
}

void SdlWindow::WaitMessage(WindowMessage* out) {
  while (queue_.empty()) Pump(true);
  *out = queue_.front();
  queue_.pop_front();
}

void SdlWindow::Translate(const SDL_Event& event) {
  // Pads are opened and closed whatever window is up; their presses arrive as the keys they stand for.
  bool padEvent = input_->Gamepads().Translate(event, [this](bool down, int vk) {
    if (window_) Queue(down ? wm::kKeyDown : wm::kKeyUp, static_cast<uintptr_t>(vk),
                       down ? 1 : static_cast<intptr_t>(1u | (3u << 30)));
  });
  // Messages for a destroyed window are dropped, as the system drops them; only the quit message remains.
  if (padEvent || !window_) return;
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT:
      // Only the system asks this (a termination signal, the session ending): closing a window does not.
      Queue(wm::kEndSession);
      break;
    case SDL_WINDOWEVENT:
      // Late events of another window (the video setup dialog just closed) are not this window's business.
      if (event.window.windowID == SDL_GetWindowID(window_)) TranslateWindowEvent(event.window);
      break;
    case SDL_KEYDOWN: {
      if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter is the system's key, as Windows sends it: bit 29 says Alt is down.
        if (!event.key.repeat) Queue(wm::kSysKeyDown, vk::kReturn, static_cast<intptr_t>(1u | (1u << 29)));
        break;
      }
      int vk = VirtualKeyFromSdl(event.key.keysym.sym);
      if (vk && !event.key.repeat) input_->NotePress(vk);
      if (vk) Queue(wm::kKeyDown, static_cast<uintptr_t>(vk), event.key.repeat ? (1 | (1 << 30)) : 1);
      break;
    }
    case SDL_KEYUP: {
      int vk = VirtualKeyFromSdl(event.key.keysym.sym);
      if (vk) Queue(wm::kKeyUp, static_cast<uintptr_t>(vk), static_cast<intptr_t>(1u | (3u << 30)));
      break;
    }
    case SDL_TEXTINPUT: {
      // One message a character, as the system sends them; text that is not UTF-8 is nobody's typing.
      std::u32string typed;
      if (!DecodeUtf8(event.text.text, &typed)) break;
      for (char32_t c : typed) Queue(wm::kChar, static_cast<uintptr_t>(c), 1);
      break;
    }
    case SDL_MOUSEMOTION:
      input_->TrackMotion(event.motion, &x, &y);
      Queue(wm::kMouseMove, 0, MakeLParam(x, y));
      break;
    case SDL_MOUSEWHEEL: {
      // As the system sends it: 120 a notch in the high word, positive away from the player.
      input_->GetCursorPos(&x, &y);
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0)
        Queue(wm::kMouseWheel, static_cast<uintptr_t>(static_cast<uint16_t>(notches * 120)) << 16, MakeLParam(x, y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      input_->GetCursorPos(&x, &y);
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down && (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT))
        input_->NotePress(event.button.button == SDL_BUTTON_LEFT ? vk::kLButton : vk::kRButton);
      if (event.button.button == SDL_BUTTON_LEFT) {
        Queue(down ? wm::kLButtonDown : wm::kLButtonUp, down ? 0x01 : 0, MakeLParam(x, y));
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        Queue(down ? wm::kRButtonDown : wm::kRButtonUp, down ? 0x02 : 0, MakeLParam(x, y));
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(wm::kClose);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Queue(wm::kKillFocus);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Queue(wm::kSetFocus);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      Queue(wm::kSize, wm::kSizeMinimized, 0);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      Rect client = ClientRect();
      Queue(wm::kSize, event.event == SDL_WINDOWEVENT_MAXIMIZED ? wm::kSizeMaximized : wm::kSizeRestored,
            MakeLParam(client.Width(), client.Height()));
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // SDL reports a finished resize at once; the frame expects it framed like a drag of the border.
      Queue(wm::kEnterSizeMove);
      Queue(wm::kSize, wm::kSizeRestored, MakeLParam(event.data1, event.data2));
      Queue(wm::kExitSizeMove);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Queue(wm::kPaint);
      break;
    default:
      break;
  }
}

Rect SdlWindow::ClientRect() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {0, 0, w, h};
}

Rect SdlWindow::WindowRect() const {
  int x = 0, y = 0, w = 0, h = 0;
  if (window_) {
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
  }
  return {x, y, x + w, y + h};
}

void SdlWindow::SetWindowRect(const Rect& rect) {
  if (!window_ || rect.Width() <= 0 || rect.Height() <= 0) return;
  SDL_SetWindowPosition(window_, rect.left, rect.top);
  SDL_SetWindowSize(window_, rect.Width(), rect.Height());
}

void SdlWindow::Show() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlWindow::Destroy() {
  DestroyGlContext();
  if (cursor_) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
    input_->SetCursor(nullptr);
  }
  if (window_) {
    input_->Attach(nullptr);
    // This window's late events must not reach the next window.
    Uint32 id = SDL_GetWindowID(window_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_PumpEvents();
    SDL_FilterEvents(
        [](void* userdata, SDL_Event* e) -> int {
          Uint32 closed = *static_cast<Uint32*>(userdata);
          return (e->type == SDL_WINDOWEVENT && e->window.windowID == closed) ? 0 : 1;
        },
        &id);
  }
  // Only the quit message may still be waiting.
  std::deque<WindowMessage> kept;
  for (const WindowMessage& m : queue_) {
    if (m.message == wm::kQuit) kept.push_back(m);
  }
  queue_.swap(kept);
}

bool SdlWindow::SetFullscreen(bool fullscreen, uint32_t, uint32_t) {
  if (!window_) return false;
  // The display keeps its own mode: the picture is scaled to it instead, so nothing else on the screen moves.
  const bool ok = SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (!fullscreen) return ok;
  // The window is created hidden and only a windowed frame shows it later: a full-screen window is a visible
  // popup from the start, or the player would look at the desktop's black while the game runs unseen.
  SDL_ShowWindow(window_);
  SDL_Rect bounds{};
  if (!ok || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) return ok;
  // The window manager resizes the window a little later; a device made before that would draw its first
  // pictures (the logo, while everything loads) at the old size. Wait for it, half a second at most.
  for (int i = 0; i < 50; ++i) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == bounds.w && h == bounds.h) break;
    SDL_Delay(10);
  }
  return true;
}

SDL_Surface* LoadRgbaSurface(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(NativePath(path), &bytes) || bytes.empty()) return nullptr;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    for (int row = 0; row < h; ++row) {
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch, pixels + row * w * 4,
                  static_cast<size_t>(w) * 4);
    }
  }
  stbi_image_free(pixels);
  return surface;
}

bool SdlWindow::SetCursorImage(const std::string& path) {
  SDL_Surface* surface = LoadRgbaSurface(path);
  if (!surface) return false;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);  // hot spot top-left: the arrow's tip
  SDL_FreeSurface(surface);
  if (!cursor) return false;
  if (cursor_) SDL_FreeCursor(cursor_);
  cursor_ = cursor;
  input_->SetCursor(cursor_);
  SDL_SetCursor(cursor_);
  return true;
}

bool SdlWindow::SetIcon(const std::string& path) {
  if (!window_) return false;
  SDL_Surface* surface = LoadRgbaSurface(path);
  if (!surface) return false;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
  return true;
}

SDL_GLContext SdlWindow::CreateGlContext() {
  DestroyGlContext();
  if (!window_) return nullptr;
  context_ = SDL_GL_CreateContext(window_);
  if (context_ && SDL_GL_MakeCurrent(window_, context_) != 0) DestroyGlContext();
  return context_;
}

void SdlWindow::DestroyGlContext() {
  if (!context_) return;
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
}

std::unique_ptr<Window> SdlWindowSystem::CreateMainWindow(const WindowDesc& desc) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(desc.clientWidth), static_cast<int>(desc.clientHeight),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) {
    LogFormat(0, "The window cannot be opened: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 100, 100);
  return std::make_unique<SdlWindow>(window, &input_, desc.style);
}

void SdlWindowSystem::ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind) {
  const char* label = kind == MessageBoxKind::Error ? "error" : "warning";
  if (headless_) {
    std::fprintf(stderr, "%s (%s): %s\n", title.c_str(), label, text.c_str());
    LogFormat(0, "%s (%s): %s", title.c_str(), label, text.c_str());
    return;
  }
  Uint32 flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s (%s): %s\n", title.c_str(), label, text.c_str());
  }
}

}  // namespace trevox

namespace trevox {

std::unique_ptr<WindowSystem> CreateSdlWindowSystem(bool headless, InputSource** input) {
  auto windows = std::make_unique<SdlWindowSystem>(headless);
  *input = &windows->Input();
  return windows;
}

namespace {

class SdlTextDriver final : public TextDriver {
 public:
  void SendText(std::string_view utf8) override {
    // An event holds at most 31 bytes: longer text goes in pieces, each ending between two characters.
    size_t at = 0;
    while (at < utf8.size()) {
      size_t n = std::min<size_t>(utf8.size() - at, sizeof(SDL_TextInputEvent::text) - 1);
      while (n > 0 && at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) --n;
      if (n == 0) break;
      SDL_Event event{};
      event.type = SDL_TEXTINPUT;
      SDL_Window* focus = SDL_GetKeyboardFocus();
      event.text.windowID = focus ? SDL_GetWindowID(focus) : 0;
      std::memcpy(event.text.text, utf8.data() + at, n);
      SDL_PushEvent(&event);
      at += n;
    }
  }
};

}  // namespace

std::unique_ptr<TextDriver> CreateSdlTextDriver() { return std::make_unique<SdlTextDriver>(); }

}  // namespace trevox
