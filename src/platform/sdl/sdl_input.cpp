// Key polling, cursor placement and relative mouse steering on SDL.
#include "platform/sdl/sdl_input.h"

#include "platform/sdl/sdl_keys.h"

namespace trevox {
namespace {

bool ScancodeDown(const Uint8* keys, SDL_Scancode code) { return code != SDL_SCANCODE_UNKNOWN && keys[code]; }

}  // namespace

bool SdlInput::KeyHeld(int vk) const {
  if (gamepads_.Keys().Held(vk)) return true;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  switch (vk) {
    case 0x01:
      return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    case 0x02:
      return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    case 0x10:
      return keys[SDL_SCANCODE_LSHIFT] || keys[SDL_SCANCODE_RSHIFT];
    case 0x11:
      return keys[SDL_SCANCODE_LCTRL] || keys[SDL_SCANCODE_RCTRL];
    case 0x12:
      return keys[SDL_SCANCODE_LALT] || keys[SDL_SCANCODE_RALT];
    default:
      return ScancodeDown(keys, ScancodeFromVirtualKey(vk));
  }
}

bool SdlInput::KeyToggled(int vk) const {
  SDL_Keymod mod = SDL_GetModState();
  if (vk == 0x14) return (mod & KMOD_CAPS) != 0;
  if (vk == 0x90) return (mod & KMOD_NUM) != 0;
  return false;
}

void SdlInput::ClientSize(uint32_t* width, uint32_t* height) const {
  int w = 1152, h = 864;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
}

void SdlInput::GetCursorPos(int* x, int* y) const {
  *x = x_;
  *y = y_;
}

void SdlInput::SetCursorPos(int x, int y) {
  x_ = x;
  y_ = y;
  // A real warp would come back as a motion event; in relative mode the position is ours alone.
  if (!relative_ && window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) {
    SDL_WarpMouseInWindow(window_, x, y);
  }
}

void SdlInput::ShowCursor(bool show) {
  if (show == shown_) return;
  shown_ = show;
  if (show) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    relative_ = false;
    if (cursor_) SDL_SetCursor(cursor_);
    SDL_ShowCursor(pointerHidden_ ? SDL_DISABLE : SDL_ENABLE);
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) SDL_WarpMouseInWindow(window_, x_, y_);
  } else {
    relative_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    SDL_ShowCursor(SDL_DISABLE);
  }
}

void SdlInput::SetPointerImageHidden(bool hidden) {
  if (hidden == pointerHidden_) return;
  pointerHidden_ = hidden;
  // Hidden for play the pointer stays hidden (and relative); shown, it takes the new look at once.
  if (shown_) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

void SdlInput::TrackMotion(const SDL_MouseMotionEvent& motion, int* x, int* y) {
  if (relative_) {
    x_ += motion.xrel;
    y_ += motion.yrel;
  } else {
    x_ = motion.x;
    y_ = motion.y;
  }
  *x = x_;
  *y = y_;
}

}  // namespace trevox
