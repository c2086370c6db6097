// The SDL input source: keys by virtual-key code, the cursor in client pixels, relative steering when hidden.
#pragma once

#include <SDL.h>

#include <array>

#include "platform/input.h"
#include "platform/sdl/sdl_gamepads.h"
#include "platform/window.h"

namespace trevox {

class SdlInput final : public InputSource {
 public:
  void Attach(SDL_Window* window) { window_ = window; }
  void SetCursor(SDL_Cursor* cursor) { cursor_ = cursor; }
  // The size the game draws at; the window shows it scaled to fit, and every position is mapped through the
  // same scale. 0 x 0: the picture is the whole window.
  void SetPictureSize(uint32_t width, uint32_t height);

  bool KeyHeld(int virtualKey) const override;
  bool KeyToggled(int virtualKey) const override;
  bool KeyPressed(int virtualKey) const override;
  void ForgetPresses() override;
  // A key or mouse button went down (its window message is on its way).
  void NotePress(int virtualKey);
  void ClientSize(uint32_t* width, uint32_t* height) const override;
  void GetCursorPos(int* x, int* y) const override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool show) override;
  float PadSteer() const override { return gamepads_.Keys().Steer(); }
  SdlGamepads& Gamepads() { return gamepads_; }
  void SetPointerImageHidden(bool hidden) override;

  // Turns an SDL motion into the client position the game sees. While the cursor is hidden the mouse is
  // relative: the position moves from where the game last put the cursor, so steering never hits the edge.
  void TrackMotion(const SDL_MouseMotionEvent& motion, int* x, int* y);

 private:
  Rect Shown() const;  // where the picture lies in the window
  void PictureSize(uint32_t* width, uint32_t* height) const;
  void Warp(int x, int y);

  SDL_Window* window_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int x_ = 0, y_ = 0;
  bool shown_ = true;
  bool relative_ = false;
  SdlGamepads gamepads_;  // held pad keys count as held keys
  bool pointerHidden_ = false;
  std::array<bool, 256> pressed_{};  // went down since the last ForgetPresses
  uint32_t pictureWidth_ = 0, pictureHeight_ = 0;
  double restX_ = 0, restY_ = 0;  // relative motion below one picture pixel, kept for the next motion
};

}  // namespace trevox
