// MenuRepeat: one held arrow at a time, the last one pressed.
#include "app/menu_repeat.h"

#include "platform/input.h"
#include "platform/window.h"

namespace trevox {
namespace {

bool IsArrow(uintptr_t key) {
  return key == static_cast<uintptr_t>(vk::kUp) || key == static_cast<uintptr_t>(vk::kDown) ||
         key == static_cast<uintptr_t>(vk::kLeft) || key == static_cast<uintptr_t>(vk::kRight);
}

bool RepeatBit(intptr_t lParam) { return (static_cast<uint64_t>(lParam) >> 30 & 1) != 0; }

}  // namespace

bool MenuRepeat::IsSystemRepeat(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return message == wm::kKeyDown && IsArrow(wParam) && RepeatBit(lParam);
}

void MenuRepeat::Observe(uint32_t message, uintptr_t wParam, intptr_t lParam, double now) {
  if (!IsArrow(wParam)) return;
  if (message == wm::kKeyDown && !RepeatBit(lParam)) {
    key_ = static_cast<int>(wParam);
    next_ = now + kDelay;
  } else if (message == wm::kKeyUp && static_cast<int>(wParam) == key_) {
    key_ = 0;
  }
}

int MenuRepeat::Due(double now, const std::function<bool(int)>& held) {
  if (key_ == 0) return 0;
  if (!held(key_)) {
    key_ = 0;  // let go without a release message (focus lost, a pad unplugged)
    return 0;
  }
  if (now < next_) return 0;
  // One repeat a frame at most: a long frame does not fire a burst.
  next_ = now + kInterval;
  return key_;
}

}  // namespace trevox
