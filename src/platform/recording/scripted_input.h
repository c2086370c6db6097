// An input source that scripts drive: keys held and the cursor set by hand, over an optional real source.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"

namespace trevox {

class ScriptedInput final : public InputSource {
 public:
  // With a base source, real keys still count and cursor moves are passed on to it.
  explicit ScriptedInput(InputSource* base = nullptr) : base_(base) {}

  void SetKey(int virtualKey, bool held);
  void SetToggled(int virtualKey, bool on);
  void SetClientSize(uint32_t width, uint32_t height);
  bool CursorShown() const { return cursorShown_; }

  bool KeyHeld(int virtualKey) const override;
  bool KeyToggled(int virtualKey) const override;
  bool KeyPressed(int virtualKey) const override;
  void ForgetPresses() override;
  void ClientSize(uint32_t* width, uint32_t* height) const override;
  void GetCursorPos(int* x, int* y) const override;
  void SetCursorPos(int x, int y) override;
  void ShowCursor(bool show) override;
  float PadSteer() const override { return base_ ? base_->PadSteer() : 0.0f; }
  void SetPointerImageHidden(bool hidden) override;
  bool PointerImageHidden() const { return pointerHidden_; }

 private:
  InputSource* base_;
  std::array<bool, 256> held_{};
  std::array<bool, 256> toggled_{};
  std::array<bool, 256> pressed_{};
  uint32_t width_ = 1152, height_ = 864;
  bool sizeSet_ = false;
  int x_ = 0, y_ = 0;
  bool cursorShown_ = true;
  bool pointerHidden_ = false;
};

}  // namespace trevox
