// Keyboard, cursor and client-area services that game code polls, by Windows virtual-key code.
#pragma once

#include <cstdint>
#include <string_view>

namespace trevox {

// Virtual-key codes the game uses (the Windows numbering, which stored key bindings rely on).
namespace vk {
constexpr int kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
              kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22,
              kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
              kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF2 = 0x71, kF12 = 0x7B, kLShift = 0xA0,
              kRShift = 0xA1, kLButton = 0x01, kRButton = 0x02;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
}  // namespace vk

// What the window layer offers game code. The application binds one (SDL, or a scripted one in tests).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool KeyHeld(int virtualKey) const = 0;     // held down now
  virtual bool KeyToggled(int virtualKey) const = 0;  // toggle state (Caps Lock on)
  // Went down since the input was last polled (the frame before), even when it is up again by now: a tap
  // shorter than a frame still counts once. A key held on reads as held, not pressed again.
  virtual bool KeyPressed(int virtualKey) const { return false; }
  // The frame has run: the presses noted so far are forgotten. The frame loop calls it, game code never does.
  virtual void ForgetPresses() {}
  // Held now or tapped since the last poll: what a press that acts once per frame asks.
  bool KeyDownOrTapped(int virtualKey) const { return KeyHeld(virtualKey) || KeyPressed(virtualKey); }
  virtual void ClientSize(uint32_t* width, uint32_t* height) const = 0;
  virtual void GetCursorPos(int* x, int* y) const = 0;  // client pixels
  virtual void SetCursorPos(int x, int y) = 0;          // client pixels
  virtual void ShowCursor(bool show) = 0;
  // How far a gamepad steers the paddle: -1 full left ... 1 full right, 0 when no pad steers.
  virtual float PadSteer() const { return 0.0f; }
  // While the cursor is shown, leave the system's pointer image out: the game draws its own at the position
  // above, which still follows the mouse as it does with the pointer shown.
  virtual void SetPointerImageHidden(bool hidden) {}
};

// Text that scripts and tests type: it reaches the game by the road a player's typing takes, as the
// window's kChar messages.
class TextDriver {
 public:
  virtual ~TextDriver() = default;
  virtual void SendText(std::string_view utf8) = 0;
};

// The bound source; a null source (nothing held, 1152 x 864) until the application binds one.
InputSource& Input();
void BindInput(InputSource* source);  // nullptr restores the null source

}  // namespace trevox
