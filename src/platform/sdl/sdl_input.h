// The SDL input source: keys by virtual-key code, the cursor in client pixels, relative steering when hidden.
#pragma once

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl/sdl_gamepads.h"

namespace trevox {

class SdlInput final : public InputSource {
 public:
  void Attach(SDL_Window* window) { window_ = window; }
  void SetCursor(SDL_Cursor* cursor) { cursor_ = cursor; }

  bool KeyHeld(int virtualKey) const override;
  bool KeyToggled(int virtualKey) const override;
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
  SDL_Window* window_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int x_ = 0, y_ = 0;
  bool shown_ = true;
  bool relative_ = false;
  SdlGamepads gamepads_;  // held pad keys count as held keys
  bool pointerHidden_ = false;
};

}  // namespace trevox
