// Gamepads as the keyboard the game already understands: buttons and sticks become virtual-key presses.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string_view>

namespace trevox {

// The game controller layout (the Xbox names, in SDL's order); A is the bottom face button.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// By the names SDL's mapping strings use ("a", "start", "dpleft", "leftx", ...), in any letter case;
// false for an unknown name.
bool PadButtonFromName(std::string_view name, PadButton* out);
bool PadAxisFromName(std::string_view name, PadAxis* out);
// True when the button's press is sent as that key, or its hold keeps that key down (the table below).
bool PadButtonSends(PadButton button, int virtualKey);

// Turns pad input into key presses and held keys:
//   d-pad            the arrow keys, held and pressed (menus move, the paddle moves)
//   left stick       the arrow keys pressed when pushed past half way (menus), and the paddle steered by how far
//   A                Return (menus confirm) and, held, Space (serve and fire)
//   X                Space held (serve and fire)
//   Y                Tab (the welcome screen: from the buttons to the missions and back)
//   B, Back, Start   Escape (menus go back, the game pauses)
//   shoulders, Y     Page Up / Page Down and Delete pressed (the level editor's palette and eraser)
// Several pads may be connected; a key is held while any pad holds it.
class PadKeys {
 public:
  // Called for each key press (down) and release (up) that a window message should carry.
  using KeySink = std::function<void(bool down, int virtualKey)>;

  void Button(int pad, PadButton button, bool down, const KeySink& sink);
  void Axis(int pad, PadAxis axis, float value, const KeySink& sink);  // value -1 ... 1
  // A pad that went away lets go of everything it held.
  void Remove(int pad, const KeySink& sink);

  bool Held(int virtualKey) const;
  // A key some pad control took hold of since the last ForgetPresses, held still or not.
  bool Pressed(int virtualKey) const;
  void ForgetPresses() { pressed_.fill(false); }
  // -1 (full left) ... 1 (full right), 0 inside the dead zone: the d-pad counts as a full push.
  float Steer() const;

  static constexpr float kDeadZone = 0.2f;
  static constexpr float kPressAt = 0.5f, kReleaseAt = 0.3f;  // stick as arrow keys, with hysteresis

 private:
  struct Pad {
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    int stickX = 0, stickY = 0;  // the arrow the stick presses: -1, 0, 1
  };
  void Hold(int virtualKey, bool down);

  std::map<int, Pad> pads_;
  std::array<int, 256> holds_{};  // how many pad controls hold each key
  std::array<bool, 256> pressed_{};
};

// A pad that scripts and tests press: what they set reaches the game by the road a real pad's input takes.
class PadDriver {
 public:
  virtual ~PadDriver() = default;
  virtual void SetButton(PadButton button, bool down) = 0;
  virtual void SetAxis(PadAxis axis, float value) = 0;  // -1 ... 1 (triggers 0 ... 1)
};

}  // namespace trevox
