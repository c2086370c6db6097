// Held arrow keys repeat in the menus after a short delay, as desktop menus do: the same for the keyboard and
// for a gamepad's d-pad and stick, whose presses arrive once however long they are held.
#pragma once

#include <cstdint>
#include <functional>

namespace trevox {

class MenuRepeat {
 public:
  static constexpr double kDelay = 0.4, kInterval = 0.1;  // seconds of the frame clock, which a pause does not stop

  // Whether a key message is the system's own repeat of an arrow: menus take this class's repeats instead,
  // so a key repeats alike on every keyboard and pad.
  static bool IsSystemRepeat(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // A key message on its way to a menu: an arrow's press starts the wait, its release ends the repeat.
  void Observe(uint32_t message, uintptr_t wParam, intptr_t lParam, double now);
  // The arrow due to repeat at `now` while `held` says it is still down; 0 when none is.
  int Due(double now, const std::function<bool(int)>& held);
  // The held arrow is no longer the menu's: a key held into another screen (a game, a replay) must not be
  // asked about there, nor repeat into it.
  void Forget() { key_ = 0; }
  // A repeat's lParam: bit 30, the key was down before, as the system marks its repeats.
  static constexpr intptr_t kRepeatLParam = 1 | (intptr_t{1} << 30);

 private:
  int key_ = 0;
  double next_ = 0;
};

}  // namespace trevox
