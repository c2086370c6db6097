// The pad-to-key table and the stick's hysteresis.
#include "platform/pad_keys.h"

#include <cmath>

#include "platform/input.h"

namespace trevox {
namespace {

// Turns pad reports into two outputs: press and release calls to the sink, and hold counts per key
// that Held() answers from. Button and Axis update the pad's record in pads_ and act only on a
// change, so repeated reports send nothing. The stick sends arrow presses but does not add to the
// hold counts; Steer reads its position instead. Remove sends its releases through the same two
// methods, which keeps counts and sink in step.
constexpr std::string_view kButtonNames[] = {"a",         "b",          "x",         "y",
                                             "back",      "guide",      "start",     "leftstick",
                                             "rightstick", "leftshoulder", "rightshoulder", "dpup",
                                             "dpdown",    "dpleft",     "dpright"};
constexpr std::string_view kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// A name's index is cast straight to the enum, so the tables must keep the enum's order; these
// checks notice a wrong count but not two swapped names.
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

// Only a is folded, so b has to be lower case already, as the tables are.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != b[i]) return false;
  }
  return true;
}

// The key a button's press is sent as (0: none), and the keys it holds while down.
struct ButtonKeys {
  int pressed;
  int held[2];
};

ButtonKeys KeysOf(PadButton button) {
  switch (button) {
    case PadButton::A: return {vk::kReturn, {vk::kReturn, vk::kSpace}};
    // Delete: the level editor's eraser; play and the menus heed only the Space it holds.
    case PadButton::X: return {vk::kDelete, {vk::kSpace, 0}};
    // Tab: the welcome screen's switch between its buttons and the missions, which a pad has no other way to.
    case PadButton::Y: return {vk::kTab, {0, 0}};
    case PadButton::B:
    case PadButton::Back:
    case PadButton::Start: return {vk::kEscape, {vk::kEscape, 0}};
    case PadButton::DpadUp: return {vk::kUp, {vk::kUp, 0}};
    case PadButton::DpadDown: return {vk::kDown, {vk::kDown, 0}};
    case PadButton::DpadLeft: return {vk::kLeft, {vk::kLeft, 0}};
    case PadButton::DpadRight: return {vk::kRight, {vk::kRight, 0}};
    // Nothing in play or in the menus heeds these; the level editor's palette does.
    case PadButton::LeftShoulder: return {vk::kPrior, {0, 0}};
    case PadButton::RightShoulder: return {vk::kNext, {0, 0}};
    default: return {0, {0, 0}};
  }
}

// The arrow a stick axis presses, from where it was: pressed past kPressAt, let go inside kReleaseAt.
int StickArrow(int previous, float value) {
  if (value >= PadKeys::kPressAt) return 1;
  if (value <= -PadKeys::kPressAt) return -1;
  // Between the thresholds the old arrow survives only on its own side: after 0.6, a value of 0.4
  // keeps 1, while 0.3 or -0.4 gives 0.
  if (previous != 0 && std::fabs(value) > PadKeys::kReleaseAt && (value > 0) == (previous > 0)) return previous;
  return 0;
}

}  // namespace

bool PadButtonFromName(std::string_view name, PadButton* out) {
  for (size_t i = 0; i < std::size(kButtonNames); ++i) {
    if (SameName(name, kButtonNames[i])) {
      *out = static_cast<PadButton>(i);
      return true;
    }
  }
  return false;
}

bool PadAxisFromName(std::string_view name, PadAxis* out) {
  for (size_t i = 0; i < std::size(kAxisNames); ++i) {
    if (SameName(name, kAxisNames[i])) {
      *out = static_cast<PadAxis>(i);
      return true;
    }
  }
  return false;
}

bool PadButtonSends(PadButton button, int virtualKey) {
  const ButtonKeys keys = KeysOf(button);
  return virtualKey != 0 && (keys.pressed == virtualKey || keys.held[0] == virtualKey || keys.held[1] == virtualKey);
}

void PadKeys::Hold(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  int& count = holds_[static_cast<size_t>(virtualKey)];
  if (down && count == 0) pressed_[static_cast<size_t>(virtualKey)] = true;
  count = down ? count + 1 : (count > 0 ? count - 1 : 0);
}

void PadKeys::Button(int pad, PadButton button, bool down, const KeySink& sink) {
  if (button == PadButton::Count) return;
  bool& state = pads_[pad].buttons[static_cast<size_t>(button)];
  if (state == down) return;  // a repeated report changes nothing
  state = down;
  ButtonKeys keys = KeysOf(button);
  // The holds change before the sink runs, so a sink that asks Held() sees the new state.
  for (int key : keys.held) Hold(key, down);
  if (keys.pressed && sink) sink(down, keys.pressed);
}

void PadKeys::Axis(int pad, PadAxis axis, float value, const KeySink& sink) {
  // fmin and fmax pass over a NaN, so without this test a NaN would come out of the clamp as 1, a
  // full push.
  if (axis == PadAxis::Count || !std::isfinite(value)) return;
  value = std::fmax(-1.0f, std::fmin(1.0f, value));
  Pad& p = pads_[pad];
  p.axes[static_cast<size_t>(axis)] = value;
  if (axis != PadAxis::LeftX && axis != PadAxis::LeftY) return;
  bool horizontal = axis == PadAxis::LeftX;
  int& arrow = horizontal ? p.stickX : p.stickY;
  int next = StickArrow(arrow, value);
  if (next == arrow) return;
  // Screen y grows downwards, as the stick's does: a push up is a negative value.
  auto key = [horizontal](int dir) { return horizontal ? (dir < 0 ? vk::kLeft : vk::kRight) : (dir < 0 ? vk::kUp : vk::kDown); };
  // A stick thrown from left to right in one report releases Left before it presses Right.
  if (arrow != 0 && sink) sink(false, key(arrow));
  if (next != 0 && sink) sink(true, key(next));
  arrow = next;
}

void PadKeys::Remove(int pad, const KeySink& sink) {
  auto it = pads_.find(pad);
  if (it == pads_.end()) return;
  for (size_t b = 0; b < it->second.buttons.size(); ++b) {
    if (it->second.buttons[b]) Button(pad, static_cast<PadButton>(b), false, sink);
  }
  Axis(pad, PadAxis::LeftX, 0, sink);
  Axis(pad, PadAxis::LeftY, 0, sink);
  // Erased last, because Button and Axis look the pad up with pads_[pad] and would create it
  // again.
  pads_.erase(pad);
}

bool PadKeys::Held(int virtualKey) const {
  return virtualKey > 0 && virtualKey < 256 && holds_[static_cast<size_t>(virtualKey)] > 0;
}

bool PadKeys::Pressed(int virtualKey) const {
  return virtualKey > 0 && virtualKey < 256 && pressed_[static_cast<size_t>(virtualKey)];
}

float PadKeys::Steer() const {
  float steer = 0;
  for (const auto& [id, p] : pads_) {
    bool left = p.buttons[static_cast<size_t>(PadButton::DpadLeft)];
    bool right = p.buttons[static_cast<size_t>(PadButton::DpadRight)];
    float x = p.axes[static_cast<size_t>(PadAxis::LeftX)];
    // Both d-pad directions together cancel out and leave the stick to decide. Past the dead zone
    // the range is stretched to start at 0: a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    float s = left != right ? (left ? -1.0f : 1.0f)
              : std::fabs(x) > kDeadZone ? std::copysign((std::fabs(x) - kDeadZone) / (1 - kDeadZone), x)
                                         : 0.0f;
    // The strongest push among the pads wins; on a tie the lower pad id keeps it.
    if (std::fabs(s) > std::fabs(steer)) steer = s;
  }
  return steer;
}

}  // namespace trevox
