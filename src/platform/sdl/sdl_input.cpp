// Key polling, cursor placement and relative mouse steering on SDL.
#include "platform/sdl/sdl_input.h"

#include <cmath>

#include "platform/letterbox.h"
#include "platform/sdl/sdl_keys.h"

namespace trevox {
namespace {

// Answers key polls from SDL's current state joined with the pads' keys, and keeps one cursor
// position in picture pixels, x_ and y_, which both motion events and SetCursorPos change.
// Positions pass between window and picture through the rectangle from Shown(), so they depend on
// the attached window and the picture size set last. ShowCursor switches between absolute tracking
// and relative steering, and TrackMotion follows whichever is in force. Presses noted by NotePress
// stay set until ForgetPresses.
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
    // The plain Shift, Ctrl and Alt codes name no side, so either key of the pair counts as held.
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

bool SdlInput::KeyPressed(int vk) const {
  if (gamepads_.Keys().Pressed(vk)) return true;
  // Unlike KeyHeld, this still reports a key that went down and up again between two polls.
  return vk > 0 && vk < 256 && pressed_[static_cast<size_t>(vk)];
}

void SdlInput::NotePress(int vk) {
  if (vk > 0 && vk < 256) pressed_[static_cast<size_t>(vk)] = true;
}

void SdlInput::ForgetPresses() {
  pressed_.fill(false);
  gamepads_.ForgetPresses();
}

bool SdlInput::KeyToggled(int vk) const {
  SDL_Keymod mod = SDL_GetModState();
  if (vk == 0x14) return (mod & KMOD_CAPS) != 0;
  if (vk == 0x90) return (mod & KMOD_NUM) != 0;
  return false;
}

void SdlInput::SetPictureSize(uint32_t width, uint32_t height) {
  pictureWidth_ = width;
  pictureHeight_ = height;
}

void SdlInput::PictureSize(uint32_t* width, uint32_t* height) const {
  int w = 1152, h = 864;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  *width = pictureWidth_ ? pictureWidth_ : static_cast<uint32_t>(w);
  *height = pictureHeight_ ? pictureHeight_ : static_cast<uint32_t>(h);
}

Rect SdlInput::Shown() const {
  int w = 1152, h = 864;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  // With no picture size the rectangle is the whole window, matching PictureSize, so the mapping
  // is one to one.
  if (!pictureWidth_ || !pictureHeight_) return {0, 0, w, h};
  return FitPicture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), pictureWidth_, pictureHeight_);
}

void SdlInput::ClientSize(uint32_t* width, uint32_t* height) const { PictureSize(width, height); }

// Passes window_ on unchecked; both callers test it, and the input focus, first.
void SdlInput::Warp(int x, int y) {
  uint32_t pw = 0, ph = 0;
  PictureSize(&pw, &ph);
  int wx = x, wy = y;
  PictureToWindow(Shown(), pw, ph, x, y, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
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
    Warp(x, y);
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
    // Relative mode is already off here, so the real pointer lands where steering left x_ and y_.
    if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) Warp(x_, y_);
  } else {
    // If SDL refuses relative mode, relative_ stays false and TrackMotion goes on using absolute
    // positions.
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
  uint32_t pw = 0, ph = 0;
  PictureSize(&pw, &ph);
  Rect shown = Shown();
  if (relative_) {
    // Steering moves as far across the picture as the hand moved across the screen.
    restX_ += shown.Width() > 0 ? static_cast<double>(motion.xrel) * pw / shown.Width() : motion.xrel;
    restY_ += shown.Height() > 0 ? static_cast<double>(motion.yrel) * ph / shown.Height() : motion.yrel;
    // Whole pixels move the cursor and the fraction waits. With an 800-wide picture shown 1600
    // wide, a motion of 3 gives 1.5: x_ moves 1 and 0.5 stays; the next 3 makes 2.0 and moves 2.
    // Truncating toward zero treats left and right alike.
    int dx = static_cast<int>(std::trunc(restX_)), dy = static_cast<int>(std::trunc(restY_));
    restX_ -= dx;
    restY_ -= dy;
    x_ += dx;
    y_ += dy;
  } else {
    WindowToPicture(shown, pw, ph, motion.x, motion.y, &x_, &y_);
  }
  *x = x_;
  *y = y_;
}

}  // namespace trevox
