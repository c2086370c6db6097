// The bound input source and the null source used before the application binds one.
#include "platform/input.h"

namespace trevox {
namespace {

class NullInput final : public InputSource {
 public:
  bool KeyHeld(int) const override { return false; }
  bool KeyToggled(int) const override { return false; }
  void ClientSize(uint32_t* width, uint32_t* height) const override {
    *width = 1152;
    *height = 864;
  }
  void GetCursorPos(int* x, int* y) const override { *x = *y = 0; }
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}
};

NullInput nullInput;
InputSource* bound = &nullInput;

}  // namespace

InputSource& Input() { return *bound; }
void BindInput(InputSource* source) { bound = source ? source : &nullInput; }

}  // namespace trevox
