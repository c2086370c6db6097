// The game window on SDL: SDL events become window messages with Windows numbers; owns the GL context.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/sdl/sdl_input.h"
#include "platform/window.h"

namespace trevox {

class SdlWindow final : public Window {
 public:
  SdlWindow(SDL_Window* window, SdlInput* input, uint32_t style);
  ~SdlWindow() override;

  bool PeekMessage(WindowMessage* out, bool remove) override;
  void WaitMessage(WindowMessage* out) override;
  void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  Rect ClientRect() const override;
  Rect WindowRect() const override;
  void SetWindowRect(const Rect& rect) override;
  void Show() override;
  void Destroy() override;
  bool Exists() const override { return window_ != nullptr; }
  bool SetFullscreen(bool fullscreen, uint32_t width, uint32_t height) override;
  void SetPictureSize(uint32_t width, uint32_t height) override { input_->SetPictureSize(width, height); }
  uint32_t Style() const override { return style_; }
  void SetStyle(uint32_t style) override { style_ = style; }
  bool SetCursorImage(const std::string& path) override;
  bool SetIcon(const std::string& path) override;

  SDL_Window* Handle() const { return window_; }
  // The OpenGL context the rendering device draws through; one at a time.
  SDL_GLContext CreateGlContext();
  void DestroyGlContext();

 private:
  void Pump(bool wait);
  void Translate(const SDL_Event& event);
  void TranslateWindowEvent(const SDL_WindowEvent& event);
  void Queue(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

  SDL_Window* window_;
  SdlInput* input_;
  uint32_t style_;
  std::deque<WindowMessage> queue_;
  SDL_GLContext context_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
};

// Loads a 32-bit image file as an SDL surface; nullptr when it cannot be read.
SDL_Surface* LoadRgbaSurface(const std::string& path);

class SdlWindowSystem final : public WindowSystem {
 public:
  // Headless: message boxes go to stderr and app.log instead of the screen.
  explicit SdlWindowSystem(bool headless) : headless_(headless) {}
  std::unique_ptr<Window> CreateMainWindow(const WindowDesc& desc) override;
  void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind) override;
  SdlInput& Input() { return input_; }
  bool Headless() const { return headless_; }

 private:
  bool headless_;
  SdlInput input_;
};

}  // namespace trevox
