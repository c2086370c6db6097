// The scripted input source.
#include "platform/recording/scripted_input.h"

namespace trevox {
namespace {
// Merges input set by a script with that of an optional base source. A key counts as held, pressed
// or toggled if either side says so, so a script can add a key but not hide one the base reports.
// Cursor and pointer changes are kept here and passed on.
bool InRange(int key) { return key >= 0 && key < 256; }
}  // namespace

void ScriptedInput::SetKey(int virtualKey, bool held) {
  if (!InRange(virtualKey)) return;
  // A key going down flips its toggle, as Caps Lock does.
  if (held && !held_[virtualKey]) {
    toggled_[virtualKey] = !toggled_[virtualKey];
    // Repeating a held key adds no new press, and releasing it leaves the press set until
    // ForgetPresses, so a short tap is not missed.
    pressed_[virtualKey] = true;
  }
  held_[virtualKey] = held;
}

void ScriptedInput::SetToggled(int virtualKey, bool on) {
  if (InRange(virtualKey)) toggled_[virtualKey] = on;
}

void ScriptedInput::SetClientSize(uint32_t width, uint32_t height) {
  width_ = width;
  height_ = height;
  // From here on the scripted size wins over the base's.
  sizeSet_ = true;
}

bool ScriptedInput::KeyHeld(int virtualKey) const {
  if (InRange(virtualKey) && held_[virtualKey]) return true;
  // Codes outside 0 to 255 skip the arrays but still reach the base.
  return base_ && base_->KeyHeld(virtualKey);
}

bool ScriptedInput::KeyPressed(int virtualKey) const {
  if (InRange(virtualKey) && pressed_[virtualKey]) return true;
  return base_ && base_->KeyPressed(virtualKey);
}

void ScriptedInput::ForgetPresses() {
  pressed_.fill(false);
  if (base_) base_->ForgetPresses();
}

bool ScriptedInput::KeyToggled(int virtualKey) const {
  if (InRange(virtualKey) && toggled_[virtualKey]) return true;
  return base_ && base_->KeyToggled(virtualKey);
}

void ScriptedInput::ClientSize(uint32_t* width, uint32_t* height) const {
  if (base_ && !sizeSet_) {
    base_->ClientSize(width, height);
    return;
  }
  *width = width_;
  *height = height_;
}

void ScriptedInput::GetCursorPos(int* x, int* y) const {
  // Every scripted placement is passed on, so the base knows the cursor at least as well as we do.
  if (base_) {
    base_->GetCursorPos(x, y);
    return;
  }
  *x = x_;
  *y = y_;
}

void ScriptedInput::SetCursorPos(int x, int y) {
  x_ = x;
  y_ = y;
  if (base_) base_->SetCursorPos(x, y);
}

void ScriptedInput::ShowCursor(bool show) {
  cursorShown_ = show;
  if (base_) base_->ShowCursor(show);
}

void ScriptedInput::SetPointerImageHidden(bool hidden) {
  pointerHidden_ = hidden;
  if (base_) base_->SetPointerImageHidden(hidden);
}

}  // namespace trevox
